/*
 * Declines to start a recording with a message, and on stopping releases the writer and hands back
 * the file.
 */
#include "engine/TopazWrenProcessor.h"

// Placeholder recorder; the WAV recorder completes it.
juce::String TopazWrenProcessor::startRecording (const juce::File&)
{
    return "Audio is not running yet - check Settings > Audio.";
}

juce::File TopazWrenProcessor::stopRecording()
{
    {
        // Clearing the pointer under the lock before the writer is destroyed keeps other holders
        // of the lock from using a dead writer.
        const juce::SpinLock::ScopedLockType hold (recorderLock);
        activeRecorderWriter = nullptr;
    }

    recordingActive = false;
    recorderWriter.reset();
    auto file = recordingFile;
    recordingFile = juce::File();
    return file;
}
