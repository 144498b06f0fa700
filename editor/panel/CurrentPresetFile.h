#pragma once

#include "presets/PresetTypes.h"

// The file recorded for the current sound, or an empty File when the stored path is not an
// absolute one (a restored host state may hold any text).
juce::File getStoredPresetFile (const juce::String& path);

// Whether the recorded file exists as a file (not a folder).
bool currentPresetFileExists (const PresetInfo& info);

// The file that saving in place would write, or an empty File when the sound must go
// through the save dialog. The store writes a preset to the file named after the sound, so
// saving in place is only right when that file is the one the sound was loaded from (not a
// numbered import copy or a preset in a sub-folder).
juce::File getInPlaceSaveFile (const PresetInfo& info);
