/*
 * Exercises the preset store's file operations against real folders: save, load, import, export,
 * delete and listing. An operation returns an empty string on success and a message otherwise, so
 * the tests compare the exact text and then look at the disk, the current record, the parameter
 * values, the undo history and the list. Refused operations are checked for leaving that state as
 * it was. The fixture gives each test its own home, so the preset folder starts without presets.
 */
#include "support/PresetRecordExpect.h"
#include "PresetTestSupport.h"

#include "presets/FreedesktopTrash.h"

namespace
{
    // Raw bytes are compared instead of parsed XML, so a copy that was merely written out again
    // with the same content would not pass. A file that is not there leaves the block empty.
    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    // Joins the names in list order, so one comparison checks both the content and the sorting.
    juce::String listedNames (const PresetStore& store)
    {
        juce::StringArray names;

        for (const auto& entry : store.userPresets)
            names.add (entry.name);

        return names.joinIntoString ("|");
    }

    // Returns the first match, as several entries may share a name. The pointer leads into the
    // store's own list, so use it before anything changes that list.
    const PresetEntry* findListed (const PresetStore& store, const juce::String& name)
    {
        for (const auto& entry : store.userPresets)
            if (entry.name == name)
                return &entry;

        return nullptr;
    }

    // Joins the path as text, because getChildFile would take a name beginning with a tilde for an
    // absolute path. The tests use it to show that no such file landed in the working directory.
    juce::File cwdChild (const juce::String& name)
    {
        return juce::File::createFileWithoutCheckingPath (
            juce::File::getCurrentWorkingDirectory().getFullPathName() + "/" + name);
    }

}

//==============================================================================
TEST_F (PresetFilesTest, SaveWritesTheCleanedNameAndRecordsIt)
{
    setPlain ("cutoff", 2222.0f);
    // Saving does not change the sound, so it must not add an undo step; the depth is compared
    // again after the save.
    const auto undoDepth = store().undoHistory.size();
    juce::File written;

    ASSERT_EQ (store().saveUserPreset ("Pad/1", "Pads", "Ann", false, written), "");

    // The slash is removed, not treated as a folder: "Pad/1" becomes "Pad1" in the file name, the
    // record and the document.
    const auto file = presetFolder().getChildFile ("Pad1.twpreset");
    EXPECT_EQ (written, file);
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (presetFolder(), folders.home.getChildFile ("Documents/Corvid Lane/Topaz Wren/Presets"));

    const auto record = store().getCurrentPreset();
    EXPECT_EQ (record.name, "Pad1");
    EXPECT_EQ (record.category, "Pads");
    EXPECT_EQ (record.author, "Ann");
    EXPECT_EQ (record.file, file.getFullPathName());
    // A saved preset is no longer tied to a factory entry, which -1 expresses.
    EXPECT_EQ (record.factoryIndex, -1);
    EXPECT_FALSE (record.isRandom);
    EXPECT_FALSE (store().isModified());
    EXPECT_EQ (store().undoHistory.size(), undoDepth);
    ASSERT_NE (findListed (store(), "Pad1"), nullptr);

    const auto root = readPresetXmlFile (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("name"), "Pad1");
    // The document holds the plain value, 2222, not the normalised one from 0 to 1.
    EXPECT_NEAR (root->getChildByAttribute ("id", "cutoff")->getDoubleAttribute ("value"), 2222.0, 0.01);
    // A finished save leaves no temporary file behind in the preset folder.
    EXPECT_TRUE (presetFolder().findChildFiles (juce::File::findFiles, false, "*.tmp").isEmpty());
}

TEST_F (PresetFilesTest, SaveRefusesNamesThatCleanToNothing)
{
    // Spaces, dots, path characters and control characters are each stripped, so nothing is left
    // to name a file with.
    for (const auto* name : { "", "   ", "...", " . . ", "/:*?", "\t\r\n" })
    {
        juce::File written;
        EXPECT_EQ (store().saveUserPreset (name, "User", "", false, written), "Please enter a preset name.") << name;
        EXPECT_EQ (written, juce::File());
    }

    // Asking for the folder creates it, so a count of zero means that it exists and no refused
    // save put anything in it.
    EXPECT_EQ (presetFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// "exists" is a signal for the caller to ask the user, not a message to show. Calling again with
// the fourth argument true then replaces the file.
TEST_F (PresetFilesTest, SaveAsksBeforeReplacing)
{
    juce::File written;
    setPlain ("cutoff", 1000.0f);
    ASSERT_EQ (store().saveUserPreset ("Keys", "Keys", "", false, written), "");
    const auto before = bytesOf (written);

    setPlain ("cutoff", 3000.0f);
    // A separate variable shows that a refused save reports no file, while the path of the first
    // save stays available for comparing.
    juce::File notWritten;
    EXPECT_EQ (store().saveUserPreset ("Keys", "Keys", "", false, notWritten), "exists");
    EXPECT_EQ (notWritten, juce::File());
    EXPECT_EQ (bytesOf (written), before);
    // The parameter is at 3000 while the file still holds 1000, so the refused save must not mark
    // the sound as saved.
    EXPECT_TRUE (store().isModified());

    ASSERT_EQ (store().saveUserPreset ("Keys", "Keys", "", true, notWritten), "");
    EXPECT_EQ (notWritten, written);
    EXPECT_NEAR (readPresetXmlFile (written)->getChildByAttribute ("id", "cutoff")->getDoubleAttribute ("value"), 3000.0, 0.01);
    // Replacing keeps to the same file; it does not add a numbered copy as an import would.
    EXPECT_EQ (presetFolder().getNumberOfChildFiles (juce::File::findFiles), 1);
}

// The author has 100 characters. The file receives the first 64, while the record in memory keeps
// all 100.
TEST_F (PresetFilesTest, SaveCutsTheAuthorInTheFileOnly)
{
    const auto author = juce::String::repeatedString ("0123456789", 10);
    juce::File written;
    ASSERT_EQ (store().saveUserPreset ("Long Author", "Bass", author, false, written), "");

    EXPECT_EQ (readPresetXmlFile (written)->getStringAttribute ("author"), author.substring (0, 64));
    EXPECT_EQ (store().getCurrentPreset().author, author);
    EXPECT_EQ (store().getCurrentPreset().category, "Bass");
}

TEST_F (PresetFilesTest, SaveIntoAnUnwritableTargetSaysSoAndChangesNothing)
{
    // A folder that holds something cannot be replaced by a file.
    const auto blocker = presetFolder().getChildFile ("Blocked.twpreset");
    // create also makes the parent, so "Blocked.twpreset" becomes a folder with a file in it.
    ASSERT_TRUE (blocker.getChildFile ("inside").create());
    const auto recordBefore = store().getCurrentPreset();
    juce::File written;

    EXPECT_EQ (store().saveUserPreset ("Blocked", "User", "", false, written),
               "Could not write to " + presetFolder().getFullPathName() + ". Check the folder is not read-only.");
    EXPECT_EQ (written, juce::File());
    // The record may change only once the file has been written, otherwise the sound would claim a
    // preset that does not exist.
    expectSameRecord (store().getCurrentPreset(), recordBefore);
    EXPECT_TRUE (blocker.isDirectory());
    EXPECT_TRUE (blocker.getChildFile ("inside").existsAsFile());
    // Only files are searched for here, so the blocking folder itself does not count.
    EXPECT_TRUE (presetFolder().findChildFiles (juce::File::findFiles, false).isEmpty()) << "no temporary file left";
}

// JUCE reads a leading tilde as a home folder reference, so a preset name like "~Pad" must be
// joined to the folder as text. The test follows such a name through save, load, delete and
// import.
TEST_F (PresetFilesTest, NamesBeginningWithTildeStayInThePresetFolder)
{
    juce::File written;
    ASSERT_EQ (store().saveUserPreset ("~Pad", "Pads", "", false, written), "");
    EXPECT_EQ (written, juce::File (presetFolder().getFullPathName() + "/~Pad.twpreset"));
    EXPECT_EQ (written.getParentDirectory(), presetFolder());
    EXPECT_TRUE (written.existsAsFile());
    EXPECT_FALSE (cwdChild ("~Pad.twpreset").exists());
    EXPECT_NE (findListed (store(), "~Pad"), nullptr);

    // Loading must accept the same path and record it, because the delete that follows finds its
    // file through the record.
    ASSERT_EQ (store().loadPresetFile (written), "");
    EXPECT_EQ (store().getCurrentPreset().file, written.getFullPathName());
    EXPECT_EQ (store().deleteCurrentUserPreset(), "");
    EXPECT_FALSE (written.exists());

    int imported = 0;
    // The import takes its name from the document, so the tilde comes from "~Lead" and not from
    // the source's file name.
    const auto source = writeText (outsideFile ("tilde.twpreset"), presetText ("name=\"~Lead\"", paramText ("cutoff", "900")));
    EXPECT_EQ (store().importPresetFiles ({ source }, imported), "");
    EXPECT_EQ (imported, 1);
    EXPECT_TRUE (juce::File (presetFolder().getFullPathName() + "/~Lead.twpreset").existsAsFile());
    EXPECT_FALSE (cwdChild ("~Lead.twpreset").exists());
}

//==============================================================================
TEST_F (PresetFilesTest, LoadFromOutsideTheFolderSetsTheSoundButNoFile)
{
    // Moves a parameter that the document does not mention, so that its reset to the default can
    // be seen.
    setPlain ("drift", 0.9f);
    const auto undoDepth = store().undoHistory.size();
    const auto file = writeText (outsideFile ("Warm.twpreset"),
                                 presetText ("name=\"Warm Pad\" category=\"Pads\" author=\"Ann\"", paramText ("cutoff", "1500")));

    ASSERT_EQ (store().loadPresetFile (file), "");

    const auto record = store().getCurrentPreset();
    EXPECT_EQ (record.name, "Warm Pad");
    EXPECT_EQ (record.category, "Pads");
    EXPECT_EQ (record.author, "Ann");
    // An empty file field means that the sound belongs to no user preset. The delete below relies
    // on it to leave the outside file alone.
    EXPECT_EQ (record.file, "");
    EXPECT_EQ (record.factoryIndex, -1);
    EXPECT_FLOAT_EQ (getPlain ("cutoff"), 1500.0f);
    EXPECT_FLOAT_EQ (parameter ("drift").getValue(), parameter ("drift").getDefaultValue()) << "unnamed parameters reset";
    EXPECT_FALSE (store().isModified());
    // The whole load is one undo step, however many parameters it changes.
    EXPECT_EQ (store().undoHistory.size(), undoDepth + 1);

    EXPECT_EQ (store().deleteCurrentUserPreset(), "The current sound is not a saved user preset.");
    EXPECT_TRUE (file.existsAsFile());
}

// Any depth inside the preset folder counts as a user preset for loading and deleting, although
// the listing does not look into sub-folders.
TEST_F (PresetFilesTest, LoadFromAnyDepthOfTheFolderRecordsTheFile)
{
    const auto file = writeText (presetFolder().getChildFile ("Deep/Deeper/Bell.twpreset"),
                                 presetText ("name=\"Bell\" category=\"Bells\"", paramText ("cutoff", "5000")));

    ASSERT_EQ (store().loadPresetFile (file), "");
    EXPECT_EQ (store().getCurrentPreset().file, file.getFullPathName());

    EXPECT_EQ (store().deleteCurrentUserPreset(), "");
    EXPECT_FALSE (file.exists());
}

// A state document has no name, and a name of ".." cleans to nothing; in both cases the file name
// without its extension is used. It is cleaned as well, so "Session: Pad" loses its colon. A
// missing category becomes "User".
TEST_F (PresetFilesTest, LoadNamesTheSoundAfterTheFileWhenTheDocumentDoesNot)
{
    const struct
    {
        const char* fileName;
        juce::String document;
        const char* name;
        const char* category;
    } cases[] {
        { "Session: Pad.xml", "<TopazWren><PARAM id=\"cutoff\" value=\"700\"/></TopazWren>", "Session Pad", "User" },
        { "Nameless.twpreset", presetText ("category=\"Keys\"", paramText ("cutoff", "700")), "Nameless", "Keys" },
        { "Empty Name.twpreset", presetText ("name=\"..\"", paramText ("cutoff", "700")), "Empty Name", "User" },
    };

    for (const auto& c : cases)
    {
        ASSERT_EQ (store().loadPresetFile (writeText (outsideFile (c.fileName), c.document)), "") << c.fileName;
        EXPECT_EQ (store().getCurrentPreset().name, c.name);
        EXPECT_EQ (store().getCurrentPreset().category, c.category);
        EXPECT_FLOAT_EQ (getPlain ("cutoff"), 700.0f);
    }
}

// Values are applied in document order, so 6000 replaces 300 and the repeated id is not an error.
TEST_F (PresetFilesTest, TwoValuesForOneParameterLeaveTheSecond)
{
    const auto file = writeText (outsideFile ("twice.twpreset"),
                                 presetText ("", paramText ("cutoff", "300") + paramText ("cutoff", "6000")));
    ASSERT_EQ (store().loadPresetFile (file), "");
    EXPECT_FLOAT_EQ (getPlain ("cutoff"), 6000.0f);
}

// Each refusal has its own message, and none may touch the values, the record or the undo history.
// A load therefore has to finish its checks before it applies anything.
TEST_F (PresetFilesTest, LoadRefusesBadFilesAndChangesNothing)
{
    // This block is all zero bytes and would not parse either, so the message about its size shows
    // that the size is checked before the content.
    const juce::MemoryBlock large (600 * 1024, true);
    // An array and not a pointer, so sizeof counts past the zero byte in the middle. Taking one
    // off leaves out only the terminator.
    const char nulBytes[] = "<TopazWrenPreset>\0</TopazWrenPreset>";
    const struct
    {
        const char* what;
        juce::File file;
        const char* error;
    } cases[] {
        { "no path", juce::File(), "The preset file could not be found." },
        { "missing", outsideFile ("missing.twpreset"), "The preset file could not be found." },
        { "folder", folders.base, "The preset file could not be found." },
        { "600 KiB", writeBytes (outsideFile ("large.twpreset"), large.getData(), large.getSize()),
          "That file is too large to be a preset." },
        { "empty", writeBytes (outsideFile ("empty.twpreset"), "", 0), "The preset file is damaged or unreadable." },
        { "zero byte", writeBytes (outsideFile ("nul.twpreset"), nulBytes, sizeof (nulBytes) - 1),
          "The preset file is damaged or unreadable." },
        { "not XML", writeText (outsideFile ("notes.txt"), "just some notes"), "The preset file is damaged or unreadable." },
        { "other document", writeText (outsideFile ("other.xml"), "<Song><Param id=\"cutoff\" value=\"1\"/></Song>"),
          "This is not a Topaz Wren preset." },
        { "no settings", writeText (outsideFile ("none.twpreset"), presetText ("name=\"x\"", paramText ("nope", "1"))),
          "This preset file contains no Topaz Wren settings." },
        { "state without settings", writeText (outsideFile ("state.xml"), "<TopazWren><PARAM id=\"cutoff\"/></TopazWren>"),
          "This file contains no Topaz Wren settings." },
    };

    // Moves one value off its starting point, so that a refused load which reset the parameters
    // would be noticed.
    setPlain ("cutoff", 4321.0f);
    const auto values = store().captureValues();
    const auto record = store().getCurrentPreset();
    const auto undoDepth = store().undoHistory.size();

    for (const auto& c : cases)
    {
        EXPECT_EQ (store().loadPresetFile (c.file), c.error) << c.what;
        EXPECT_EQ (store().captureValues(), values) << c.what;
        expectSameRecord (store().getCurrentPreset(), record);
        EXPECT_EQ (store().undoHistory.size(), undoDepth) << c.what;

        // Skips the three cases that never had a regular file. The others must still be on disk
        // after being refused.
        if (c.file != juce::File() && c.file != folders.base && c.file.getFileName() != "missing.twpreset")
        {
            EXPECT_TRUE (c.file.existsAsFile()) << c.what;
        }
    }
}

//==============================================================================
TEST_F (PresetFilesTest, ImportAddsNumberedCopiesByteForByte)
{
    // The UTF-8 byte order mark in front makes the copy telling: writing the parsed document out
    // again could lose it, while a byte copy keeps it.
    const juce::String document = juce::String (juce::CharPointer_UTF8 ("\xef\xbb\xbf"))
                                  + presetText ("name=\"Glass\" category=\"Bells\"", paramText ("cutoff", "4000"));
    const auto source = writeText (outsideFile ("glass.twpreset"), document);
    const auto record = store().getCurrentPreset();
    const auto values = store().captureValues();
    // Starts at -1 so that the count is known to come from the call.
    int imported = -1;

    EXPECT_EQ (store().importPresetFiles ({ source }, imported), "");
    EXPECT_EQ (imported, 1);
    // The second source already lies in the preset folder, and it too gets a new copy. "Glass" is
    // taken by now, so the two become "Glass 2" and "Glass 3". The count covers this call alone,
    // hence 2 and not 3.
    EXPECT_EQ (store().importPresetFiles ({ source, presetFolder().getChildFile ("Glass.twpreset") }, imported), "");
    EXPECT_EQ (imported, 2);

    for (const auto* name : { "Glass.twpreset", "Glass 2.twpreset", "Glass 3.twpreset" })
        EXPECT_EQ (bytesOf (presetFolder().getChildFile (name)), bytesOf (source)) << name;

    // Names come from the documents, so the three copies list under one name.
    EXPECT_EQ (listedNames (store()), "Glass|Glass|Glass");
    // Importing only adds files; the current sound and its record stay as they were.
    EXPECT_EQ (store().captureValues(), values);
    expectSameRecord (store().getCurrentPreset(), record);
}

// A bad file does not stop the ones after it. The message names the skipped files in the order
// given, without their folders, and it can come together with a count above zero, so callers have
// to look at both.
TEST_F (PresetFilesTest, ImportReportsSkippedFilesInOrder)
{
    const juce::MemoryBlock large (600 * 1024, true);
    const auto bigFile = writeBytes (outsideFile ("big.twpreset"), large.getData(), large.getSize());
    const auto textFile = writeText (outsideFile ("notes.txt"), "not a preset");
    const auto good = writeText (outsideFile ("good.twpreset"), presetText ("name=\"Good\"", paramText ("cutoff", "900")));
    int imported = 0;

    EXPECT_EQ (store().importPresetFiles ({ bigFile, good, textFile, outsideFile ("gone.twpreset") }, imported),
               "Skipped (not valid presets): big.twpreset, notes.txt, gone.twpreset");
    EXPECT_EQ (imported, 1);
    EXPECT_EQ (presetFolder().getNumberOfChildFiles (juce::File::findFiles), 1);
    EXPECT_TRUE (bigFile.existsAsFile());
    EXPECT_TRUE (textFile.existsAsFile());
}

TEST_F (PresetFilesTest, ImportedStateDocumentIsCopiedButNotListed)
{
    // The name comes from the file because a state document carries none, and the copy gets the
    // preset extension.
    const auto state = writeText (outsideFile ("My Session.xml"), "<TopazWren><PARAM id=\"cutoff\" value=\"700\"/></TopazWren>");
    // Without its extension this file name is "...", which cleans to nothing, so the import falls
    // back to "Imported".
    const auto nameless = writeText (outsideFile ("....xml"), "<TopazWren><PARAM id=\"cutoff\" value=\"700\"/></TopazWren>");
    int imported = 0;

    EXPECT_EQ (store().importPresetFiles ({ state, nameless }, imported), "");
    EXPECT_EQ (imported, 2);
    EXPECT_TRUE (presetFolder().getChildFile ("My Session.twpreset").existsAsFile());
    EXPECT_TRUE (presetFolder().getChildFile ("Imported.twpreset").existsAsFile());
    // Listing accepts only preset documents, so both copies are in the folder but not in the list.
    EXPECT_TRUE (store().userPresets.isEmpty());
}

// Uses a name of exactly 64 characters, the longest that fits, so that adding a number would
// exceed the limit. Passing the same source twice asks for two free names in one call.
TEST_F (PresetFilesTest, ImportNeverReplacesAnExistingPreset)
{
    const auto longName = juce::String::repeatedString ("L", 64);
    const auto source = writeText (outsideFile ("long.twpreset"),
                                   presetText ("name=\"" + longName + "\"", paramText ("cutoff", "900")));
    juce::File saved;
    ASSERT_EQ (store().saveUserPreset (longName, "Leads", "Mine", false, saved), "");
    const auto mine = bytesOf (saved);
    int imported = 0;

    EXPECT_EQ (store().importPresetFiles ({ source, source }, imported), "");
    EXPECT_EQ (imported, 2);
    EXPECT_EQ (bytesOf (saved), mine);

    // The base is cut so that the number fits in 64 characters.
    const auto second = presetFolder().getChildFile (longName.substring (0, 62) + " 2.twpreset");
    const auto third = presetFolder().getChildFile (longName.substring (0, 62) + " 3.twpreset");
    EXPECT_EQ (bytesOf (second), bytesOf (source));
    EXPECT_EQ (bytesOf (third), bytesOf (source));
}

// Fills "Full" and every number from 2 to 999, so no name is left to try. The import then gives up
// on the file instead of replacing one or going on to 1000.
TEST_F (PresetFilesTest, ImportWithNoFreeNameSkipsTheFile)
{
    const auto occupied = presetFolder().getChildFile ("Full.twpreset");
    occupied.replaceWithText ("first");

    for (int n = 2; n <= 999; ++n)
        presetFolder().getChildFile ("Full " + juce::String (n) + ".twpreset").replaceWithText ("taken");

    presetFolder().getChildFile ("Full 500.twpreset").deleteFile();
    presetFolder().getChildFile ("Full 500.twpreset").createDirectory();   // a folder blocks a name too

    const auto source = writeText (outsideFile ("full.twpreset"), presetText ("name=\"Full\"", paramText ("cutoff", "900")));
    int imported = 0;

    // Having no free name is reported with the same message as an invalid file, although this
    // document is valid.
    EXPECT_EQ (store().importPresetFiles ({ source }, imported), "Skipped (not valid presets): full.twpreset");
    EXPECT_EQ (imported, 0);
    EXPECT_EQ (occupied.loadFileAsString(), "first");
    EXPECT_EQ (presetFolder().getChildFile ("Full 999.twpreset").loadFileAsString(), "taken");
    EXPECT_TRUE (presetFolder().getChildFile ("Full 500.twpreset").isDirectory());
    EXPECT_FALSE (presetFolder().getChildFile ("Full 1000.twpreset").exists());
}

//==============================================================================
TEST_F (PresetFilesTest, ExportWritesTheRecordAsItIs)
{
    store().loadFactoryPreset (0);
    const auto factory = outsideFile ("factory.twpreset");
    // The export does not make missing folders, so the target's parent has to exist first.
    factory.getParentDirectory().createDirectory();
    ASSERT_EQ (store().exportCurrentSound (factory), "");
    auto root = readPresetXmlFile (factory);
    EXPECT_EQ (root->getStringAttribute ("category"), "User") << "Init is written as User";
    EXPECT_EQ (root->getStringAttribute ("author"), "Corvid Lane");

    PresetInfo info;
    // A save would strip the slash, colon and question mark; here they must reach the document
    // unchanged.
    info.name = "A/B: raw?";
    info.category = "Pads";
    // At 90 characters this is over the 64 that a save keeps, and the export must write all of it.
    info.author = juce::String::repeatedString ("z", 90);
    info.file = "/somewhere/else.twpreset";
    store().setCurrentPreset (info);
    setPlain ("cutoff", 777.0f);
    const auto modified = store().isModified();
    const auto undoDepth = store().undoHistory.size();
    const auto listed = store().userPresets.size();

    // Drops the "x" to keep the folder path with its closing slash, then adds the name as text.
    // Passing "~raw.twpreset" to getChildFile would lead away from that folder.
    const juce::File file (outsideFile ("x").getFullPathName().dropLastCharacters (1) + "~raw.twpreset");
    ASSERT_EQ (store().exportCurrentSound (file), "");
    root = readPresetXmlFile (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("name"), info.name);
    EXPECT_EQ (root->getStringAttribute ("category"), "Pads");
    EXPECT_EQ (root->getStringAttribute ("author"), info.author);
    EXPECT_FALSE (cwdChild ("~raw.twpreset").exists());

    expectSameRecord (store().getCurrentPreset(), info);
    EXPECT_EQ (store().isModified(), modified);
    EXPECT_EQ (store().undoHistory.size(), undoDepth);
    EXPECT_EQ (store().userPresets.size(), listed);
}

// The missing parent folders make the write fail, and the message gives the full path so that the
// user can see which target was meant.
TEST_F (PresetFilesTest, ExportFailureNamesTheFile)
{
    const auto file = outsideFile ("no/such/folder/x.twpreset");
    EXPECT_EQ (store().exportCurrentSound (file), "Could not write " + file.getFullPathName());
    EXPECT_FALSE (file.exists());
}

//==============================================================================
TEST_F (PresetFilesTest, DeleteMovesThePresetToTheTrashAndKeepsTheSound)
{
    setPlain ("cutoff", 1800.0f);
    juce::File written;
    ASSERT_EQ (store().saveUserPreset ("Old Pad", "Pads", "Ann", false, written), "");
    const auto bytes = bytesOf (written);
    const auto values = store().captureValues();
    const auto undoDepth = store().undoHistory.size();

    ASSERT_EQ (store().deleteCurrentUserPreset(), "");

    EXPECT_FALSE (written.exists());
    // The freedesktop trash keeps the file under "files" and a matching ".trashinfo" under "info".
    // The latter holds the encoded original path, which a file manager needs to restore it.
    const auto trashed = FreedesktopTrash::getHomeTrashFolder().getChildFile ("files/Old Pad.twpreset");
    EXPECT_EQ (bytesOf (trashed), bytes);
    const auto record = FreedesktopTrash::getHomeTrashFolder().getChildFile ("info/Old Pad.twpreset.trashinfo").loadFileAsString();
    EXPECT_TRUE (record.contains ("Path=" + FreedesktopTrash::encodeTrashPath (written.getFullPathName()) + "\n")) << record;

    const auto info = store().getCurrentPreset();
    EXPECT_EQ (info.name, "Old Pad");
    EXPECT_EQ (info.file, "");
    // The values still equal those that were just saved, so this flag records that the sound no
    // longer has a file behind it.
    EXPECT_TRUE (info.forcedModified);
    EXPECT_TRUE (store().isModified());
    EXPECT_EQ (store().captureValues(), values);
    EXPECT_EQ (findListed (store(), "Old Pad"), nullptr);
    EXPECT_EQ (store().undoHistory.size(), undoDepth);

    // The cleared file field makes a second delete stop here instead of looking for the old path.
    EXPECT_EQ (store().deleteCurrentUserPreset(), "The current sound is not a saved user preset.");
}

// The record's file field is set by hand to paths that must not be deleted. A path that is empty,
// relative, missing or a folder is not a saved preset; an existing file elsewhere gets the message
// about the user folder.
TEST_F (PresetFilesTest, DeleteRefusesWhatIsNotAUserPreset)
{
    const auto outside = writeText (outsideFile ("mine.twpreset"), presetText ("", paramText ("cutoff", "1")));
    // "Presets2" begins with the same letters as "Presets", so a plain text prefix test would
    // wrongly count this file as inside the folder.
    const auto sibling = writeText (presetFolder().getParentDirectory().getChildFile ("Presets2/x.twpreset"), "x");

    const struct
    {
        juce::String file;
        const char* error;
    } cases[] {
        { "", "The current sound is not a saved user preset." },
        { presetFolder().getChildFile ("gone.twpreset").getFullPathName(), "The current sound is not a saved user preset." },
        { presetFolder().getFullPathName(), "The current sound is not a saved user preset." },
        { "relative/x.twpreset", "The current sound is not a saved user preset." },
        { outside.getFullPathName(), "Only presets in the user folder can be deleted." },
        { sibling.getFullPathName(), "Only presets in the user folder can be deleted." },
        { presetFolder().getFullPathName() + "/../Presets2/x.twpreset", "Only presets in the user folder can be deleted." },
    };

    for (const auto& c : cases)
    {
        PresetInfo info;
        info.file = c.file;
        store().setCurrentPreset (info);
        EXPECT_EQ (store().deleteCurrentUserPreset(), c.error) << c.file;
        expectSameRecord (store().getCurrentPreset(), info);
    }

    EXPECT_TRUE (outside.existsAsFile());
    EXPECT_TRUE (sibling.existsAsFile());
}

// If the trash cannot take the file, it must not be erased instead. The record, the saved state
// and the list entry all stay.
TEST_F (PresetFilesTest, DeleteLeavesTheFileWhenTheTrashFails)
{
    juce::File written;
    ASSERT_EQ (store().saveUserPreset ("Stay", "User", "", false, written), "");
    // A regular file at the trash folder's path prevents the folders inside it from being made.
    writeText (FreedesktopTrash::getHomeTrashFolder(), "a file where the trash should be");
    const auto record = store().getCurrentPreset();

    EXPECT_EQ (store().deleteCurrentUserPreset(), "Could not move Stay.twpreset to the trash, so it was left in place.");
    EXPECT_TRUE (written.existsAsFile());
    expectSameRecord (store().getCurrentPreset(), record);
    EXPECT_FALSE (store().isModified());
    EXPECT_NE (findListed (store(), "Stay"), nullptr);
}

//==============================================================================
TEST_F (PresetFilesTest, ListingReadsValidPresetsInNaturalOrder)
{
    const auto folder = presetFolder();
    const auto longAuthor = juce::String::repeatedString ("w", 100);
    const auto cutoff = paramText ("cutoff", "1000");

    writeText (folder.getChildFile ("a.twpreset"), presetText ("name=\"Pad 10\"", cutoff));
    writeText (folder.getChildFile ("b.twpreset"), presetText ("name=\"Pad 2\" category=\"Pads\"", cutoff));
    writeText (folder.getChildFile ("c.twpreset"), presetText ("name=\"pad 3\" category=\"pads\"", cutoff));
    writeText (folder.getChildFile ("d.twpreset"), presetText ("name=\"Bass/One\" author=\"" + longAuthor + "\"", cutoff));
    writeText (folder.getChildFile ("From File.twpreset"), presetText ("category=\"Keys\"", cutoff));
    writeText (folder.getChildFile ("Dots.twpreset"), presetText ("name=\"...\"", cutoff));
    // Listing does not need any Param lines, so this preset appears under its name even without
    // settings.
    writeText (folder.getChildFile ("No Values.twpreset"), presetText ("name=\"Values Ignored\"", ""));

    // Never listed: empty, too large, damaged, a state document, another extension, a sub-folder.
    writeBytes (folder.getChildFile ("empty.twpreset"), "", 0);
    // One byte more than 512 KiB, which is 524288.
    const juce::MemoryBlock large (524289, true);
    writeBytes (folder.getChildFile ("large.twpreset"), large.getData(), large.getSize());
    writeText (folder.getChildFile ("broken.twpreset"), "<TopazWrenPreset name=\"Broken\"><Param></TopazWrenPreset>");
    writeText (folder.getChildFile ("state.twpreset"), "<TopazWren><PARAM id=\"cutoff\" value=\"1\"/></TopazWren>");
    writeText (folder.getChildFile ("other.xml"), presetText ("name=\"Other\"", cutoff));
    writeText (folder.getChildFile ("Sub/deep.twpreset"), presetText ("name=\"Deep\"", cutoff));

    // The files were written straight to the folder, so the store has to be told to read it again.
    store().rescanUserPresets();

    // Natural order compares numbers by value and ignores case here: 2, 3, 10. Plain text order
    // would put "Pad 10" before "Pad 2" and "pad 3" after both.
    EXPECT_EQ (listedNames (store()), "BassOne|Dots|From File|Pad 2|pad 3|Pad 10|Values Ignored");

    const auto* bass = findListed (store(), "BassOne");
    ASSERT_NE (bass, nullptr);
    // The list keeps all 100 characters of the author; the cut to 64 belongs to saving.
    EXPECT_EQ (bass->author, longAuthor);
    EXPECT_EQ (bass->category, "User");
    EXPECT_EQ (bass->file, folder.getChildFile ("d.twpreset").getFullPathName());
    EXPECT_EQ (findListed (store(), "Pad 2")->category, "Pads");
    // Categories match by exact case, so "pads" is not recognised and becomes "User", while "Pads"
    // is kept.
    EXPECT_EQ (findListed (store(), "pad 3")->category, "User");
    EXPECT_EQ (findListed (store(), "From File")->category, "Keys");
}

// With 2500 valid files the list stops at 2000 entries. Which ones are kept is not checked, only
// that the result is still sorted.
TEST_F (PresetFilesTest, ListingStopsAtTwoThousand)
{
    const auto folder = presetFolder();

    for (int i = 0; i < 2500; ++i)
        folder.getChildFile ("P" + juce::String (i) + ".twpreset")
            .replaceWithText (presetText ("name=\"P" + juce::String (i) + "\"", ""));

    store().rescanUserPresets();
    ASSERT_EQ (store().userPresets.size(), 2000);

    // Comparing each entry with the one before it is enough to prove the order of the whole list;
    // equal neighbours are allowed.
    for (int i = 1; i < store().userPresets.size(); ++i)
        EXPECT_LE (store().userPresets[i - 1].name.compareNatural (store().userPresets[i].name), 0);
}
