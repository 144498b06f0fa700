#include "ConformanceHost.h"

using namespace Conformance;

namespace
{
    struct ProcessingCase
    {
        double sampleRate;
        int blockSize;
    };

    std::vector<ProcessingCase> everyRateAndBlockSize()
    {
        std::vector<ProcessingCase> cases;

        for (auto rate : { 44100.0, 48000.0, 96000.0 })
            for (auto block : { 32, 64, 128, 256, 512, 1024 })
                cases.push_back ({ rate, block });

        return cases;
    }
}

// One instance is prepared at each rate and block size in turn, with notes on and off.
// Blocks longer than the prepared size are tested on the processor itself: VST3 forbids
// them, and JUCE's VST3 wrapper renders into scratch buffers of the prepared size.
TEST (ConformanceProcessing, EveryRateAndBlockSizeGivesCleanOutput)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    for (const auto& c : everyRateAndBlockSize())
    {
        SCOPED_TRACE (juce::String (c.sampleRate) + " Hz, " + juce::String (c.blockSize) + " samples");

        plugin->releaseResources();
        plugin->prepareToPlay (c.sampleRate, c.blockSize);

        NotePlayer player ((juce::int64) c.sampleRate + c.blockSize);
        OutputCheck check;
        const auto blocksForHalfASecond = (int) (0.5 * c.sampleRate / c.blockSize) + 1;

        render (*plugin, 2, c.blockSize, blocksForHalfASecond, player, check);
        render (*plugin, 2, c.blockSize / 2, blocksForHalfASecond, player, check);

        juce::MidiBuffer midi;
        player.releaseAll (midi);
        juce::AudioBuffer<float> buffer (2, c.blockSize);
        plugin->processBlock (buffer, midi);
        check.add (buffer);

        EXPECT_TRUE (check.clean()) << check.summary();
    }

    plugin->releaseResources();
}

// A default patch must sound at every rate: a chord rendered right after preparing.
TEST (ConformanceProcessing, AHeldChordSoundsAtEveryRate)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    for (auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (juce::String (rate) + " Hz");
        plugin->releaseResources();
        plugin->prepareToPlay (rate, 256);

        const auto check = renderChord (*plugin, 2, 256, 0.3);
        EXPECT_TRUE (check.clean()) << check.summary();
        EXPECT_GT (check.peak, 0.01f) << "the default patch is silent";
        EXPECT_LE (check.peak, 1.0f);
    }

    plugin->releaseResources();
}

// Hosts send odd blocks: a single sample, a prime-sized block, and blocks with no MIDI
// between blocks full of it. Events at the last sample of a block must be handled too.
TEST (ConformanceProcessing, OddBlockSizesAndEventPositions)
{
    auto plugin = load (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);

    OutputCheck check;
    juce::Random random (17);

    for (int b = 0; b < 400; ++b)
    {
        const int sizes[] = { 1, 2, 3, 31, 127, 509, 512 };
        const auto n = sizes[random.nextInt ((int) std::size (sizes))];
        juce::AudioBuffer<float> buffer (2, n);
        juce::MidiBuffer midi;

        if (b % 3 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36 + random.nextInt (60), (juce::uint8) 127), n - 1);

        if (b % 5 == 0)
            midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);

        plugin->processBlock (buffer, midi);
        check.add (buffer);
    }

    EXPECT_TRUE (check.clean()) << check.summary();
    plugin->releaseResources();
}
