#pragma once

#include <juce_core/juce_core.h>

// The Broadcast Wave and RIFF INFO values of a recording started at the given local time,
// keyed as juce::WavAudioFormat expects them.
juce::StringPairArray createRecordingMetadata (juce::Time start);
