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

    // The plug-in's own state inside the one a host saves; null when it cannot be read.
    std::unique_ptr<juce::XmlElement> pluginStateOf (const juce::MemoryBlock& hostState)
    {
        auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        auto* component = head != nullptr ? head->getChildByName ("IComponent") : nullptr;

        if (component == nullptr)
            return {};

        juce::MemoryBlock block;
        block.fromBase64Encoding (component->getAllSubText());
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    }

    // Renders and dispatches until a program change has reached every side: the plug-in
    // names the program in its state (it loads programs on its own message thread, which may
    // be slow to get to it), then the values the host shows stay the same for a few rounds in
    // a row.
    std::vector<float> settle (juce::AudioPluginInstance& plugin, NotePlayer& player, OutputCheck& check, int program)
    {
        const auto loaded = pumpUntil ([&]
        {
            render (plugin, 2, 256, 1, player, check);
            const auto state = pluginStateOf (getState (plugin));
            return state != nullptr && state->getIntAttribute ("program", -1) == program;
        }, 30000);

        EXPECT_TRUE (loaded) << "program " << program << " never reached the plug-in";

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
        soundOfProgram.push_back (settle (*plugin, player, check, p));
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
            const auto deadline = juce::Time::getMillisecondCounter() + 15000;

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

// A host picks one program and right away another (often the one it had), faster than the
// plug-in's message thread takes the first. JUCE's wrapper passes a pick on only when it
// differs from the program the plug-in reports, so the plug-in must report the pick still on
// its way: the host's last pick is the sound that plays and the program the plug-in names.
TEST (ConformanceProgramThreading, TheLastOfTwoQuickProgramChangesHolds)
{
    auto plugin = load (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);

    NotePlayer player (73);
    OutputCheck check;

    struct Case { int from, first, last; };
    const Case cases[] = { { 3, 9, 3 }, { 17, 30, 17 }, { 55, 0, 55 }, { 44, 5, 12 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("from " + std::to_string (c.from) + " to " + std::to_string (c.first) + " then "
                      + std::to_string (c.last));
        plugin->setCurrentProgram (c.last);
        const auto soundOfLast = settle (*plugin, player, check, c.last);
        plugin->setCurrentProgram (c.from);
        settle (*plugin, player, check, c.from);

        plugin->setCurrentProgram (c.first);
        plugin->setCurrentProgram (c.last);

        // Long enough for a program change that did go through to reach every side.
        pumpUntil ([&] { render (*plugin, 2, 256, 1, player, check); return false; }, 300);
        const auto values = settle (*plugin, player, check, c.last);

        EXPECT_TRUE (valuesNear (values, soundOfLast)) << "the sound is not program " << c.last;
        EXPECT_EQ (plugin->getCurrentProgram(), c.last);
        const auto state = pluginStateOf (getState (*plugin));
        ASSERT_NE (state, nullptr);
        EXPECT_EQ (state->getIntAttribute ("program", -1), c.last);
    }

    EXPECT_TRUE (check.clean()) << check.summary();
    plugin->releaseResources();
}

namespace
{
    struct SavedSound
    {
        juce::MemoryBlock state;
        std::vector<float> values;
        int program = 0;
    };

    // A user's sound, not a factory program: random values saved by one instance, with the
    // values a fresh one reads back from them.
    SavedSound makeUserSound (juce::int64 seed)
    {
        SavedSound sound;
        auto source = load();
        auto reader = load();

        if (source == nullptr || reader == nullptr)
            return sound;

        juce::Random random (seed);
        sendHostValues (*source, random);
        pumpMessages (20);
        sound.state = getState (*source);
        setState (*reader, sound.state);
        pumpMessages (20);
        sound.values = parameterValues (*reader);
        sound.program = reader->getCurrentProgram();
        return sound;
    }

    // The state's own record (program and preset attributes), without its parameter values.
    juce::String recordOf (const juce::MemoryBlock& hostState)
    {
        auto state = pluginStateOf (hostState);

        if (state == nullptr)
            return {};

        state->deleteAllChildElements();
        return state->toString (juce::XmlElement::TextFormat().singleLine());
    }

    // What a host reads back after the restore: the sound's values, its program and the
    // record in the state it saves.
    ::testing::AssertionResult holdsSound (juce::AudioPluginInstance& plugin, const SavedSound& sound, int program)
    {
        if (! valuesNear (parameterValues (plugin), sound.values))
            return ::testing::AssertionFailure() << "the sound is not the restored one";

        if (plugin.getCurrentProgram() != sound.program)
            return ::testing::AssertionFailure() << "program " << plugin.getCurrentProgram() << " instead of the state's";

        if (recordOf (getState (plugin)) != recordOf (sound.state))
            return ::testing::AssertionFailure() << "the state saved names another sound: " << recordOf (getState (plugin))
                                                 << " after program " << program;

        return ::testing::AssertionSuccess();
    }
}

// The host picks a program and restores a project right after, from its own thread, which
// is not the plug-in's message thread: the program change still on its way there must not
// turn the restored sound into the factory program. (The parameter values in the state a
// host then saves are not compared: JUCE's host replays edits that reached it from the
// plug-in's message thread before the restore. The processor's own threading tests do.)
TEST (ConformanceProgramThreading, AStateRestoredAfterAProgramChangeHolds)
{
    auto plugin = load (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    const auto sound = makeUserSound (401);
    ASSERT_EQ (sound.values.size(), (size_t) numPluginParameters);

    for (auto program : { 3, 9, 17, 30, 44, 55 })
    {
        plugin->setCurrentProgram (program);
        setState (*plugin, sound.state);
        pumpMessages (100);
        EXPECT_TRUE (holdsSound (*plugin, sound, program));
    }
}

// The same, round after round, with the message loop running in between and the plug-in's
// own message thread running all along.
TEST (ConformanceProgramThreading, RestoresAfterProgramChangesRoundAfterRound)
{
    auto plugin = load (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    const SavedSound sounds[] = { makeUserSound (411), makeUserSound (412) };
    ASSERT_EQ (sounds[1].values.size(), (size_t) numPluginParameters);

    constexpr int rounds = 300;
    int replaced = 0;

    for (int round = 0; round < rounds; ++round)
    {
        const auto& sound = sounds[round % 2];
        const auto program = 1 + round % (numFactoryPrograms - 1);
        plugin->setCurrentProgram (program);
        setState (*plugin, sound.state);

        // Time for a program change still under way to show.
        pumpMessages (4);
        const auto held = holdsSound (*plugin, sound, program);
        replaced += held ? 0 : 1;
        EXPECT_TRUE (held) << "round " << round;

        if (replaced > 3)
            break;
    }

    EXPECT_EQ (replaced, 0);
}
