#include "engine/processor/TopazWrenProcessor.h"

#include "engine/recorder/RecorderMetadata.h"
#include "engine/recorder/RecordingFile.h"

namespace
{
    const juce::String audioNotRunningText { "Audio is not running yet - check Settings > Audio." };
    constexpr int writerBufferFrames = 131072;
    constexpr unsigned int recordedChannels = 2;
    constexpr int recordedBits = 24;
    constexpr juce::int32 audioSilenceLimitMs = 1000;

    // Audio runs when the engine has been prepared and a block arrived within the last second.
    bool audioIsRunning (double preparedRate, juce::uint32 lastBlock)
    {
        if (preparedRate <= 0.0 || lastBlock == 0)
            return false;

        const auto sinceLastBlock = (juce::int32) (juce::Time::getMillisecondCounter() - lastBlock);
        return sinceLastBlock <= audioSilenceLimitMs;
    }

    // On success the writer takes the stream over; otherwise the stream stays with the caller.
    std::unique_ptr<juce::AudioFormatWriter> createWavWriter (std::unique_ptr<juce::FileOutputStream>& stream,
                                                              double sampleRate,
                                                              const juce::StringPairArray& metadata)
    {
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(),
                                                                                                 sampleRate,
                                                                                                 recordedChannels,
                                                                                                 recordedBits,
                                                                                                 metadata,
                                                                                                 0));
        if (writer != nullptr)
            stream.release();

        return writer;
    }
}

juce::String TopazWrenProcessor::startRecording (const juce::File& file)
{
    stopRecording();

    // The rate the engine really runs at: JUCE's own rate can be set before any device opens,
    // and a host rate out of range runs the engine at its fallback rate.
    const auto rate = preparedSampleRate.load();

    if (! audioIsRunning (rate, lastBlockTime.load()))
        return audioNotRunningText;

    file.getParentDirectory().createDirectory();

    auto target = file;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    const auto metadata = createRecordingMetadata (juce::Time::getCurrentTime());
    const auto opened = openRecordingWriter (target, [rate, &metadata] (std::unique_ptr<juce::FileOutputStream>& stream)
                                             {
                                                 return createWavWriter (stream, rate, metadata);
                                             },
                                             writer);

    if (opened == RecordingFileResult::cannotWrite)
        return "Can't write to " + file.getFullPathName();

    if (opened == RecordingFileResult::noWriter)
        return "Could not create the WAV file.";

    if (! recorderThread.isThreadRunning())
        recorderThread.startThread();

    auto threaded = std::make_unique<juce::AudioFormatWriter::ThreadedWriter> (writer.release(),
                                                                               recorderThread,
                                                                               writerBufferFrames);
    recordingSampleRate = rate;
    recordedSampleCount = 0;
    recordingFile = target;
    recordingInterrupted = false;

    publishRecorderWriter (threaded.get());
    recorderWriter = std::move (threaded);
    recordingActive = true;
    return {};
}

void TopazWrenProcessor::publishRecorderWriter (juce::AudioFormatWriter::ThreadedWriter* writer)
{
    const juce::SpinLock::ScopedLockType hold (recorderLock);

    // prepareToPlay stores its rate under this lock, so a rate change that raced the start
    // leaves the take detached, just as one after the start would.
    if (preparedSampleRate.load() == recordingSampleRate)
        activeRecorderWriter = writer;
    else
        recordingInterrupted = true;
}

juce::File TopazWrenProcessor::stopRecording()
{
    {
        const juce::SpinLock::ScopedLockType hold (recorderLock);
        activeRecorderWriter = nullptr;
    }

    recordingActive = false;

    // Deleting the threaded writer flushes every buffered frame and closes the file.
    recorderWriter.reset();

    auto file = recordingFile;
    recordingFile = juce::File();
    return file;
}
