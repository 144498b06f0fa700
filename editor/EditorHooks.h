#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>

// Set only by the standalone application, between its start-up and shut-down; empty in the
// plug-in. Message thread only.
extern juce::AudioDeviceManager* standaloneDeviceManager;   // not owning
extern std::function<void()> saveSettingsHook;              // persists the audio settings
