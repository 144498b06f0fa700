/*
 * Names the file of a recorded take, checks that the finished file holds the frames it should, and
 * words the report when it does not.
 */
#include "editor/panel/RecordingFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

juce::String makeRecordingFileName (juce::Time start)
{
    // Hyphens stand in for the time's colons, which Windows does not allow in file names.
    return "Topaz Wren " + start.formatted ("%Y-%m-%d %H-%M-%S") + ".wav";
}

bool recordingHoldsAllFrames (const juce::File& file, juce::int64 frames)
{
    if (! file.existsAsFile())
        return false;

    // With true, the stream is deleted even if no reader can be made.
    const std::unique_ptr<juce::AudioFormatReader> reader (
        juce::WavAudioFormat().createReaderFor (new juce::FileInputStream (file), true));

    if (reader == nullptr)
        return false;

    // A header can claim more data than the disk took, so the size is checked as well.
    const auto bytesPerFrame = (juce::int64) reader->numChannels * (juce::int64) (reader->bitsPerSample / 8);
    // For stereo at 24 bits a frame is 6 bytes, so 48000 frames need 288000 bytes.
    return reader->lengthInSamples >= frames && file.getSize() >= frames * bytesPerFrame;
}

juce::String describeIncompleteTake (const juce::File& file)
{
    const juce::String reason = file.existsAsFile()
        ? "The disk did not take the whole recording; the file holds only part of it:"
        : "The recording's file could not be found:";

    return reason + "\n\n" + file.getFullPathName();
}
