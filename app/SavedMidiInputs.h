#pragma once

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

// JUCE's holder enables, half a second after start and then whenever the list changes,
// every MIDI input it has not seen before. With a saved device state the inputs present at
// start are marked as seen, so the saved choices stay; inputs plugged in later still open.
bool holdsDeviceState (const juce::PropertySet& settings);

void keepSavedMidiInputChoices (juce::StandalonePluginHolder& holder);
