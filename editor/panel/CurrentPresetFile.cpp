/*
 * Turns the path text recorded with a sound into a File and decides whether a save may go straight
 * back to it.
 */
#include "editor/panel/CurrentPresetFile.h"

#include "presets/UserDataFolder.h"

juce::File getStoredPresetFile (const juce::String& path)
{
    return path.startsWithChar (juce::File::getSeparatorChar()) ? juce::File (path) : juce::File();
}

bool currentPresetFileExists (const PresetInfo& info)
{
    return getStoredPresetFile (info.file).existsAsFile();
}

juce::File getInPlaceSaveFile (const PresetInfo& info)
{
    const auto file = getStoredPresetFile (info.file);

    // A rejected path arrives as an empty File and fails existsAsFile() here.
    if (! file.existsAsFile() || ! file.isAChildOf (getUserDataFolder ("Presets")))
        return {};

    return getUserPresetFile (info.name) == file ? file : juce::File();
}
