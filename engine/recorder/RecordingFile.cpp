/*
 * Claims a fresh file name on disk, opens a stream on it and hands that to the caller's writer
 * maker. The file exists before the stream does, so a later failure closes the stream and then
 * deletes the file.
 */
#include "engine/recorder/RecordingFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    constexpr int streamBufferBytes = 32768;
    constexpr int createAttempts = 4;

    enum class CreateResult
    {
        created,
        exists,
        failed
    };

    CreateResult createExclusively (const juce::File& file)
    {
        // O_EXCL makes the check and the creation one step: a file that appears after the exists()
        // test gives EEXIST instead of being opened.
        const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);

        if (fd < 0)
            return errno == EEXIST ? CreateResult::exists : CreateResult::failed;

        ::close (fd);
        return CreateResult::created;
    }

    // A stream on a file this call created; target names the file.
    std::unique_ptr<juce::FileOutputStream> openNewFile (juce::File& target)
    {
        // A lost race retries: the next pass finds the name taken and picks another sibling. After
        // four losses the caller gets null.
        for (int attempt = 0; attempt < createAttempts; ++attempt)
        {
            if (target.exists())
                target = target.getNonexistentSibling();

            const auto created = createExclusively (target);

            if (created == CreateResult::exists)
                continue;

            if (created == CreateResult::failed)
                return {};

            auto stream = std::make_unique<juce::FileOutputStream> (target, (size_t) streamBufferBytes);

            // FileOutputStream opens an existing file at its end, so a non-zero position means the
            // file is no longer empty.
            if (stream->failedToOpen() || stream->getPosition() != 0)
            {
                stream.reset();
                target.deleteFile();
                return {};
            }

            return stream;
        }

        return {};
    }
}

RecordingFileResult openRecordingWriter (juce::File& target, const RecordingWriterMaker& makeWriter,
                                         std::unique_ptr<juce::AudioFormatWriter>& writer)
{
    auto stream = openNewFile (target);

    if (stream == nullptr)
        return RecordingFileResult::cannotWrite;

    writer = makeWriter (stream);

    if (writer == nullptr)
    {
        stream.reset();
        target.deleteFile();
        return RecordingFileResult::noWriter;
    }

    return RecordingFileResult::opened;
}
