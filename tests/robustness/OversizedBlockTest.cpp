#include "RobustnessSupport.h"

using namespace Robustness;

// The processor itself (as the standalone's device callback and some hosts drive it) must
// render blocks longer than the size it was prepared for, in stereo and in mono.
TEST (OversizedBlocks, TwiceThePreparedSizeAndMoreStayClean)
{
    for (auto channels : { 2, 1 })
        for (auto rate : { 44100.0, 48000.0, 96000.0 })
            for (auto prepared : { 32, 64, 128, 256, 512, 1024 })
            {
                SCOPED_TRACE (std::to_string (channels) + " channel(s), " + std::to_string ((int) rate) + " Hz, prepared "
                              + std::to_string (prepared));

                TopazWrenProcessor processor;

                if (channels == 1)
                {
                    TopazWrenProcessor::BusesLayout mono;
                    mono.outputBuses.add (juce::AudioChannelSet::mono());
                    ASSERT_TRUE (processor.setBusesLayout (mono));
                }

                processor.setRateAndBufferSizeDetails (rate, prepared);
                processor.prepareToPlay (rate, prepared);

                AudioThreadRenderer renderer (processor, channels, prepared * 2, prepared);
                const auto blocks = (int) (0.25 * rate / (prepared * 2)) + 1;

                for (int b = 0; b < blocks; ++b)
                    renderer.renderBlock();

                // One long block, longer than the mono fold's scratch channel.
                AudioThreadRenderer longBlock (processor, channels, 4096 + prepared, prepared + 1);
                longBlock.renderBlock();

                EXPECT_TRUE (renderer.check.clean()) << renderer.check.summary();
                EXPECT_TRUE (longBlock.check.clean()) << longBlock.check.summary();
            }
}
