#include "ConformanceHost.h"

using namespace Conformance;

namespace
{
    void expectValuesNear (const std::vector<float>& actual, const std::vector<float>& expected,
                           juce::AudioPluginInstance& plugin)
    {
        ASSERT_EQ (actual.size(), expected.size());
        const auto params = ownParameters (plugin);

        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR (actual[i], expected[i], 1e-4f) << params[i]->getName (64);
    }

    std::vector<float> valuesAsRestored (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state)
    {
        setState (plugin, state);
        pumpMessages (20);
        return parameterValues (plugin);
    }

    bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
    {
        return a == b;
    }
}

// The validator's state test at its strictest: whatever the host sent before, on/off and
// choice values between their steps included, a restored state reads back parameter for
// parameter as saved, and saves the same block again.
TEST (ConformanceState, EveryParameterReadsBackAsTheRestoredState)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);

    // Only ever given states, never values of the host's, so it reads back exactly the steps
    // a state holds: what each saved state's values are.
    auto reference = load();
    ASSERT_NE (reference, nullptr);

    for (int seed = 0; seed < 12; ++seed)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        juce::Random random (300 + seed);

        sendHostValues (*plugin, random);
        pumpMessages (20);
        const auto saved = getState (*plugin);
        ASSERT_GT (saved.getSize(), 0u);
        const auto savedValues = valuesAsRestored (*reference, saved);

        sendHostValues (*plugin, random);
        pumpMessages (20);
        setState (*plugin, saved);
        pumpMessages (20);

        expectValuesNear (parameterValues (*plugin), savedValues, *plugin);
        EXPECT_TRUE (sameBytes (getState (*plugin), saved)) << "a restored state saves differently";
    }

    plugin->releaseResources();
}

// A project reopened: the state of one instance restores the same sound in a new one.
TEST (ConformanceState, AStateRestoresInAFreshInstance)
{
    juce::MemoryBlock saved;
    std::vector<float> savedValues;

    {
        auto first = load();
        ASSERT_NE (first, nullptr);
        juce::Random random (41);
        randomiseParameters (*first, random);
        pumpMessages (20);
        saved = getState (*first);
        savedValues = valuesAsRestored (*first, saved);
    }

    auto second = load();
    ASSERT_NE (second, nullptr);
    setState (*second, saved);
    pumpMessages (20);

    expectValuesNear (parameterValues (*second), savedValues, *second);

    // Bytes may differ in the last digits of a plain value (JUCE converts it to normalised
    // and back on load), but what the fresh instance saves must bring the sound back again.
    auto third = load();
    ASSERT_NE (third, nullptr);
    setState (*third, getState (*second));
    pumpMessages (20);
    expectValuesNear (parameterValues (*third), savedValues, *third);

    second->prepareToPlay (48000.0, 512);
    const auto check = renderChord (*second, 2, 512, 0.3);
    EXPECT_TRUE (check.clean()) << check.summary();
    second->releaseResources();
}

// Host state from elsewhere: empty, cut short or foreign blocks leave the sound as it was.
TEST (ConformanceState, ForeignAndBrokenBlocksLeaveTheSoundAlone)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    juce::Random random (51);
    randomiseParameters (*plugin, random);
    pumpMessages (20);

    const auto saved = getState (*plugin);
    const auto values = parameterValues (*plugin);

    std::vector<juce::MemoryBlock> broken;
    broken.emplace_back();
    broken.emplace_back (saved.getData(), saved.getSize() / 2);
    broken.emplace_back (saved.getData(), 9);

    juce::MemoryBlock foreign;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("SomethingElse"), foreign);
    broken.push_back (foreign);

    juce::MemoryBlock noise (4096);
    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = (char) random.nextInt (256);
    broken.push_back (noise);

    for (size_t i = 0; i < broken.size(); ++i)
    {
        SCOPED_TRACE ("block " + std::to_string (i));
        setState (*plugin, broken[i]);
        pumpMessages (10);
        expectValuesNear (parameterValues (*plugin), values, *plugin);
    }
}

// A host thread restores states over and over while the audio thread plays.
TEST (ConformanceStateThreading, StatesSetWhileTheAudioThreadRenders)
{
    auto plugin = load (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);

    std::vector<juce::MemoryBlock> states;
    juce::Random random (61);

    for (int i = 0; i < 4; ++i)
    {
        randomiseParameters (*plugin, random);
        pumpMessages (10);
        states.push_back (getState (*plugin));
    }

    std::atomic<bool> rendering { true };
    OutputCheck check;

    auto audio = [&]
    {
        NotePlayer player (62);

        for (int b = 0; b < 2000; ++b)
            render (*plugin, 2, 256, 1, player, check);

        rendering = false;
    };

    auto restorer = [&]
    {
        for (int i = 0; rendering; ++i)
        {
            setState (*plugin, states[(size_t) i % states.size()]);
            juce::Thread::sleep (2);
        }
    };

    runConcurrently ({ audio, restorer });
    EXPECT_TRUE (check.clean()) << check.summary();

    // Once things settle, the last state set is the one that holds.
    setState (*plugin, states[2]);
    pumpMessages (20);
    EXPECT_TRUE (sameBytes (getState (*plugin), states[2]));

    plugin->releaseResources();
}
