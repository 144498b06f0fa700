/*
 * Calls openRecordingWriter with a writer factory that fails and with one that works, then
 * compares its result, the file name it settled on and the folder's contents. noWriter and
 * wavWriter are those two factories, and namesIn lists the folder after each case. One earlier
 * file stays in place throughout, and its text must come through unchanged.
 */
#include "engine/recorder/RecordingFile.h"

#include <gtest/gtest.h>

namespace
{
    std::unique_ptr<juce::AudioFormatWriter> noWriter (std::unique_ptr<juce::FileOutputStream>&)
    {
        return {};
    }

    std::unique_ptr<juce::AudioFormatWriter> wavWriter (std::unique_ptr<juce::FileOutputStream>& stream)
    {
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), 48000.0, 2, 24, {}, 0));

        // On success the writer owns the stream and deletes it, so the caller's pointer has to let
        // go or the stream would be deleted twice. On failure the caller keeps it.
        if (writer != nullptr)
            stream.release();

        return writer;
    }

    juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
            names.add (entry.getFile().getFileName());

        // Directory iteration has no set order. With case counted, '(' sorts before '.', which
        // puts busy(2).wav ahead of busy.wav as the cases list them.
        names.sort (false);
        return names;
    }
}

TEST (RecordingFile, ATakeWithoutWriterLeavesOnlyWhatWasThereBefore)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("takes", {});
    ASSERT_TRUE (folder.createDirectory());
    const auto earlier = folder.getChildFile ("busy.wav");
    ASSERT_TRUE (earlier.replaceWithText ("an earlier take"));

    const struct
    {
        const char* name;
        RecordingWriterMaker maker;
        RecordingFileResult result;
        const char* used;
        juce::StringArray filesAfter;
    } cases[] {
        { "free.wav", noWriter, RecordingFileResult::noWriter, "free.wav", { "busy.wav" } },
        { "busy.wav", noWriter, RecordingFileResult::noWriter, "busy(2).wav", { "busy.wav" } },
        { "busy.wav", wavWriter, RecordingFileResult::opened, "busy(2).wav", { "busy(2).wav", "busy.wav" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Passed in as the wanted name and read back as the name used: busy.wav is taken, so it
        // comes back as busy(2).wav.
        auto target = folder.getChildFile (c.name);
        std::unique_ptr<juce::AudioFormatWriter> writer;

        EXPECT_EQ (openRecordingWriter (target, c.maker, writer), c.result);
        EXPECT_EQ (target.getFileName(), c.used);
        EXPECT_EQ (writer != nullptr, c.result == RecordingFileResult::opened);
        // Closes the file before the folder is listed and the file deleted; some platforms refuse
        // to delete an open file.
        writer.reset();

        EXPECT_EQ (namesIn (folder), c.filesAfter);
        EXPECT_EQ (earlier.loadFileAsString(), "an earlier take");
        // Frees the name, so the next case again starts with busy.wav alone.
        folder.getChildFile ("busy(2).wav").deleteFile();
    }

    // busy.wav is a plain file, so nothing can be created beneath it, even with a working factory.
    auto underAFile = earlier.getChildFile ("take.wav");
    std::unique_ptr<juce::AudioFormatWriter> writer;
    EXPECT_EQ (openRecordingWriter (underAFile, wavWriter, writer), RecordingFileResult::cannotWrite);
    EXPECT_EQ (earlier.loadFileAsString(), "an earlier take");

    folder.deleteRecursively();
}
