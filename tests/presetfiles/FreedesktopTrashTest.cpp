/*
 * Runs FreedesktopTrash on real files and then inspects the disk. A successful move puts the file
 * into the trash's files folder, writes a matching .trashinfo record into its info folder and
 * returns the new location; a failed one returns an empty juce::File and must leave the source
 * alone. Tests that touch the trash create a ScopedUserFolders first, because the expected paths
 * are built from its home and base folders.
 */
#include "PresetTestSupport.h"

#include "presets/FreedesktopTrash.h"

#include <regex>
#include <sys/stat.h>

namespace
{
    // Creates the parent folders first, since text cannot be written into a folder that does not
    // exist. Returning the file lets a call be nested inside moveToTrash.
    juce::File makeFile (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    // Climbs from files/x to the trash folder and down to info/x.trashinfo, keeping the extension:
    // Pad.twpreset has the record Pad.twpreset.trashinfo. Empty lines are dropped so that a final
    // line break does not change the count, and a missing record gives an empty list.
    juce::StringArray readRecord (const juce::File& trashed)
    {
        const auto info = trashed.getParentDirectory().getParentDirectory()
                              .getChildFile ("info").getChildFile (trashed.getFileName() + ".trashinfo");
        juce::StringArray lines;
        lines.addLines (info.loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

    // Compares device numbers. A path that cannot be examined also gives false, so false alone
    // does not prove that there are two file systems.
    bool sameFileSystem (const juce::File& a, const juce::File& b)
    {
        struct stat sa, sb;
        return ::stat (a.getFullPathName().toRawUTF8(), &sa) == 0
               && ::stat (b.getFullPathName().toRawUTF8(), &sb) == 0
               && sa.st_dev == sb.st_dev;
    }
}

TEST (FreedesktopTrash, MovesTheFileAndWritesItsRecord)
{
    const ScopedUserFolders folders;
    // The space and the percent sign matter: the name on disk keeps them, but the record has to
    // escape them.
    const auto file = makeFile (folders.base.getChildFile ("My Pads/Soft 50%.twpreset"), "sound");

    const auto trashed = FreedesktopTrash::moveToTrash (file);

    const auto trash = folders.home.getChildFile (".local/share/Trash");
    EXPECT_EQ (FreedesktopTrash::getHomeTrashFolder(), trash);
    EXPECT_EQ (trashed, trash.getChildFile ("files/Soft 50%.twpreset"));
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (trashed.loadFileAsString(), "sound");

    const auto record = readRecord (trashed);
    ASSERT_EQ (record.size(), 3);
    EXPECT_EQ (record[0], "[Trash Info]");
    EXPECT_EQ (record[1], "Path=" + FreedesktopTrash::encodeTrashPath (file.getFullPathName()));
    // A literal expectation, independent of encodeTrashPath, which the check above relies on.
    EXPECT_TRUE (record[1].endsWith ("/My%20Pads/Soft%2050%25.twpreset")) << record[1];
    EXPECT_TRUE (std::regex_match (record[2].toStdString(), std::regex (R"(DeletionDate=\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})")))
        << record[2];

    struct stat info;
    ASSERT_EQ (::stat (trash.getFullPathName().toRawUTF8(), &info), 0);
    // The mask keeps the nine permission bits; 0700 gives access to the owner alone.
    EXPECT_EQ (info.st_mode & 0777, 0700u);
}

TEST (FreedesktopTrash, NamesStayUniqueInBothFolders)
{
    const ScopedUserFolders folders;
    const auto trash = FreedesktopTrash::getHomeTrashFolder();
    // A record without a file still occupies its name. With Pad taken by the first move and Pad 2
    // by this record, the second move has to arrive at Pad 3.
    makeFile (trash.getChildFile ("info/Pad 2.twpreset.trashinfo"), "someone else's record");

    const auto first = FreedesktopTrash::moveToTrash (makeFile (folders.base.getChildFile ("a/Pad.twpreset"), "one"));
    const auto second = FreedesktopTrash::moveToTrash (makeFile (folders.base.getChildFile ("b/Pad.twpreset"), "two"));

    EXPECT_EQ (first.getFileName(), "Pad.twpreset");
    EXPECT_EQ (second.getFileName(), "Pad 3.twpreset");
    EXPECT_EQ (first.loadFileAsString(), "one");
    EXPECT_EQ (second.loadFileAsString(), "two");
    // The number belongs to the trash only; the record keeps the original name and folder, which a
    // restore needs.
    EXPECT_TRUE (readRecord (second)[1].endsWith ("/b/Pad.twpreset"));
    EXPECT_EQ (trash.getChildFile ("info/Pad 2.twpreset.trashinfo").loadFileAsString(), "someone else's record");
}

TEST (FreedesktopTrash, FollowsAnAbsoluteDataHomeOnly)
{
    const ScopedUserFolders folders;
    const auto dataHome = folders.base.getChildFile ("data");

    setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (FreedesktopTrash::getHomeTrashFolder(), dataHome.getChildFile ("Trash"));
    const auto trashed = FreedesktopTrash::moveToTrash (makeFile (folders.base.getChildFile ("x.twpreset"), "x"));
    EXPECT_EQ (trashed, dataHome.getChildFile ("Trash/files/x.twpreset"));

    // The XDG rules allow only absolute paths here, so a relative one is ignored and the default
    // under the home folder applies again.
    setenv ("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ (FreedesktopTrash::getHomeTrashFolder(), folders.home.getChildFile (".local/share/Trash"));
    // The environment is shared by the whole process, so a value left behind could redirect the
    // trash in later tests.
    unsetenv ("XDG_DATA_HOME");
}

TEST (FreedesktopTrash, LeavesTheFileWhenTheTrashCannotTakeIt)
{
    const ScopedUserFolders folders;
    const auto file = makeFile (folders.base.getChildFile ("keep.twpreset"), "keep me");
    // A plain file at this path prevents the files and info folders from being created below it.
    makeFile (FreedesktopTrash::getHomeTrashFolder(), "a file where the trash should be");

    EXPECT_EQ (FreedesktopTrash::moveToTrash (file), juce::File());
    EXPECT_EQ (file.loadFileAsString(), "keep me");
    EXPECT_EQ (FreedesktopTrash::moveToTrash (folders.base.getChildFile ("missing.twpreset")), juce::File());
}

TEST (FreedesktopTrash, RemovesTheRecordWhenTheMoveFails)
{
    const ScopedUserFolders folders;
    const auto trash = FreedesktopTrash::getHomeTrashFolder();
    // Both folders exist beforehand, so the attempt cannot fail merely because they are absent.
    trash.getChildFile ("files").createDirectory();
    trash.getChildFile ("info").createDirectory();

    // A folder inside the trash's own files folder cannot move into itself.
    const auto inside = trash.getChildFile ("files/inner");
    inside.createDirectory();

    EXPECT_EQ (FreedesktopTrash::moveToTrash (trash.getChildFile ("files")), juce::File());
    EXPECT_TRUE (inside.isDirectory());
    // A record left behind would list an item that never reached the trash.
    EXPECT_EQ (trash.getChildFile ("info").getNumberOfChildFiles (juce::File::findFiles), 0);
}

TEST (FreedesktopTrash, CopiesAcrossFileSystemsWithoutLosingTheFile)
{
    const ScopedUserFolders folders;
    // On Linux this is normally a file system held in memory. A rename cannot cross to another
    // device, so the content has to be copied before the source is removed.
    const juce::File shm ("/dev/shm");

    // On a shared device a simple rename would succeed and the copying would go untested.
    if (! shm.isDirectory() || sameFileSystem (shm, folders.home))
        GTEST_SKIP() << "no second file system to move from";

    const auto source = shm.getNonexistentChildFile ("topaz-trash-test", ".twpreset");
    ASSERT_TRUE (source.replaceWithText ("across"));

    const auto trashed = FreedesktopTrash::moveToTrash (source);
    EXPECT_FALSE (source.exists());
    EXPECT_EQ (trashed.loadFileAsString(), "across");
    // Removes the source if the move left it there. The checks above use EXPECT, so this line is
    // reached even when they fail.
    source.deleteFile();
}

TEST (FreedesktopTrash, PathEncoding)
{
    // Escapes are made for each UTF-8 byte with capital hex digits, so the two bytes c3 bc become
    // %C3%BC. Slashes stay, as do the marks in the third row. That row needs CharPointer_UTF8
    // because a juce::String built from a plain char pointer expects ASCII.
    const std::pair<juce::String, juce::String> cases[] {
        { "/home/ann/Pad.twpreset", "/home/ann/Pad.twpreset" },
        { "/a b/c%d", "/a%20b/c%25d" },
        { juce::String (juce::CharPointer_UTF8 ("/d\xc3\xbc/~x_(1)-!*'.t")), "/d%C3%BC/~x_(1)-!*'.t" },
        { "/q?#&=+:", "/q%3F%23%26%3D%2B%3A" },
    };

    for (const auto& [path, expected] : cases)
        EXPECT_EQ (FreedesktopTrash::encodeTrashPath (path), expected) << path;
}
