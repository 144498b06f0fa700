/*
 * Checks which folder getUserDataFolder picks and creates, and which file a preset name maps to.
 * Each case builds a private home and temporary folder, arranges it, and only then asks for the
 * folder, since the answer depends on HOME, TMPDIR and what exists on disk at that moment. The
 * expected order is the documents folder, then application data, then the temporary folder.
 */
#include "PresetTestSupport.h"

#include <functional>

namespace
{
    // A result outside the test's folder is returned as its full path, so a failed comparison
    // shows where it really went.
    juce::String relativeTo (const juce::File& file, const juce::File& base)
    {
        return file.isAChildOf (base) ? file.getRelativePathFrom (base) : file.getFullPathName();
    }
}

TEST (UserDataFolder, ResolvesTheFirstUsableBaseFolder)
{
    // The first case has both a documents folder and .config, which proves that documents win.
    // Later cases take away or block one choice at a time, so the next one has to be used.
    const struct
    {
        const char* what;
        std::function<void (const ScopedUserFolders&)> prepare;
        const char* expected;   // relative to the test's own folder
    } cases[] {
        { "documents folder",
          [] (const ScopedUserFolders& f) { f.makeDocuments(); f.home.getChildFile (".config").createDirectory(); },
          "home/Documents/Corvid Lane/Topaz Wren/Presets" },
        { "XDG documents folder",
          [] (const ScopedUserFolders& f)
          {
              f.home.getChildFile ("Papers").createDirectory();
              // create also makes the missing .config folder, which the write on the next line
              // needs.
              f.home.getChildFile (".config/user-dirs.dirs").create();
              f.home.getChildFile (".config/user-dirs.dirs").replaceWithText ("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
          },
          "home/Papers/Corvid Lane/Topaz Wren/Presets" },
        { "no documents folder: application data",
          [] (const ScopedUserFolders& f) { f.home.getChildFile (".config").createDirectory(); },
          "home/.config/Corvid Lane/Topaz Wren/Presets" },
        { "XDG documents folder that does not exist",
          [] (const ScopedUserFolders& f)
          {
              f.home.getChildFile (".config/user-dirs.dirs").create();
              f.home.getChildFile (".config/user-dirs.dirs").replaceWithText ("XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\n");
          },
          "home/.config/Corvid Lane/Topaz Wren/Presets" },
        { "documents folder where the sub-folder cannot be made",
          [] (const ScopedUserFolders& f)
          {
              // A plain file with the sub-folder's name makes creating that folder fail, although
              // the documents folder itself is usable.
              f.makeDocuments().getChildFile ("Corvid Lane").replaceWithText ("in the way");
              f.home.getChildFile (".config").createDirectory();
          },
          "home/.config/Corvid Lane/Topaz Wren/Presets" },
        { "fresh account: the application data folder is created",
          [] (const ScopedUserFolders&) {},
          "home/.config/Corvid Lane/Topaz Wren/Presets" },
        { "application data folder cannot be made: temporary folder",
          [] (const ScopedUserFolders& f) { f.home.getChildFile (".config").replaceWithText ("in the way"); },
          "tmp/Corvid Lane/Topaz Wren/Presets" },
    };

    for (const auto& c : cases)
    {
        // Built anew in each round: the destructor restores the old HOME and TMPDIR before the
        // next case sets its own.
        const ScopedUserFolders folders;
        c.prepare (folders);
        const auto folder = getUserDataFolder ("Presets");
        EXPECT_EQ (relativeTo (folder, folders.base), c.expected) << c.what;
        EXPECT_TRUE (folder.isDirectory()) << c.what;
    }
}

TEST (UserDataFolder, LastResortIsReturnedUntested)
{
    const ScopedUserFolders folders;
    folders.home.getChildFile (".config").replaceWithText ("in the way");
    const auto missingTemp = folders.base.getChildFile ("no-temp");
    // Overrides the value set by the fixture object, whose destructor still restores the one it
    // saved at construction.
    setenv ("TMPDIR", missingTemp.getFullPathName().toRawUTF8(), 1);

    const auto folder = getUserDataFolder ("Recordings");
    // The last resort is one folder with a joined name directly under the temporary folder, and it
    // is not created.
    EXPECT_EQ (folder, missingTemp.getChildFile ("Topaz Wren Recordings"));
    EXPECT_FALSE (folder.exists());
}

TEST (UserDataFolder, RecordingsLiveBesidePresets)
{
    const ScopedUserFolders folders;
    folders.makeDocuments();
    EXPECT_EQ (getUserDataFolder ("Recordings"), folders.home.getChildFile ("Documents/Corvid Lane/Topaz Wren/Recordings"));
    EXPECT_TRUE (getUserDataFolder ("Recordings").isDirectory());
}

// Separators are dropped, not followed: "../../Pad" loses its two slashes and becomes "....Pad",
// which is an ordinary file name. "con" gets a suffix because Windows reserves that name.
TEST (UserDataFolder, PresetFilesAreDirectChildrenWhateverTheName)
{
    const ScopedUserFolders folders;
    folders.makeDocuments();
    const auto presets = getUserDataFolder ("Presets");

    const std::pair<const char*, const char*> cases[] {
        { "Rose Keys", "Rose Keys.twpreset" },
        { "Pad/1", "Pad1.twpreset" },
        { "~Pad", "~Pad.twpreset" },
        { "~/Pad", "~Pad.twpreset" },
        { "~", "~.twpreset" },
        { "~root", "~root.twpreset" },
        { "../../Pad", "....Pad.twpreset" },
        { "..Pad", "..Pad.twpreset" },
        { "con", "con preset.twpreset" },
    };

    for (const auto& [name, fileName] : cases)
    {
        const auto file = getUserPresetFile (name);
        EXPECT_EQ (file.getParentDirectory(), presets) << name;
        EXPECT_EQ (file.getFileName(), fileName) << name;
        // Compares the path as text too, because JUCE treats a path that begins with a tilde as
        // absolute and could resolve it elsewhere.
        EXPECT_EQ (file.getFullPathName(), presets.getFullPathName() + "/" + fileName) << name;
    }
}
