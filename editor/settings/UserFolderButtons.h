#pragma once

#include <juce_core/juce_core.h>

// Opens the user data folder ("Presets" or "Recordings") in the file browser when it is an
// existing directory; does nothing otherwise.
void openUserDataFolder (const juce::String& subFolder);
