/*
 * Loads state files from the fixtures folder into a fresh processor and compares the outcome with
 * a factory program or with values written out here. loadFixture finds and hands over the file,
 * and the tests then read parameters through plain and the record through getCurrentPreset. The
 * expected numbers describe the files' contents, so a mismatch means that sounds already saved
 * would load differently.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Saved states checked in as they were written; each must keep loading to the same sound.
namespace
{
    juce::File fixture (const char* name)
    {
        // Without the variable the folder is found from this source file: tests/state leads to its
        // sibling tests/fixtures. A relative __FILE__ is resolved against the working directory.
        const auto* folder = std::getenv ("TOPAZ_FIXTURES");
        const auto root = folder != nullptr ? juce::File (folder)
                                            : juce::File::getCurrentWorkingDirectory().getChildFile (__FILE__)
                                                  .getParentDirectory().getSiblingFile ("fixtures");
        return root.getChildFile ("state").getChildFile (name);
    }

    ::testing::AssertionResult loadFixture (TopazWrenProcessor& processor, const char* name)
    {
        juce::MemoryBlock block;

        if (! fixture (name).loadFileAsData (block))
            return ::testing::AssertionFailure() << "cannot read " << fixture (name).getFullPathName();

        // Success means that the file was read and passed on, not that the processor accepted it;
        // the checks in each test establish that.
        processor.setStateInformation (block.getData(), (int) block.getSize());
        return ::testing::AssertionSuccess();
    }

    float plain (TopazWrenProcessor& processor, const char* id)
    {
        // The id must be a known one, as getParameter returns null otherwise.
        auto* p = processor.apvts.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }
}

TEST (StateFixtures, FactoryProgramStateIsThatProgram)
{
    // The reference loads the program directly, so the file is measured against the current
    // factory table.
    TopazWrenProcessor loaded, reference;
    ASSERT_TRUE (loadFixture (loaded, "factory-facet-lead.state"));
    reference.loadFactoryProgram (3);

    for (int i = 0; i < reference.presets.parameters.size(); ++i)
        EXPECT_NEAR (loaded.presets.parameters[i]->getValue(), reference.presets.parameters[i]->getValue(), 1e-6f)
            << reference.presets.parameters[i]->paramID;

    const auto info = loaded.presets.getCurrentPreset();
    EXPECT_EQ (info.name, "Facet Lead");
    EXPECT_EQ (info.author, "Corvid Lane");
    EXPECT_EQ (info.factoryIndex, 3);
    EXPECT_EQ (loaded.getCurrentProgram(), 3);
    EXPECT_FALSE (loaded.presets.isModified());
}

TEST (StateFixtures, EditedUserSoundKeepsItsEditsAndRecord)
{
    TopazWrenProcessor loaded;
    ASSERT_TRUE (loadFixture (loaded, "edited-user-sound.state"));

    struct Expected { const char* id; float value; };
    // Given in the parameters' own units, not as 0 to 1 positions.
    const Expected values[] = {
        { "cutoff", 480 }, { "resonance", 0.5f }, { "bend_range", 5 }, { "master", 0.6f }, { "delay_mix", 0.2f },
        { "voice_mode", 3 }, { "vco1_oct", 0 }, { "portamento", 0.08f }, { "amp_r", 0.1f }, { "reverb_mix", 0 },
    };

    // The tolerance grows with the value: cutoff 480 may be off by about 0.048, while an expected
    // 0 still allows 0.00001.
    for (const auto& v : values)
        EXPECT_NEAR (plain (loaded, v.id), v.value, std::abs (v.value) * 1e-4f + 1e-5f) << v.id;

    const auto info = loaded.presets.getCurrentPreset();
    EXPECT_EQ (info.name, "Night Bass");
    EXPECT_EQ (info.category, "Bass");
    EXPECT_EQ (info.author, "Fixture Author");
    EXPECT_EQ (info.file, "/home/someone/.local/share/Topaz Wren Vesper/Presets/Night Bass.twpreset");
    // The record belongs to a user sound, yet the program index is still stored and restored
    // alongside it as 22.
    EXPECT_EQ (info.factoryIndex, -1);
    EXPECT_TRUE (loaded.presets.isModified());
    EXPECT_EQ (loaded.getCurrentProgram(), 22);
}

TEST (StateFixtures, PartialStateChangesOnlyWhatItNames)
{
    TopazWrenProcessor loaded;
    // The file does not name master, so this value has to come through the load untouched.
    auto* master = loaded.apvts.getParameter ("master");
    master->setValueNotifyingHost (master->convertTo0to1 (0.25f));
    ASSERT_TRUE (loadFixture (loaded, "partial-without-record.state"));

    EXPECT_NEAR (plain (loaded, "cutoff"), 1500.0f, 0.1f);
    EXPECT_NEAR (plain (loaded, "amp_d"), 2.5f, 1e-4f);
    EXPECT_EQ (plain (loaded, "voice_mode"), 1.0f);
    EXPECT_NEAR (plain (loaded, "master"), 0.25f, 1e-6f);

    // The file carries no record, so name, category and factory index come from its program,
    // number 4.
    const auto info = loaded.presets.getCurrentPreset();
    EXPECT_EQ (info.name, "Rose Keys");
    EXPECT_EQ (info.category, "Keys");
    EXPECT_EQ (info.factoryIndex, 4);
    EXPECT_FALSE (loaded.presets.isModified());
}
