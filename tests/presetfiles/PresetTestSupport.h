#pragma once

#include "engine/processor/TopazWrenProcessor.h"
#include "presets/PresetFile.h"
#include "presets/UserDataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// Gives each test its own home and temporary folder (inside the process's test root), so
// the cases also stay apart when they all run in one process. The old values come back
// at the end.
class ScopedUserFolders
{
public:
    ScopedUserFolders()
        : oldHome (juce::SystemStats::getEnvironmentVariable ("HOME", {})),
          oldTemp (juce::SystemStats::getEnvironmentVariable ("TMPDIR", {}))
    {
        const auto root = juce::SystemStats::getEnvironmentVariable ("TOPAZ_TEST_ROOT", {});

        if (! root.startsWithChar ('/'))
            std::abort();   // never run against the real home

        base = juce::File (root).getNonexistentChildFile ("case", {}, false);
        home = base.getChildFile ("home");
        temp = base.getChildFile ("tmp");

        if (! home.createDirectory() || ! temp.createDirectory())
            std::abort();

        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        setenv ("TMPDIR", temp.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedUserFolders()
    {
        setenv ("HOME", oldHome.toRawUTF8(), 1);
        setenv ("TMPDIR", oldTemp.toRawUTF8(), 1);
    }

    juce::File makeDocuments() const
    {
        const auto documents = home.getChildFile ("Documents");
        documents.createDirectory();
        return documents;
    }

    const juce::String oldHome, oldTemp;
    juce::File base, home, temp;
};

// A processor with its preset store, inside folders of the test's own, with a writable
// documents folder so the user preset folder lies where users normally find it.
class PresetFilesTest : public ::testing::Test
{
protected:
    PresetFilesTest()
    {
        folders.makeDocuments();
    }

    PresetStore& store() { return processor->presets; }
    juce::AudioProcessorValueTreeState& tree() { return processor->apvts; }

    juce::RangedAudioParameter& parameter (const char* id) { return *tree().getParameter (id); }

    float getPlain (const char* id) { auto& p = parameter (id); return p.convertFrom0to1 (p.getValue()); }

    void setPlain (const char* id, float plain)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plain));
    }

    juce::File presetFolder() const { return getUserDataFolder ("Presets"); }

    // A file outside the user preset folder.
    juce::File outsideFile (const juce::String& name) const { return folders.base.getChildFile ("outside").getChildFile (name); }

    static juce::File writeText (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text, false, false, "\n");
        return file;
    }

    static juce::File writeBytes (const juce::File& file, const void* data, size_t size)
    {
        file.getParentDirectory().createDirectory();

        if (size == 0)
        {
            // replaceWithData deletes the file instead of emptying it
            file.deleteFile();
            file.create();
        }
        else
        {
            file.replaceWithData (data, size);
        }

        return file;
    }

    // A preset document with the given Param lines inside.
    static juce::String presetText (const juce::String& attributes, const juce::String& params)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TopazWrenPreset " + attributes + ">\n"
               + params + "</TopazWrenPreset>\n";
    }

    static juce::String paramText (const juce::String& id, const juce::String& value)
    {
        return "  <Param id=\"" + id + "\" value=\"" + value + "\"/>\n";
    }

    ScopedUserFolders folders;
    std::unique_ptr<TopazWrenProcessor> processor = std::make_unique<TopazWrenProcessor>();
};
