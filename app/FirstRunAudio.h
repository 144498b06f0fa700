#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

// The audio defaults of a first run: the first device type whose name contains
// "Low Latency", with a 128-sample buffer, both as if the user had chosen them. A type that
// opens no device gives way to the type that was current before.
void applyFirstRunAudioDefaults (juce::AudioDeviceManager& deviceManager);
