/*
 * Loads two frozen files, a preset document and a session state, and checks that each gives the
 * same parameter values. The files come from a folder named by an environment variable, and the
 * test is skipped when that variable is not set. Each case starts from a factory preset, loads its
 * file through the store, then compares the record and every parameter with one shared table.
 */
#include "PresetTestSupport.h"

#include <map>

namespace
{
    // The sound stored in both frozen files; every other parameter is at its default.
    const std::map<juce::String, float> fixtureSound {
        { "vco1_wave", 2.0f }, { "vco1_oct", 2.0f }, { "vco2_pitch", -12.5f }, { "cutoff", 1234.5f },
        { "resonance", 0.6f }, { "amp_a", 0.02f }, { "amp_r", 1.5f }, { "lfo_rate", 5.5f },
        { "sync", 1.0f }, { "voice_mode", 3.0f }, { "bend_range", 12.0f }, { "delay_time", 0.5f },
        { "master", 0.55f },
    };

    juce::File getFixture (const juce::String& name)
    {
        // An unset variable gives an empty File, which the test takes as its sign to skip.
        const auto root = juce::SystemStats::getEnvironmentVariable ("TOPAZ_FIXTURES", {});
        return root.isEmpty() ? juce::File() : juce::File (root).getChildFile ("presets").getChildFile (name);
    }
}

TEST_F (PresetFilesTest, FrozenFilesLoadToTheSameSound)
{
    const struct
    {
        const char* fileName;
        const char* name;
        const char* category;
        const char* author;
    } cases[] {
        { "Glass Choir.twpreset", "Glass Choir", "Textures", "Fixture Author" },
        { "Session State.xml", "Session State", "User", "" },
    };

    if (getFixture ({}) == juce::File())
        GTEST_SKIP() << "TOPAZ_FIXTURES is not set";

    for (const auto& c : cases)
    {
        // Puts a known sound in place first, so values left by the previous case cannot satisfy
        // the checks below.
        store().loadFactoryPreset (0);
        ASSERT_EQ (store().loadPresetFile (getFixture (c.fileName)), "") << c.fileName;

        const auto record = store().getCurrentPreset();
        EXPECT_EQ (record.name, c.name);
        EXPECT_EQ (record.category, c.category);
        EXPECT_EQ (record.author, c.author);

        for (auto* p : store().parameters)
        {
            const auto stored = fixtureSound.find (p->paramID);
            // The table holds plain values while getValue is normalised, so entries are converted
            // before comparing.
            const auto expected = stored != fixtureSound.end() ? p->convertTo0to1 (stored->second) : p->getDefaultValue();
            EXPECT_NEAR (p->getValue(), expected, 1.0e-6f) << c.fileName << " " << p->paramID;
        }
    }
}
