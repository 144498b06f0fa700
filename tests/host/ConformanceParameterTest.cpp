#include "ConformanceHost.h"

using namespace Conformance;

// Every parameter gets a new random value (0 and 1 often among them) every 32 samples
// while notes come and go.
TEST (ConformanceParameters, FuzzingEveryParameterEvery32SamplesStaysClean)
{
    auto plugin = load (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);

    juce::Random random (7);
    NotePlayer player (8);
    OutputCheck check;

    for (int b = 0; b < 3000; ++b)
    {
        randomiseParameters (*plugin, random);
        render (*plugin, 2, 32, 1, player, check);
    }

    EXPECT_TRUE (check.clean()) << check.summary();

    for (auto* p : ownParameters (*plugin))
    {
        EXPECT_TRUE (std::isfinite (p->getValue())) << p->getName (64);
        EXPECT_GE (p->getValue(), 0.0f) << p->getName (64);
        EXPECT_LE (p->getValue(), 1.0f) << p->getName (64);
    }

    plugin->releaseResources();
}

// The extremes held for a while: every parameter at 0, then at 1, then alternating.
TEST (ConformanceParameters, ExtremeSettingsHeldWhileNotesPlayStayClean)
{
    auto plugin = load (44100.0, 256);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (44100.0, 256);

    const auto params = ownParameters (*plugin);

    for (int pattern = 0; pattern < 4; ++pattern)
    {
        SCOPED_TRACE ("pattern " + std::to_string (pattern));

        for (size_t i = 0; i < params.size(); ++i)
        {
            const auto high = pattern == 1 || (pattern == 2 && i % 2 == 0) || (pattern == 3 && i % 2 == 1);
            params[i]->setValueNotifyingHost (high ? 1.0f : 0.0f);
        }

        NotePlayer player (100 + pattern);
        OutputCheck check;
        render (*plugin, 2, 256, 400, player, check);
        EXPECT_TRUE (check.clean()) << check.summary();
    }

    plugin->releaseResources();
}

// A host shows texts for any value and parses what it showed.
TEST (ConformanceParameters, TextsAcrossTheRangeParseBack)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    for (auto* p : ownParameters (*plugin))
    {
        for (int step = 0; step <= 20; ++step)
        {
            const auto value = (float) step / 20.0f;
            const auto text = p->getText (value, 1024);
            EXPECT_FALSE (text.isEmpty()) << p->getName (64) << " at " << value;

            const auto parsed = p->getValueForText (text);
            EXPECT_TRUE (std::isfinite (parsed)) << p->getName (64) << ": " << text;
            EXPECT_GE (parsed, 0.0f) << p->getName (64) << ": " << text;
            EXPECT_LE (parsed, 1.0f) << p->getName (64) << ": " << text;
        }
    }
}

// What a user types into a host's value field is parsed by the plug-in: junk must come
// back as a usable value, never one that would make the parameter not a number.
TEST (ConformanceParameters, TypedJunkParsesToAUsableValue)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    for (auto* p : ownParameters (*plugin))
        for (const char* junk : { "", "abc", "-1e30", "1e30", "1e39", "nan", "-nan", "inf", "-inf" })
        {
            const auto parsed = p->getValueForText (junk);
            EXPECT_TRUE (std::isfinite (parsed) && parsed >= 0.0f && parsed <= 1.0f)
                << p->getName (64) << " parses \"" << junk << "\" as " << parsed;
        }
}

// An automation thread writes parameters while the audio thread renders and the message
// thread runs: nothing may hang, and the output stays clean.
TEST (ConformanceParameterThreading, ParametersSetFromAnotherThreadWhileRendering)
{
    auto plugin = load (48000.0, 128);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 128);

    std::atomic<bool> rendering { true };
    OutputCheck check;

    auto audio = [&]
    {
        NotePlayer player (21);

        for (int b = 0; b < 4000; ++b)
            render (*plugin, 2, 128, 1, player, check);

        rendering = false;
    };

    auto automation = [&]
    {
        juce::Random random (22);
        const auto params = ownParameters (*plugin);

        while (rendering)
            params[(size_t) random.nextInt ((int) params.size())]->setValueNotifyingHost (fuzzValue (random));
    };

    runConcurrently ({ audio, automation });

    EXPECT_TRUE (check.clean()) << check.summary();
    plugin->releaseResources();
}
