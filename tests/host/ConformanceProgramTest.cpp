#include "ConformanceHost.h"

using namespace Conformance;

namespace
{
    constexpr int numFactoryPrograms = 56;

    bool valuesNear (const std::vector<float>& a, const std::vector<float>& b)
    {
        if (a.size() != b.size())
            return false;

        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs (a[i] - b[i]) > 1e-4f)
                return false;

        return true;
    }

    // Renders and dispatches until a program change has reached every side: the values the
    // host shows stay the same for a few rounds in a row (two seconds at most).
    std::vector<float> settle (juce::AudioPluginInstance& plugin, NotePlayer& player, OutputCheck& check)
    {
        auto values = parameterValues (plugin);
        int unchangedRounds = 0;

        for (int round = 0; round < 200 && unchangedRounds < 4; ++round)
        {
            render (plugin, 2, 256, 2, player, check);
            pumpMessages (10);

            const auto now = parameterValues (plugin);
            unchangedRounds = valuesNear (now, values) ? unchangedRounds + 1 : 0;
            values = now;
        }

        return values;
    }
}

TEST (ConformancePrograms, EveryFactoryProgramIsListedByName)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    ASSERT_EQ (plugin->getNumPrograms(), numFactoryPrograms);

    juce::StringArray names;

    for (int i = 0; i < plugin->getNumPrograms(); ++i)
    {
        EXPECT_FALSE (plugin->getProgramName (i).isEmpty()) << "program " << i;
        names.add (plugin->getProgramName (i));
    }

    EXPECT_EQ (names[0], "Topaz Init");
}

// Every program in turn, first from the message thread, then from another thread while
// the audio thread renders: the same program must give the same sound either way.
TEST (ConformanceProgramThreading, EveryProgramFromTheMessageThreadAndAnother)
{
    auto plugin = load (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);

    const auto numPrograms = plugin->getNumPrograms();
    ASSERT_GT (numPrograms, 1) << "no programs to select";

    NotePlayer player (71);
    OutputCheck check;
    std::vector<std::vector<float>> soundOfProgram;

    for (int p = 0; p < numPrograms; ++p)
    {
        plugin->setCurrentProgram (p);
        soundOfProgram.push_back (settle (*plugin, player, check));
        EXPECT_EQ (plugin->getCurrentProgram(), p);
    }

    EXPECT_TRUE (check.clean()) << check.summary();

    std::atomic<bool> selecting { true };
    std::vector<int> mismatched;
    OutputCheck threadedCheck;

    auto audio = [&]
    {
        NotePlayer threadedPlayer (72);

        while (selecting)
        {
            render (*plugin, 2, 256, 1, threadedPlayer, threadedCheck);
            juce::Thread::sleep (1);
        }
    };

    // Goes backwards, so each change is to a program other than the current one.
    auto selector = [&]
    {
        for (int p = numPrograms - 1; p >= 0; --p)
        {
            plugin->setCurrentProgram (p);
            const auto deadline = juce::Time::getMillisecondCounter() + 3000;

            while (! valuesNear (parameterValues (*plugin), soundOfProgram[(size_t) p])
                   && juce::Time::getMillisecondCounter() < deadline)
                juce::Thread::sleep (2);

            if (! valuesNear (parameterValues (*plugin), soundOfProgram[(size_t) p]))
                mismatched.push_back (p);
        }

        selecting = false;
    };

    runConcurrently ({ audio, selector }, 60000);

    EXPECT_TRUE (mismatched.empty()) << mismatched.size() << " program(s) sounded different from another thread, first "
                                     << (mismatched.empty() ? -1 : mismatched.front());
    EXPECT_TRUE (threadedCheck.clean()) << threadedCheck.summary();
    plugin->releaseResources();
}
