/*
 * Defines the two shared hooks, both empty until the application fills them.
 */
#include "editor/EditorHooks.h"

juce::AudioDeviceManager* standaloneDeviceManager = nullptr;
std::function<void()> saveSettingsHook;
