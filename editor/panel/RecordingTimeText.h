#pragma once

#include <juce_core/juce_core.h>

// The running time of a take as minutes (not padded), a colon and two-digit seconds:
// 0:00, 1:05, 12:34. A sample rate of 0 or below reads 0:00.
juce::String makeRecordingTimeText (juce::int64 recordedSamples, double sampleRate);
