#pragma once

#include <juce_core/juce_core.h>

// Shows the user data folder ("Presets" or "Recordings") in the file manager through the
// shared folder opener, which opens only an existing directory. False when nothing opened.
bool openUserDataFolder (const juce::String& subFolder);
