/*
 * Drives the panel's record toggle in a standalone processor and checks the processor's recording
 * state, the scope's message and the error card after it. A take needs audio that is already
 * running, so most tests call startAudio, toggle, wait for recorded frames and toggle again to
 * stop. RecordingFixture holds the audio thread and turns scope and card into plain strings for
 * comparison. writeWav makes the short or whole files that the recordingHoldsAllFrames check is
 * tried on.
 */
#include "editor/overlays/MessageDialog.h"
#include "editor/panel/RecordingFiles.h"
#include "recorder/AudioThread.h"
#include "support/PanelFixture.h"

using namespace EditorTest;

namespace
{
    struct RecordingFixture : PanelFixture
    {
        // The wrapper type decides whether toggling records: ThePluginNeverRecords uses the plain
        // PanelFixture, and the same call leaves everything idle there.
        RecordingFixture() : PanelFixture (juce::AudioProcessor::wrapperType_Standalone)
        {
            // waitForFrames pumps messages, so a running timer could call back into the panel
            // between a toggle and the checks. Stopped, it cannot change what they read.
            panel->stopTimer();
        }

        ~RecordingFixture() override
        {
            // The thread exists only if the test called startAudio. This body runs before members
            // and base are destroyed, so rendering ends while processor() can still be reached.
            if (audio != nullptr)
            {
                processor().stopRecording();
                audio->stop();
            }
        }

        void startAudio()
        {
            audio = std::make_unique<AudioThread> (processor(), 2, 128);
            audio->start();
            // Waits for a third rendered block, because a toggle before any audio has arrived ends
            // in the error card instead of a take.
            ASSERT_TRUE (TestSupport::pumpUntil ([this] { return audio->blocksRendered.load() > 2; }, 5000));
        }

        bool waitForFrames (juce::int64 frames)
        {
            return TestSupport::pumpUntil ([this, frames] { return processor().recordedSampleCount.load() >= frames; }, 10000);
        }

        // With title and text both empty this gives " | ", which the tests use to mean that the
        // scope shows no message.
        juce::String scopeMessage() const { return panel->scope.messageTitle + " | " + panel->scope.messageText; }

        juce::String cardText() const
        {
            auto* card = dynamic_cast<MessageDialog*> (panel->activeOverlay.get());
            return card == nullptr ? juce::String ("<none>") : card->title + " | " + card->text;
        }

        std::unique_ptr<AudioThread> audio;
    };

    // Writes silent stereo at 24 bits, which is 2 x 3 = 6 bytes a frame. The file is finished when
    // the writer is destroyed on return, so callers can read or cut it at once.
    void writeWav (const juce::File& file, int frames)
    {
        std::unique_ptr<juce::FileOutputStream> stream (file.createOutputStream());
        ASSERT_NE (stream, nullptr);
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), 48000.0, 2, 24, {}, 0));
        ASSERT_NE (writer, nullptr);
        // The writer owns the stream once it has been created. Releasing only after the check
        // leaves the stream with its unique_ptr if no writer was made.
        stream.release();

        juce::AudioBuffer<float> silence (2, frames);
        silence.clear();
        writer->writeFromAudioSampleBuffer (silence, 0, frames);
    }
}

TEST (RecordingControl, FileNamesFromTheStartTime)
{
    // juce::Time counts months from 0, so month 2 is written as 03 and month 11 as 12.
    EXPECT_EQ (makeRecordingFileName (juce::Time (2026, 2, 7, 21, 5, 9)), "Topaz Wren 2026-03-07 21-05-09.wav");
    EXPECT_EQ (makeRecordingFileName (juce::Time (2031, 11, 31, 0, 0, 0)), "Topaz Wren 2031-12-31 00-00-00.wav");
}

TEST (RecordingControl, StartThenStopNameTheFileOnTheScope)
{
    RecordingFixture f;
    f.startAudio();

    f.panel->toggleRecording();
    ASSERT_TRUE (f.processor().recordingActive.load()) << f.cardText();
    const auto file = f.processor().recordingFile;
    EXPECT_EQ (file.getParentDirectory(), getUserDataFolder ("Recordings"));
    // The 2 is the first digit of the year, which lets the check hold without knowing the time of
    // the run.
    EXPECT_TRUE (file.getFileName().startsWith ("Topaz Wren 2")) << file.getFileName();
    EXPECT_EQ (f.scopeMessage(), "Recording | to " + file.getFileName());

    ASSERT_TRUE (f.waitForFrames (4800));
    f.panel->toggleRecording();
    EXPECT_FALSE (f.processor().recordingActive.load());
    EXPECT_EQ (f.scopeMessage(), "Recording Saved | " + file.getFileName());
    EXPECT_EQ (f.cardText(), "<none>");
    // The count is read after the stop, so the file is measured against the final number of frames
    // and not the 4800 waited for.
    EXPECT_TRUE (recordingHoldsAllFrames (file, f.processor().recordedSampleCount.load()));
}

TEST (RecordingControl, ATakeInAnOccupiedSecondNamesItsOwnFile)
{
    RecordingFixture f;
    f.startAudio();
    const auto folder = getUserDataFolder ("Recordings");
    // The clock may move on between this reading and the toggle. With three seconds occupied, the
    // take still meets a name in use.
    const auto now = juce::Time::getCurrentTime();

    // Earlier takes for this second and the next two.
    for (int second = 0; second < 3; ++second)
        folder.getChildFile (makeRecordingFileName (now + juce::RelativeTime::seconds (second))).replaceWithText ("earlier");

    f.panel->toggleRecording();
    const auto file = f.processor().recordingFile;
    EXPECT_TRUE (file.getFileNameWithoutExtension().endsWith ("(2)")) << file.getFileName();
    EXPECT_EQ (f.scopeMessage(), "Recording | to " + file.getFileName());

    ASSERT_TRUE (f.waitForFrames (480));
    f.panel->toggleRecording();
    EXPECT_EQ (f.scopeMessage(), "Recording Saved | " + file.getFileName());
}

TEST (RecordingControl, RecorderErrorsShowACardAndNothingRuns)
{
    RecordingFixture f;
    f.panel->toggleRecording();   // prepared, but no audio block arrived yet

    EXPECT_EQ (f.cardText(), "RECORD | Audio is not running yet - check Settings > Audio.");
    EXPECT_FALSE (f.processor().recordingActive.load());
    EXPECT_EQ (f.scopeMessage(), " | ");
}

TEST (RecordingControl, ALostOrShortFileIsReportedInsteadOfSaved)
{
    // The test deletes the file before it calls damage, so the first case has nothing left to do.
    // The second puts 480 frames where at least 4800 were recorded.
    const struct
    {
        const char* what;
        std::function<void (const juce::File&)> damage;
        juce::String reason;
    } cases[] {
        { "the file was deleted during the take", [] (const juce::File&) {},
          "The recording's file could not be found:" },
        { "a shorter file took its place", [] (const juce::File& file) { writeWav (file, 480); },
          "The disk did not take the whole recording; the file holds only part of it:" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RecordingFixture f;
        f.startAudio();

        f.panel->toggleRecording();
        const auto file = f.processor().recordingFile;
        ASSERT_TRUE (f.waitForFrames (4800));

        // The recorder keeps writing to the file it opened, now gone from the folder.
        ASSERT_TRUE (file.deleteFile());
        // The deletion has to come first: writeWav then creates a new file under the old name and
        // leaves the one the recorder holds open alone.
        c.damage (file);

        // Clears the message from the start of the take, so an empty scope after the stop shows
        // that no "Recording Saved" was put there.
        f.panel->scope.showMessage ({}, {});
        f.panel->toggleRecording();
        EXPECT_EQ (f.cardText(), "RECORD | " + c.reason + "\n\n" + file.getFullPathName());
        EXPECT_EQ (f.scopeMessage(), " | ");
    }
}

TEST (RecordingControl, ThePluginNeverRecords)
{
    PanelFixture f;
    f.panel->toggleRecording();

    EXPECT_FALSE (f.processor().recordingActive.load());
    EXPECT_EQ (f.panel->activeOverlay, nullptr);
    EXPECT_EQ (f.panel->scope.messageTitle, juce::String());
    EXPECT_FALSE (getUserDataFolder ("Recordings").getNumberOfChildFiles (juce::File::findFiles) > 0);
}

TEST (RecordingFiles, ATakeIsCompleteOnlyWhenHeaderAndSizeHoldEveryFrame)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("wav", {});
    folder.createDirectory();

    const auto whole = folder.getChildFile ("whole.wav");
    writeWav (whole, 4800);

    const auto cut = folder.getChildFile ("cut.wav");
    writeWav (cut, 4800);
    {
        // The header still claims 4800 frames; the disk holds half of them.
        juce::MemoryBlock bytes;
        cut.loadFileAsData (bytes);
        // Takes 2400 x 6 = 14400 bytes off the end. The header sits at the front and stays as it
        // was.
        bytes.setSize (bytes.getSize() - 2400 * 6);
        cut.replaceWithData (bytes.getData(), bytes.getSize());
    }

    const auto text = folder.getChildFile ("text.wav");
    text.replaceWithText ("not a wav file");

    // More frames than asked for still count as complete, so the cut file with 2400 frames passes
    // for 2000. A file that is no WAV, or is missing, fails even for 0 frames.
    const struct
    {
        juce::File file;
        juce::int64 frames;
        bool complete;
    } cases[] {
        { whole, 4800, true },
        { whole, 4801, false },
        { whole, 0, true },
        { cut, 4800, false },
        { cut, 2000, true },
        { text, 0, false },
        { folder.getChildFile ("missing.wav"), 0, false },
        { juce::File(), 0, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (recordingHoldsAllFrames (c.file, c.frames), c.complete) << c.file.getFileName() << " " << c.frames;

    folder.deleteRecursively();
}
