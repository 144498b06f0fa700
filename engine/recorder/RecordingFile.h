#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>

// Makes a writer on a stream; on success the writer owns the stream, otherwise it stays with
// the caller.
using RecordingWriterMaker = std::function<std::unique_ptr<juce::AudioFormatWriter> (std::unique_ptr<juce::FileOutputStream>&)>;

enum class RecordingFileResult
{
    opened,
    cannotWrite,
    noWriter
};

// Creates a new file for a take at target, or at its next free sibling when target (or a
// file that appears meanwhile) exists, and a writer on it; target names the file used. The
// file is created exclusively, so no existing file is ever opened; when no writer can be
// made, the file created here is removed again.
RecordingFileResult openRecordingWriter (juce::File& target, const RecordingWriterMaker& makeWriter,
                                         std::unique_ptr<juce::AudioFormatWriter>& writer);
