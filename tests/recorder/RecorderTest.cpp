/*
 * Runs the processor's recorder end to end: a take is started, an audio thread renders into it,
 * the take is stopped, and the WAV file is reopened and compared. Tests that need running audio
 * build a Rig, which pairs a processor with an AudioThread. The main thread and the audio thread
 * meet through atomics such as blocksRendered and recordedSampleCount, which waitFor polls. For an
 * exact length, a test sets countLimit to 0 before startRecording, raises it with acceptFrames,
 * and stops the audio before it ends the take.
 */
#include "recorder/AudioThread.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace
{
    // startRecording returns its error as text, and the refusal test compares it with this string
    // exactly, so both must be reworded together.
    const juce::String notRunningText { "Audio is not running yet - check Settings > Audio." };
    // The counts passed to acceptFrames are whole multiples of this size: 2400 frames are 5 blocks
    // and 96000 are 200.
    constexpr int blockSize = 480;
    // 8388608 is 2^23, so one step of a 24-bit sample is 1/8388608. The tolerance is one and a
    // half steps, which covers the rounding from float to 24 bits.
    constexpr float sampleTolerance = 1.5f / 8388608.0f;

    // Polls about once a millisecond and returns false on timeout. The condition is tested before
    // the deadline, so one that already holds succeeds even with a timeout of 0.
    bool waitFor (const std::function<bool()>& condition, int timeoutMs = 20000)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        return true;
    }

    // Returns null when the file is missing or can't be read as WAV. The reader owns the input
    // stream; the true argument makes JUCE delete the stream when no reader can be made.
    std::unique_ptr<juce::AudioFormatReader> openWav (const juce::File& file)
    {
        if (! file.existsAsFile())
            return {};

        return std::unique_ptr<juce::AudioFormatReader> (
            juce::WavAudioFormat().createReaderFor (new juce::FileInputStream (file), true));
    }

    // Loads the whole file as float. The length is cast to int, which is ample for takes of a few
    // seconds.
    juce::AudioBuffer<float> readAll (juce::AudioFormatReader& reader)
    {
        juce::AudioBuffer<float> samples ((int) reader.numChannels, (int) reader.lengthInSamples);
        reader.read (&samples, 0, (int) reader.lengthInSamples, 0, true, true);
        return samples;
    }

    // Checks that a file is a complete take of the given length and rate.
    void expectValidTake (const juce::File& file, juce::int64 frames, double sampleRate)
    {
        const auto reader = openWav (file);
        // A fatal failure leaves just this helper and the calling test runs on. Tests that go on
        // to read samples therefore open the file and check the reader again.
        ASSERT_NE (reader, nullptr) << file.getFullPathName();
        EXPECT_EQ (reader->numChannels, 2u);
        EXPECT_EQ (reader->bitsPerSample, 24u);
        EXPECT_EQ (reader->sampleRate, sampleRate);
        EXPECT_EQ (reader->lengthInSamples, frames);
    }

    // Gives each test a folder of its own, deleted afterwards with everything in it. A Rig is a
    // local of the test body, so its processor is gone before TearDown removes the files.
    class Recorder : public testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
        void TearDown() override { folder.deleteRecursively(); }

        const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getNonexistentChildFile ("Recordings", {});

        // A processor at the given rate with audio running and a note sounding.
        struct Rig
        {
            // Starts with the note already held and returns once more than two blocks have been
            // rendered, because startRecording refuses while no recent block exists. The result of
            // the wait is ignored, so a timeout is not reported here.
            explicit Rig (double sampleRate = 48000.0, int numChannels = 2)
                : harness (sampleRate, blockSize, numChannels),
                  audio (*harness.processor, numChannels, blockSize)
            {
                harness.processor->keyboardState.noteOn (1, 60, 0.8f);
                audio.start();
                waitFor ([this] { return audio.blocksRendered.load() > 2; });
            }

            // Must not be called after harness.processor has been reset.
            TopazWrenProcessor& processor() { return *harness.processor; }

            // Lets the running take accept exactly `frames` frames, then waits for them.
            bool acceptFrames (juce::int64 frames)
            {
                // The wait accepts any count from frames upwards, so the exact length rests on
                // countLimit. Both numbers apply to the current take: the test with two takes asks
                // for 4800 and then for 2400.
                audio.countLimit = frames;
                return waitFor ([this, frames] { return processor().recordedSampleCount.load() >= frames; });
            }

            // Declared before audio, whose constructor takes this processor. Members are destroyed
            // in reverse order, so audio goes first and doesn't outlive what it renders.
            ProcessorHarness harness;
            AudioThread audio;
        };
    };
}

// Each refusal must leave no trace: no active flag, no writer and no file on disk. Every case uses
// a new processor, so none inherits state from the one before.
TEST_F (Recorder, RefusesWithoutRunningAudioOrWritablePath)
{
    // A path below a regular file can't be created whatever rights the user has, so this failure
    // doesn't depend on folder permissions.
    const auto blocker = folder.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("a file, not a folder"));
    const auto underFile = blocker.getChildFile ("take.wav");

    struct Case
    {
        const char* what;
        bool prepare;
        bool renderBlock;
        juce::uint32 blockAgeMs;
        juce::File file;
        juce::String expected;
    };

    const Case cases[] = {
        { "JUCE has a rate but nothing was prepared", false, true, 0, folder.getChildFile ("a.wav"), notRunningText },
        { "prepared, no block yet", true, false, 0, folder.getChildFile ("b.wav"), notRunningText },
        { "prepared, last block over a second ago", true, true, 1500, folder.getChildFile ("c.wav"), notRunningText },
        { "folder is a file", true, true, 0, underFile, "Can't write to " + underFile.getFullPathName() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TopazWrenProcessor processor;
        // Gives the JUCE base class a rate in every case. The first case then has a rate and a
        // recent block and lacks just prepareToPlay, which must be enough for a refusal.
        processor.setRateAndBufferSizeDetails (48000.0, blockSize);

        if (c.prepare)
            processor.prepareToPlay (48000.0, blockSize);

        if (c.renderBlock)
        {
            juce::AudioBuffer<float> block (2, blockSize);
            juce::MidiBuffer midi;
            processor.processBlock (block, midi);
            // Backdates the last block instead of sleeping: 1500 makes it look one and a half
            // seconds old, 0 leaves it fresh.
            processor.lastBlockTime = processor.lastBlockTime.load() - c.blockAgeMs;
        }

        EXPECT_EQ (processor.startRecording (c.file), c.expected);
        EXPECT_FALSE (processor.recordingActive.load());
        EXPECT_EQ (processor.recorderWriter, nullptr);
        EXPECT_FALSE (c.file.exists());
        EXPECT_EQ (processor.stopRecording(), juce::File());
    }
}

TEST_F (Recorder, TakeHoldsExactlyTheAcceptedOutput)
{
    Rig rig;
    // Closes the gate before the take starts. With the default limit, as in the tests that don't
    // set it, frames enter as soon as recording is active and the length depends on timing.
    rig.audio.countLimit = 0;
    const auto file = folder.getChildFile ("take.wav");

    ASSERT_EQ (rig.processor().startRecording (file), juce::String());
    EXPECT_TRUE (rig.processor().recordingActive.load());
    EXPECT_EQ (rig.processor().recordingFile, file);
    ASSERT_TRUE (rig.acceptFrames (96000));
    rig.audio.stop();

    EXPECT_EQ (rig.processor().stopRecording(), file);
    EXPECT_FALSE (rig.processor().recordingActive.load());
    // Count and rate stay readable after the stop: 96000 / 48000.0 gives 2.0 seconds.
    EXPECT_EQ (rig.processor().recordedSampleCount.load(), 96000);
    EXPECT_DOUBLE_EQ ((double) rig.processor().recordedSampleCount.load() / rig.processor().recordingSampleRate, 2.0);
    expectValidTake (file, 96000, 48000.0);

    const auto reader = openWav (file);
    ASSERT_NE (reader, nullptr);
    const auto recorded = readAll (*reader);
    const auto expected = rig.audio.acceptedFrames();
    ASSERT_EQ (expected.getNumSamples(), 96000);
    // Two silent buffers would match each other as well, so the comparison below means something
    // only if the take has sound in it.
    EXPECT_GT (expected.getMagnitude (0, 0, 96000), 0.01f) << "the note should sound in the take";

    // ASSERT ends the test at the first differing sample, where EXPECT could report up to 192000
    // failures.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 96000; ++i)
            ASSERT_NEAR (recorded.getSample (ch, i), expected.getSample (ch, i), sampleTolerance)
                << "channel " << ch << " frame " << i;
}

TEST_F (Recorder, FileCarriesBroadcastWaveAndInfoMetadata)
{
    Rig rig;
    rig.audio.countLimit = 0;
    const auto file = folder.getChildFile ("meta.wav");

    // Taken on both sides of the start because the clock may tick during the call. With 23:59:59
    // before and 00:00:00 after, either time and either date passes.
    const auto before = juce::Time::getCurrentTime();
    ASSERT_EQ (rig.processor().startRecording (file), juce::String());
    const auto after = juce::Time::getCurrentTime();
    ASSERT_TRUE (rig.acceptFrames (4800));
    rig.audio.stop();
    rig.processor().stopRecording();

    const auto reader = openWav (file);
    ASSERT_NE (reader, nullptr);
    const auto& metadata = reader->metadataValues;

    // Two of these texts contain the version number and must change with it. The fallback
    // "<missing>" used below tells an absent key from an empty one, which matters for the coding
    // history, expected to be present but empty.
    const std::pair<const char*, juce::String> table[] = {
        { "bwav description", "Topaz Wren performance" },
        { "bwav originator", "Corvid Lane" },
        { "bwav originator ref", "Topaz Wren 1.1.2" },
        { "bwav time reference", "0" },
        { "bwav coding history", "" },
        { "ISFT", "Topaz Wren 1.1.2 (Corvid Lane)" },
        { "ICMT", "Recorded with Topaz Wren by Corvid Lane" },
    };

    for (const auto& [key, value] : table)
        EXPECT_EQ (metadata.getValue (key, "<missing>"), value) << key;

    // The start's local date and time, to the second, from either side of the call.
    const auto matchesStart = [&] (const char* key, const char* format)
    {
        const auto text = metadata.getValue (key, "<missing>");
        return text == before.formatted (format) || text == after.formatted (format);
    };

    EXPECT_TRUE (matchesStart ("bwav origination date", "%Y-%m-%d")) << metadata.getValue ("bwav origination date", {});
    EXPECT_TRUE (matchesStart ("bwav origination time", "%H:%M:%S")) << metadata.getValue ("bwav origination time", {});
}

// A processor with one output channel still writes a stereo file, since expectValidTake requires
// two channels.
TEST_F (Recorder, MonoBusRecordsTwoEqualChannels)
{
    Rig rig (48000.0, 1);
    rig.audio.countLimit = 0;
    const auto file = folder.getChildFile ("mono.wav");

    ASSERT_EQ (rig.processor().startRecording (file), juce::String());
    ASSERT_TRUE (rig.acceptFrames (9600));
    rig.audio.stop();
    rig.processor().stopRecording();

    expectValidTake (file, 9600, 48000.0);
    const auto reader = openWav (file);
    ASSERT_NE (reader, nullptr);
    const auto recorded = readAll (*reader);
    const auto expected = rig.audio.acceptedFrames();

    for (int i = 0; i < 9600; ++i)
    {
        // Both channels come from the same mono sample, so they must be identical. The tolerance
        // applies just to the comparison with the rendered float signal.
        ASSERT_EQ (recorded.getSample (0, i), recorded.getSample (1, i)) << "frame " << i;
        ASSERT_NEAR (recorded.getSample (0, i), expected.getSample (0, i), sampleTolerance) << "frame " << i;
    }
}

TEST_F (Recorder, StartingDuringATakeCompletesTheFirstFile)
{
    Rig rig;
    rig.audio.countLimit = 0;
    const auto first = folder.getChildFile ("first.wav");
    const auto second = folder.getChildFile ("second.wav");

    ASSERT_EQ (rig.processor().startRecording (first), juce::String());
    ASSERT_TRUE (rig.acceptFrames (4800));

    // Closes the gate again before the second start. Left at 4800, the limit would let the new
    // take run past the 2400 frames expected of it.
    rig.audio.countLimit = 0;
    ASSERT_EQ (rig.processor().startRecording (second), juce::String());
    // Checked while the second take is open: the first file must be complete by the time
    // startRecording returns.
    expectValidTake (first, 4800, 48000.0);
    EXPECT_EQ (rig.processor().recordingFile, second);

    ASSERT_TRUE (rig.acceptFrames (2400));
    rig.audio.stop();
    EXPECT_EQ (rig.processor().stopRecording(), second);
    expectValidTake (second, 2400, 48000.0);
}

TEST_F (Recorder, RateChangeDetachesOnlyWhenTheEngineRateChanges)
{
    // Host rates outside 8000 to 768000 Hz run the engine, and so the file, at 44100 Hz.
    struct Case
    {
        double startRate, newRate;
        bool detaches;
        double fileRate;
    };

    // A take detaches when the engine's rate changes, not the host's. From 1.0e6 to 2.0e6 the
    // engine stays at 44100 and the take goes on; from 1.0e6 to 96000 it moves from 44100 to 96000
    // and the take detaches.
    const Case cases[] = {
        { 48000.0, 44100.0, true, 48000.0 },
        { 48000.0, 48000.0, false, 48000.0 },
        { 1.0e6, 2.0e6, false, 44100.0 },
        { 1.0e6, 44100.0, false, 44100.0 },
        { 1.0e6, 96000.0, true, 44100.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.startRate) + " -> " + juce::String (c.newRate));
        Rig rig (c.startRate);
        rig.audio.countLimit = 0;
        const auto file = folder.getNonexistentChildFile ("rate", ".wav");

        ASSERT_EQ (rig.processor().startRecording (file), juce::String());
        EXPECT_EQ (rig.processor().recordingSampleRate, c.fileRate);
        ASSERT_TRUE (rig.acceptFrames (4800));

        // A host stops its audio callback around a re-prepare.
        rig.audio.stop();
        rig.processor().setRateAndBufferSizeDetails (c.newRate, blockSize);
        rig.processor().prepareToPlay (c.newRate, blockSize);
        // Opens the gate fully. With the limit still at 4800 the count would stand still in every
        // case, and a detached take would look like a continuing one.
        rig.audio.countLimit = std::numeric_limits<juce::int64>::max();
        const auto rendered = rig.audio.blocksRendered.load();
        rig.audio.start();
        // More than 20 further blocks, over 9600 frames, give a take that is still attached ample
        // time to grow.
        ASSERT_TRUE (waitFor ([&] { return rig.audio.blocksRendered.load() > rendered + 20; }));
        rig.audio.stop();

        // A detached take stays active until stopRecording, which still returns its file. Just
        // recordingInterrupted tells the two outcomes apart.
        EXPECT_TRUE (rig.processor().recordingActive.load());
        EXPECT_EQ (rig.processor().recordingInterrupted.load(), c.detaches);
        const auto count = rig.processor().recordedSampleCount.load();

        if (c.detaches)
            EXPECT_EQ (count, 4800);
        else
            EXPECT_GT (count, 4800);

        EXPECT_EQ (rig.processor().stopRecording(), file);
        // The file keeps the engine rate of its start, also after a detach.
        expectValidTake (file, count, c.fileRate);
    }
}

TEST_F (Recorder, DestroyingTheProcessorDuringATakeLeavesAValidFile)
{
    Rig rig;
    const auto file = folder.getChildFile ("left-running.wav");

    ASSERT_EQ (rig.processor().startRecording (file), juce::String());
    ASSERT_TRUE (waitFor ([&] { return rig.processor().recordedSampleCount.load() >= 9600; }));
    // The audio thread renders through the processor, so it has to stop before reset() destroys
    // it. That also settles the count read next.
    rig.audio.stop();

    const auto count = rig.processor().recordedSampleCount.load();
    // There is no stopRecording here: the destructor alone must write out the pending frames and
    // complete the file, or its length falls short of count.
    rig.harness.processor.reset();
    expectValidTake (file, count, 48000.0);
}

TEST_F (Recorder, NeverTouchesAnExistingFile)
{
    Rig rig;
    const auto file = folder.getChildFile ("take.wav");
    ASSERT_TRUE (file.replaceWithText ("an earlier take"));
    const auto taken = std::vector<juce::File> { folder.getChildFile ("take(2).wav"), folder.getChildFile ("take(3).wav") };

    // Two takes to the same name, as two starts within one second would ask for.
    for (const auto& expected : taken)
    {
        // Both passes ask for the same name. The first finds take.wav and gets take(2).wav; the
        // second finds both and gets take(3).wav.
        ASSERT_EQ (rig.processor().startRecording (file), juce::String());
        EXPECT_EQ (rig.processor().recordingFile, expected);
        ASSERT_TRUE (waitFor ([&] { return rig.processor().recordedSampleCount.load() >= 2400; }));
        EXPECT_EQ (rig.processor().stopRecording(), expected);
    }

    rig.audio.stop();
    EXPECT_EQ (file.loadFileAsString(), "an earlier take");

    for (const auto& expected : taken)
        EXPECT_NE (openWav (expected), nullptr) << expected.getFullPathName();
}

TEST_F (Recorder, AudioThreadNeverWaitsForTheRecorder)
{
    Rig rig;
    ASSERT_EQ (rig.processor().startRecording (folder.getChildFile ("busy.wav")), juce::String());
    ASSERT_TRUE (waitFor ([&] { return rig.processor().recordedSampleCount.load() > 0; }));

    // While a start or stop holds the lock, blocks keep coming and are left out of the take.
    {
        // The test holds the lock itself, in place of a start or stop. An audio thread that waited
        // for it would stop counting blocks, and the wait for 50 more would time out.
        const juce::SpinLock::ScopedLockType hold (rig.processor().recorderLock);
        const auto count = rig.processor().recordedSampleCount.load();
        const auto rendered = rig.audio.blocksRendered.load();
        EXPECT_TRUE (waitFor ([&] { return rig.audio.blocksRendered.load() > rendered + 50; }, 5000));
        EXPECT_EQ (rig.processor().recordedSampleCount.load(), count);
    }

    // Once the lock is free the same take must go on growing, so skipped blocks leave a gap but
    // don't end it.
    const auto count = rig.processor().recordedSampleCount.load();
    EXPECT_TRUE (waitFor ([&] { return rig.processor().recordedSampleCount.load() > count; }));
    rig.audio.stop();
    rig.processor().stopRecording();
}
