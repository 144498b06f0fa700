#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Clamps every finite sample to [-1, 1] in place. Returns true when a channel holds a
// non-finite sample; the walk of that channel stops there, so its later samples stay as
// they are (the caller then clears the whole block).
bool clampOutputAndFindNonFinite (juce::AudioBuffer<float>& buffer);
