#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The per-user data folder for a sub-folder such as "Presets" or "Recordings". Searches the
// documents, application data and temporary folders on every call, creating what is missing
// (the application data folder itself included).
juce::File getUserDataFolder (const juce::String& subFolder);

// The file that holds the user preset of this name: always a direct child of the user
// preset folder, or an empty File when the name cannot make one.
juce::File getUserPresetFile (const juce::String& name);

// The child of folder with exactly this file name, never resolved against another folder
// (juce::File::getChildFile treats a name beginning with "~" as a path of its own).
juce::File getDirectChild (const juce::File& folder, const juce::String& fileName);

std::unique_ptr<juce::FileChooser> makeLoadPresetChooser (juce::File start);
std::unique_ptr<juce::FileChooser> makeImportPresetsChooser (juce::File start);
std::unique_ptr<juce::FileChooser> makeExportPresetChooser (juce::File start);
