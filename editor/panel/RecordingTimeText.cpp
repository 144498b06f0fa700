/*
 * Formats a sample count as minutes and seconds, dropping fractions of a second.
 */
#include "editor/panel/RecordingTimeText.h"

#include <limits>

juce::String makeRecordingTimeText (juce::int64 recordedSamples, double sampleRate)
{
    const auto seconds = sampleRate > 0.0 ? (double) recordedSamples / sampleRate : 0.0;
    // A negative count reads 0:00. The cap precedes the cast because converting a larger double to
    // int is undefined.
    const auto t = seconds >= 0.0 ? (int) juce::jmin (seconds, (double) std::numeric_limits<int>::max()) : 0;
    return juce::String (t / 60) + ":" + juce::String (t % 60).paddedLeft ('0', 2);
}
