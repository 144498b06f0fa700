/*
 * Moves a file into the home trash by claiming a name through an info record and then moving the
 * file under that name. moveToTrash drives the sequence: it prepares the folders, tries one name
 * after another, creates the record, and moves by rename or, across file systems, by a checked
 * copy. The record has to exist before the move, because its exclusive creation reserves the name
 * among programs that share the trash. MoveResult carries the outcome between steps: nameTaken
 * leads to the next name, failed ends the search. If the move does not succeed, the record is
 * unlinked again.
 */
#include "presets/FreedesktopTrash.h"

#include "presets/UserDataFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // Bounds the search for a free name; the last try carries the suffix 10000.
    constexpr int maxNameAttempts = 10000;

    // Keeps a collision apart from a real failure, since only a collision is worth another name.
    // From createTrashInfo, moved means that the record was written.
    enum class MoveResult
    {
        moved,
        nameTaken,
        failed
    };

    // Uses lstat so that a symbolic link counts as itself: a dangling link still occupies its
    // name.
    bool pathExists (const juce::File& file)
    {
        struct stat info;
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;
    }

    // Links are not followed, so a symbolic link, folder or device gives false and copyThenDelete
    // refuses it.
    bool isRegularFile (const juce::File& file)
    {
        struct stat info;
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
    }

    // Trash folders are private to the user; parents above the trash are made as usual.
    bool ensurePrivateFolder (const juce::File& folder)
    {
        if (folder.isDirectory())
            return true;

        const auto parent = folder.getParentDirectory();

        if (! parent.isDirectory() && ! parent.createDirectory())
            return false;

        // The second look accepts a folder that another process created after the first check, in
        // which case mkdir fails although the folder is there.
        return ::mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0 || folder.isDirectory();
    }

    // Loops because write may take fewer bytes than offered: if 4096 of 65536 are written, the
    // next pass offers the other 61440. An interrupted call is repeated. On false, part of the
    // data may already be in the file.
    bool writeAll (int fd, const char* data, size_t size)
    {
        while (size > 0)
        {
            const auto written = ::write (fd, data, size);

            if (written < 0 && errno == EINTR)
                continue;

            if (written <= 0)
                return false;

            data += written;
            size -= (size_t) written;
        }

        return true;
    }

    // Creates the record exclusively, so the name is ours before the file moves.
    MoveResult createTrashInfo (const juce::File& infoFile, const juce::File& original)
    {
        // O_EXCL makes checking and creating one step, so of two programs wanting the same name
        // one gets it and the other sees EEXIST.
        const auto fd = ::open (infoFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);

        if (fd < 0)
            return errno == EEXIST ? MoveResult::nameTaken : MoveResult::failed;

        const auto record = juce::String ("[Trash Info]\n")
                          + "Path=" + FreedesktopTrash::encodeTrashPath (original.getFullPathName()) + "\n"
                          + "DeletionDate=" + juce::Time::getCurrentTime().formatted ("%Y-%m-%dT%H:%M:%S") + "\n";
        const juce::MemoryBlock bytes (record.toRawUTF8(), record.getNumBytesAsUTF8());

        const auto ok = writeAll (fd, static_cast<const char*> (bytes.getData()), bytes.getSize())
                        && ::fsync (fd) == 0;

        // close stands first in the condition so that the descriptor is released even after a
        // failed write. Its own failure counts too, as late write errors can surface there.
        if (::close (fd) != 0 || ! ok)
        {
            ::unlink (infoFile.getFullPathName().toRawUTF8());
            return MoveResult::failed;
        }

        return MoveResult::moved;
    }

    bool copyFileContents (const juce::File& source, const juce::File& target)
    {
        const auto in = ::open (source.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);

        if (in < 0)
            return false;

        // An existing target is refused here and left alone; the unlink further down is reached
        // only for a file this call created.
        const auto out = ::open (target.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);

        if (out < 0)
        {
            ::close (in);
            return false;
        }

        char buffer[65536];
        bool ok = true;

        for (;;)
        {
            const auto got = ::read (in, buffer, sizeof (buffer));

            if (got < 0 && errno == EINTR)
                continue;

            // Zero bytes mean the end of the file and success; a negative count is a read error.
            if (got <= 0)
            {
                ok = got == 0;
                break;
            }

            if (! writeAll (out, buffer, (size_t) got))
            {
                ok = false;
                break;
            }
        }

        ok = ok && ::fsync (out) == 0;
        // With ok as the first operand, a failed write would skip close and leak the descriptor.
        ok = (::close (out) == 0) && ok;
        ::close (in);

        if (! ok)
            ::unlink (target.getFullPathName().toRawUTF8());

        return ok;
    }

    // Across file systems a rename cannot work: copy, check the copy, then remove the
    // original. Whatever fails leaves the original untouched.
    MoveResult copyThenDelete (const juce::File& source, const juce::File& target)
    {
        if (! isRegularFile (source) || ! copyFileContents (source, target))
            return MoveResult::failed;

        // If the original cannot be removed, for instance from a read-only folder, the copy is
        // taken back so that the file does not end up in both places.
        if (! target.hasIdenticalContentTo (source)
            || ::unlink (source.getFullPathName().toRawUTF8()) != 0)
        {
            ::unlink (target.getFullPathName().toRawUTF8());
            return MoveResult::failed;
        }

        return MoveResult::moved;
    }

    MoveResult moveWithoutReplacing (const juce::File& source, const juce::File& target)
    {
        const auto* from = source.getFullPathName().toRawUTF8();
        const auto* to = target.getFullPathName().toRawUTF8();

        // With RENAME_NOREPLACE the kernel refuses an existing target as part of the rename
        // itself, where a plain rename would silently replace it.
        if (::renameat2 (AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
            return MoveResult::moved;

        if (errno == EEXIST)
            return MoveResult::nameTaken;

        if (errno == EINVAL || errno == ENOSYS)
        {
            // The file system cannot refuse to replace; the name was checked just before.
            if (pathExists (target))
                return MoveResult::nameTaken;

            if (::rename (from, to) == 0)
                return MoveResult::moved;
        }

        // errno is from renameat2 or, after the fallback, from rename, so EXDEV from either leads
        // to the copy. A call added in between could overwrite it.
        return errno == EXDEV ? copyThenDelete (source, target) : MoveResult::failed;
    }

    // For "Lead.xml", attempt 1 gives "Lead.xml" and attempt 2 gives "Lead 2.xml", which keeps the
    // extension last.
    juce::String getTrashName (const juce::File& file, int attempt)
    {
        if (attempt == 1)
            return file.getFileName();

        return file.getFileNameWithoutExtension() + " " + juce::String (attempt) + file.getFileExtension();
    }
}

namespace FreedesktopTrash
{
    juce::File getHomeTrashFolder()
    {
        const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});

        if (dataHome.startsWithChar ('/'))
            return juce::File (dataHome).getChildFile ("Trash");

        return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
            .getChildFile (".local").getChildFile ("share").getChildFile ("Trash");
    }

    juce::File moveToTrash (const juce::File& file)
    {
        if (! file.getFullPathName().startsWithChar ('/') || ! pathExists (file))
            return {};

        const auto trash = getHomeTrashFolder();
        const auto filesFolder = trash.getChildFile ("files");
        const auto infoFolder = trash.getChildFile ("info");

        if (! ensurePrivateFolder (trash) || ! ensurePrivateFolder (filesFolder) || ! ensurePrivateFolder (infoFolder))
            return {};

        for (int attempt = 1; attempt <= maxNameAttempts; ++attempt)
        {
            const auto name = getTrashName (file, attempt);
            const auto trashed = getDirectChild (filesFolder, name);
            const auto infoFile = getDirectChild (infoFolder, name + ".trashinfo");

            if (trashed == juce::File() || infoFile == juce::File())
                return {};

            // A file can lie here without a record, so a free record name alone does not prove
            // that the name is free.
            if (pathExists (trashed))
                continue;

            const auto reserved = createTrashInfo (infoFile, file);

            if (reserved == MoveResult::nameTaken)
                continue;

            if (reserved == MoveResult::failed)
                return {};

            const auto moved = moveWithoutReplacing (file, trashed);

            if (moved == MoveResult::moved)
                return trashed;

            ::unlink (infoFile.getFullPathName().toRawUTF8());

            // After nameTaken the loop goes on with the next name; the record for the lost name is
            // already gone.
            if (moved == MoveResult::failed)
                return {};
        }

        return {};
    }

    // Works on UTF-8 bytes, not characters: a space becomes %20 and the two bytes C3 A9 become
    // %C3%A9. A line break in a name becomes %0A and so cannot split the record's Path line.
    juce::String encodeTrashPath (const juce::String& absolutePath)
    {
        static const char* const hexDigits = "0123456789ABCDEF";
        juce::String encoded;

        for (const auto* p = absolutePath.toRawUTF8(); *p != 0; ++p)
        {
            // Unsigned, so bytes from 0x80 up stay positive and the shift below gives an index
            // from 0 to 15.
            const auto byte = (unsigned char) *p;
            const auto isUnreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')
                                      || (byte >= '0' && byte <= '9') || std::strchr ("/-_.~!*'()", byte) != nullptr;

            if (isUnreserved)
                encoded << (char) byte;
            else
                encoded << '%' << hexDigits[byte >> 4] << hexDigits[byte & 0x0f];
        }

        return encoded;
    }
}
