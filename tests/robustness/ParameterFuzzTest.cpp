#include "RobustnessSupport.h"

using namespace Robustness;

// The host conformance suite fuzzes parameters through the VST3 bundle; this does the same
// on the processor itself, so the sanitizer builds (which have no plug-in formats) see the
// engine under every extreme.
TEST (ParameterFuzzing, EveryParameterEvery32SamplesWhileNotesPlay)
{
    for (auto channels : { 2, 1 })
    {
        SCOPED_TRACE (std::to_string (channels) + " channel(s)");
        TopazWrenProcessor processor;

        if (channels == 1)
        {
            TopazWrenProcessor::BusesLayout mono;
            mono.outputBuses.add (juce::AudioChannelSet::mono());
            ASSERT_TRUE (processor.setBusesLayout (mono));
        }

        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);

        juce::Random random (401 + channels);
        AudioThreadRenderer renderer (processor, channels, 32, 402 + channels);
        renderer.withControllers = true;

        for (int block = 0; block < 3000; ++block)
        {
            randomiseParameters (processor, random);
            renderer.renderBlock();

            // Hold some notes for longer, so voices live through many changes.
            if (block % 200 == 0)
                for (int note = 0; note < 8; ++note)
                    processor.keyboardState.noteOn (1, 30 + random.nextInt (70), random.nextFloat());

            if (block % 200 == 150)
                processor.keyboardState.allNotesOff (1);
        }

        EXPECT_TRUE (renderer.check.clean()) << renderer.check.summary();
        const auto faults = parameterFaults (processor);
        EXPECT_TRUE (faults.empty()) << faults;
    }
}
