#pragma once

#include <juce_core/juce_core.h>

// The file name of a take started at the given local time:
// "Topaz Wren 2026-03-07 21-05-09.wav".
juce::String makeRecordingFileName (juce::Time start);

// Whether the finished take's file reads back as a WAV file holding at least the given
// number of frames, both by its header and by its size on disk.
bool recordingHoldsAllFrames (const juce::File& file, juce::int64 frames);

// The text of the card for a finished take that fails that check: a file that is gone is
// reported as not found, any other as holding only part of the take. Ends with the path.
juce::String describeIncompleteTake (const juce::File& file);
