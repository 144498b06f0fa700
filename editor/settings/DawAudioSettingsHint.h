#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Where the given host keeps its audio settings, for the AUDIO page inside a host.
juce::String getDawAudioSettingsHint (juce::PluginHostType::HostType host);

// The same for the host this process runs in.
juce::String getDawAudioSettingsHint();
