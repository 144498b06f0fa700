/*
 * Drives the editor panel's preset actions (save, step, dice, load, import, export, delete) by
 * calling the panel directly, then compares what a user would notice: the name box, the scope's
 * message line, the open card, the files on disk and the processor's current program. Each test
 * builds its own fixture with its own panel and preset folder. Many tests run a table of cases,
 * often on one shared fixture, so state left by one case reaches the next unless the loop clears
 * it. Button clicks arrive as posted messages, so the checks after them come only once the message
 * loop has been pumped.
 */
#include "editor/overlays/MessageDialog.h"
#include "presets/FactoryPresets.h"
#include "support/PanelFixture.h"
#include "support/ProgramNoticeRecorder.h"

#include <functional>

using namespace EditorTest;

namespace
{
    // Adds short readers for what the panel shows, so that a check can compare a single string.
    struct ActionsFixture : PanelFixture
    {
        // With the timer stopped, no timer callback can refresh the panel between an action and
        // its checks; tests that need a refreshed name call updatePresetName themselves.
        ActionsFixture() { panel->stopTimer(); }

        // The index is not range-checked here; it must lie between 0 and the number of factory
        // presets minus one.
        juce::String factoryName (int index) const { return getFactoryPresets()[(size_t) index].name; }
        juce::String currentName() { return presets().getCurrentPreset().name; }
        // Title and text are joined even when empty, so a cleared message line reads " | " and not
        // "".
        juce::String scopeMessage() const { return panel->scope.messageTitle + " | " + panel->scope.messageText; }

        // Jumps to the other half of the normalised range, so the requested value is at least 0.3
        // away from the old one: 0.5 goes to 0.8, 0.7 goes to 0.2. A fixed target could match the
        // current value and leave the sound unedited.
        void nudgeCutoff()
        {
            auto* p = presets().apvts.getParameter ("cutoff");
            p->setValueNotifyingHost (p->getValue() > 0.5f ? 0.2f : 0.8f);
        }

        juce::String cardText() const
        {
            // The marker text lets a comparison fail with a readable message when no message card
            // is open, instead of dereferencing null.
            auto* message = card<MessageDialog>();
            return message == nullptr ? juce::String ("<no card>") : message->title + " | " + message->text;
        }
    };

    juce::String fileMenuItemText (const juce::PopupMenu& menu, int id)
    {
        // The iterator stays on the top level, so ids inside a submenu, such as the categories',
        // come back as "<missing>".
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == id)
                return it.getItem().text;

        return "<missing>";
    }
}

TEST (PresetSave, DialogPrefill)
{
    ActionsFixture f;
    // The preference differs from every author used below, so the author field shows whether it
    // was filled from the preset or from the preference.
    PanelFixture::setAuthorPreference ("Pref");

    PresetInfo factory;
    factory.name = "Rose Keys";
    factory.category = "Keys";
    factory.author = "Maker";
    factory.factoryIndex = 19;

    auto init = PresetInfo();
    init.author = "Maker";

    PresetInfo rolled;
    // Like a user preset, a rolled sound has factoryIndex -1 and may carry an author. The isRandom
    // flag is what must keep "Someone" out of the dialog.
    rolled.name = "Random Bass";
    rolled.category = "Bass";
    rolled.author = "Someone";
    rolled.factoryIndex = -1;
    rolled.isRandom = true;

    PresetInfo withAuthor;
    withAuthor.name = "Dusk";
    withAuthor.category = "Choirs";
    withAuthor.author = "Ann";
    withAuthor.factoryIndex = -1;

    auto withoutAuthor = withAuthor;
    // An empty author must fall back to the preference, while a user preset that names one keeps
    // it.
    withoutAuthor.author = {};
    withoutAuthor.category = "Bells";

    const struct
    {
        const char* what;
        PresetInfo info;
        const char* author;
        // Known categories are numbered from 1 in menu order: Keys is 2, Bass 3, Bells 6. A
        // category outside that list, such as "Choirs", selects 100.
        int categoryId;
    } cases[] {
        { "factory preset", factory, "Pref", 2 },
        { "Init", init, "Pref", 100 },
        { "rolled", rolled, "Pref", 3 },
        { "user preset with an author", withAuthor, "Ann", 100 },
        { "user preset without an author", withoutAuthor, "Pref", 6 },
    };

    for (const auto& c : cases)
    {
        f.presets().setCurrentPreset (c.info);
        // Passing true asks for the dialog even where a save in place would be possible. The
        // previous case's dialog is still open at this point, so the new call must also leave a
        // dialog filled from the new preset.
        f.panel->savePreset (true);
        auto* dialog = f.card<SaveDialog>();
        // Stops the test before the null pointer is used by the checks below.
        ASSERT_NE (dialog, nullptr) << c.what;
        EXPECT_EQ (dialog->nameField.getText(), c.info.name) << c.what;
        EXPECT_EQ (dialog->authorField.getText(), c.author) << c.what;
        EXPECT_EQ (dialog->categoryBox.getSelectedId(), c.categoryId) << c.what;
    }
}

TEST (PresetSave, InPlaceOnlyOverTheFileTheSoundCameFrom)
{
    // All four files hold a preset named "Dusk", so the name alone cannot decide where a plain
    // save goes; only the location and file name tell them apart.
    ActionsFixture f;
    const auto outside = f.folders.base.getChildFile ("Outside.twpreset");
    f.presets().createPresetXml ("Dusk", "Pads", {})->writeTo (outside);

    const auto dusk = f.writePreset ("Dusk.twpreset", "Dusk");
    const auto copy = f.writePreset ("Dusk 2.twpreset", "Dusk");
    const auto nested = f.writePreset ("More/Dusk.twpreset", "Dusk");
    // The order matters: the contents read before the save are matched to these files by index.
    const juce::File all[] { dusk, copy, nested, outside };

    const struct
    {
        const char* what;
        juce::File load;   // an empty File: a factory preset
        bool inPlace;
    } cases[] {
        { "the preset's own file", dusk, true },
        { "a numbered import copy of the same name", copy, false },
        { "a preset in a sub-folder", nested, false },
        { "a file outside the folder", outside, false },
        { "a factory preset", {}, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A SaveDialog left open by the previous case would satisfy the dialog check below on its
        // own.
        f.panel->closeOverlay();

        if (c.load == juce::File())
            f.presets().loadFactoryPreset (4);
        else
            ASSERT_EQ (f.presets().loadPresetFile (c.load), juce::String());

        // The edit gives an in-place save something new to write. Without it the rewritten file
        // could equal the old one and the comparison would see no save.
        f.nudgeCutoff();
        // Puts the modified mark into the name box, so that its absence after the save shows that
        // the save removed it.
        f.panel->updatePresetName();
        // The menu label must agree with what the save then does: it names the preset only when
        // the file will be overwritten without a dialog.
        EXPECT_EQ (fileMenuItemText (f.panel->buildFileMenu(), 4),
                   c.inPlace ? "Save Preset  (Dusk)" : "Save Preset...");

        // Read anew for each case, because the first case rewrites Dusk.twpreset and its older
        // text would no longer match.
        juce::StringArray before;

        for (const auto& file : all)
            before.add (file.loadFileAsString());

        // Empties the message line so that the text checked after the save can only come from that
        // save.
        f.panel->scope.showMessage ({}, {});
        f.panel->savePreset (false);

        // The in-place case may change exactly one file, the loaded one; in the other cases all
        // four must stay as they were, since the dialog has not been committed. The bound must
        // equal the length of the array of files.
        for (int i = 0; i < 4; ++i)
        {
            const auto rewritten = c.inPlace && all[i] == c.load;
            EXPECT_EQ (all[i].loadFileAsString() != before[i], rewritten) << all[i].getFullPathName();
        }

        if (c.inPlace)
        {
            EXPECT_EQ (f.panel->activeOverlay, nullptr);
            EXPECT_EQ (f.scopeMessage(), "Preset Saved | Dusk");
            EXPECT_EQ (f.panel->presetBox.getText(), "Dusk") << "the modified mark is gone";
        }
        else
        {
            EXPECT_NE (f.card<SaveDialog>(), nullptr);
        }
    }
}

TEST (PresetSave, DialogSaveReportsTheWrittenFile)
{
    ActionsFixture f;
    f.presets().loadFactoryPreset (13);
    // A factory preset has no file of its own, so even a plain save opens the dialog.
    f.panel->savePreset (false);

    auto* dialog = f.card<SaveDialog>();
    ASSERT_NE (dialog, nullptr);
    // The colon cannot stay in the file name, so "Lead: Night" is stored as "Lead Night.twpreset",
    // and the message and the name box show that written name, not the typed one. Passing false
    // sends no change notification, so commit has to read the field itself.
    dialog->nameField.setText ("Lead: Night", false);
    dialog->commit();

    EXPECT_EQ (f.panel->activeOverlay, nullptr);
    EXPECT_EQ (f.scopeMessage(), "Preset Saved | Lead Night");
    EXPECT_EQ (f.panel->presetBox.getText(), "Lead Night");
    EXPECT_TRUE (f.presetFolder().getChildFile ("Lead Night.twpreset").existsAsFile());
}

// Stepping treats the presets as one ring: the factory list in its own order, then the user
// presets by name, then back to the first factory preset.
TEST (PresetStep, WrapsThroughFactoryThenUserPresets)
{
    ActionsFixture f;
    const auto lastFactory = (int) getFactoryPresets().size() - 1;

    // Names sort "Pad A", "Pad B", "Zed"; the two Pad files differ only in letter case.
    const auto padLower = f.writePreset ("pad.twpreset", "Pad A");
    // Both Pad files can exist together only on a case-sensitive file system; elsewhere this write
    // would land on the file written just before.
    const auto padUpper = f.writePreset ("Pad.twpreset", "Pad B");
    const auto zed = f.writePreset ("zed.twpreset", "Zed");

    // A rolled sound has no place in the ring, so next goes to the first factory preset and
    // previous to the last user preset. The program is set to 7 there to show that the step does
    // not count on from it: next gives program 0, not 8.
    const struct
    {
        const char* what;
        // Each starter sets up the sound it needs, because the cases share one fixture and begin
        // where the last one ended. The lambdas capture by reference and must run while the
        // fixture and the files above are in scope.
        std::function<void()> start;
        int direction;
        juce::String expected;
        // Only a landing on a factory preset changes this. Stepping from the last factory preset
        // to "Pad A" leaves it at the last factory index, and a step between the two Pad files
        // leaves it at 5.
        int program;    // the current program afterwards
    } cases[] {
        { "last factory, next", [&] { f.processor().loadFactoryProgram (lastFactory); }, 1, "Pad A", lastFactory },
        { "first factory, previous", [&] { f.processor().loadFactoryProgram (0); }, -1, "Zed", 0 },
        { "last user, next", [&] { f.presets().loadPresetFile (zed); }, 1, f.factoryName (0), 0 },
        { "edited factory", [&] { f.processor().loadFactoryProgram (10); f.nudgeCutoff(); }, 1, f.factoryName (11), 11 },
        { "factory, previous", [&] { f.processor().loadFactoryProgram (10); }, -1, f.factoryName (9), 9 },
        { "rolled sound, next", [&] { f.processor().currentProgram = 7; f.presets().randomise (f.panel->random, 2); }, 1, f.factoryName (0), 0 },
        { "rolled sound, previous", [&] { f.processor().currentProgram = 7; f.presets().randomise (f.panel->random, 2); }, -1, "Zed", 7 },
        { "lower-case file, next", [&] { f.processor().currentProgram = 5; f.presets().loadPresetFile (padLower); }, 1, "Pad B", 5 },
        { "upper-case file, previous", [&] { f.processor().currentProgram = 5; f.presets().loadPresetFile (padUpper); }, -1, "Pad A", 5 },
    };

    for (const auto& c : cases)
    {
        c.start();
        f.panel->stepPreset (c.direction);
        EXPECT_EQ (f.currentName(), c.expected) << c.what;
        EXPECT_EQ (f.processor().currentProgram.load(), c.program) << c.what;
        EXPECT_EQ (f.panel->presetBox.getText(), c.expected) << c.what;
        // A step asks no question, not even in the case that leaves an edited factory preset.
        EXPECT_EQ (f.panel->activeOverlay, nullptr) << c.what;
    }

    // Without user presets the factory list wraps on itself.
    for (const auto& file : { padLower, padUpper, zed })
        file.deleteFile();

    // The files were deleted directly and no rescan is requested here, so the step itself must
    // cope with their absence: next from the last factory preset gives 0, and previous from 0
    // gives the last again.
    f.processor().loadFactoryProgram (lastFactory);
    f.panel->stepPreset (1);
    EXPECT_EQ (f.processor().currentProgram.load(), 0);
    f.panel->stepPreset (-1);
    EXPECT_EQ (f.processor().currentProgram.load(), lastFactory);
}

// A step onto a factory preset is a program the host has to follow; a step onto a user
// preset is not.
TEST (PresetStep, TheHostIsToldOfAStepOntoAFactoryPreset)
{
    ActionsFixture f;
    const auto lastFactory = (int) getFactoryPresets().size() - 1;
    f.writePreset ("mine.twpreset", "Mine");
    // Holds on to the processor, so it is declared after the fixture and is destroyed before it.
    ProgramNoticeRecorder host (f.processor());

    f.processor().setCurrentProgram (3);
    f.panel->stepPreset (1);
    // Exactly one entry is expected, so the program change made just before must not add a notice
    // with 3 in it.
    EXPECT_EQ (host.programs, std::vector<int> { 4 });

    f.processor().setCurrentProgram (lastFactory);
    // Drops the 4 from the first step, so that an empty list proves the step onto "Mine" sent
    // nothing.
    host.programs.clear();
    f.panel->stepPreset (1);
    EXPECT_EQ (f.currentName(), "Mine");
    EXPECT_TRUE (host.programs.empty());

    // "Mine" is the only user preset, so the next step wraps to the first factory preset and the
    // host hears of program 0.
    f.panel->stepPreset (1);
    EXPECT_EQ (host.programs, std::vector<int> { 0 });
}

TEST (PresetDice, RollsTheCategoryAndSaysSo)
{
    ActionsFixture f;
    // Categories count from 1 here, as in the save dialog: 3 is Bass.
    f.panel->rollDice (3);

    const auto info = f.presets().getCurrentPreset();
    EXPECT_EQ (info.category, "Bass");
    EXPECT_TRUE (info.isRandom);
    // The rolled name is not known in advance, so it is taken from the current record; the message
    // puts two spaces before the category.
    EXPECT_EQ (f.scopeMessage(), "Dice | " + info.name + "  (Bass)");
    EXPECT_EQ (f.panel->presetBox.getText(), info.name);
}

TEST (PresetFiles, LoadAndImportThroughTheirResults)
{
    ActionsFixture f;
    const auto source = f.folders.base.getChildFile ("in");
    source.createDirectory();
    const auto good1 = source.getChildFile ("One.twpreset");
    const auto good2 = source.getChildFile ("Two.twpreset");
    const auto bad = source.getChildFile ("bad.twpreset");
    f.presets().createPresetXml ("One", "Keys", {})->writeTo (good1);
    f.presets().createPresetXml ("Two", "Keys", {})->writeTo (good2);
    bad.replaceWithText ("not a preset");

    // An empty file and an empty list are what the two functions get when the chooser is
    // cancelled.
    f.panel->loadPresetFromFile ({});
    f.panel->importPresetsFromFiles ({});
    EXPECT_EQ (f.panel->activeOverlay, nullptr) << "a cancelled chooser does nothing";

    f.panel->loadPresetFromFile (bad);
    EXPECT_EQ (f.cardText(), "LOAD PRESET | The preset file is damaged or unreadable.");
    f.panel->loadPresetFromFile (good1);
    EXPECT_EQ (f.panel->presetBox.getText(), "One");

    // The card from the damaged file has to go first, because a fully successful import is
    // recognised by no card being open.
    f.panel->closeOverlay();
    f.panel->importPresetsFromFiles ({ good1, good2 });
    EXPECT_EQ (f.panel->activeOverlay, nullptr);
    EXPECT_EQ (f.scopeMessage(), "Imported | 2 preset(s)");

    // A bad file in the middle must not stop the ones after it. Both good files were already
    // imported above and still count, giving 2, and one skipped file is enough to turn the short
    // message into a card.
    f.panel->importPresetsFromFiles ({ good1, bad, good2 });
    EXPECT_EQ (f.cardText(), "IMPORT PRESETS | Imported 2 preset(s).\n\nSkipped (not valid presets): bad.twpreset");
}

TEST (PresetFiles, ExportNamesAndAsksBeforeReplacingAnAddedExtension)
{
    ActionsFixture f;
    const auto documents = f.folders.home.getChildFile ("Documents");

    PresetInfo info;
    // The text after the last dot is taken for an extension and replaced, so "Pad 1.2" suggests
    // "Pad 1.twpreset".
    info.name = "Pad 1.2";
    f.presets().setCurrentPreset (info);
    EXPECT_EQ (f.panel->getExportStartFile(), documents.getChildFile ("Pad 1.twpreset"));
    // Nothing of this name can be used in a file name, so the suggestion falls back to a fixed
    // one.
    info.name = "///";
    f.presets().setCurrentPreset (info);
    EXPECT_EQ (f.panel->getExportStartFile(), documents.getChildFile ("Topaz Wren Preset.twpreset"));

    info.name = "Dusk";
    f.presets().setCurrentPreset (info);

    f.panel->exportPresetToFile (documents.getChildFile ("plain"));
    EXPECT_TRUE (documents.getChildFile ("plain.twpreset").existsAsFile());
    EXPECT_EQ (f.scopeMessage(), "Exported | plain.twpreset");

    // The extension is recognised whatever its letter case, so none is added and the file keeps
    // the name that was chosen.
    f.panel->exportPresetToFile (documents.getChildFile ("Loud.TWPRESET"));
    EXPECT_TRUE (documents.getChildFile ("Loud.TWPRESET").existsAsFile());
    EXPECT_FALSE (documents.getChildFile ("Loud.TWPRESET.twpreset").exists());

    // "taken" passed the chooser's overwrite check, "taken.twpreset" did not.
    const auto taken = documents.getChildFile ("taken.twpreset");
    taken.replaceWithText ("keep me");

    // REPLACE has to come last: it overwrites the file, and each round first checks that the old
    // text is still there.
    for (const auto* button : { "CANCEL", "X", "REPLACE" })
    {
        f.panel->exportPresetToFile (documents.getChildFile ("taken"));
        auto* card = f.card<MessageDialog>();
        ASSERT_NE (card, nullptr);
        EXPECT_EQ (card->title, "EXPORT PRESET");
        EXPECT_EQ (card->confirmButton.getButtonText(), "REPLACE");
        EXPECT_EQ (card->cancelButton.getButtonText(), "CANCEL");
        EXPECT_EQ (taken.loadFileAsString(), "keep me");

        // Wrapped in a String so that == compares the characters and not two pointers.
        const juce::String pressed (button);
        (pressed == "CANCEL" ? card->cancelButton : pressed == "X" ? card->closeButton : card->confirmButton).triggerClick();
        // triggerClick only posts a message; the button acts once the message loop runs.
        EditorHarness::pump (30);
    }

    // The old text has given way to preset data, which shows that the confirmed export really
    // wrote the file.
    EXPECT_TRUE (taken.loadFileAsString().contains ("TopazWrenPreset"));
    EXPECT_EQ (f.scopeMessage(), "Exported | taken.twpreset");

    // The parent folder does not exist, so the write fails. The name already has its extension, so
    // no replace question comes first and the card reports the failure.
    f.panel->exportPresetToFile (documents.getChildFile ("missing/deep.twpreset"));
    EXPECT_TRUE (f.cardText().startsWith ("EXPORT PRESET | Could not write ")) << f.cardText();
}

namespace
{
    // Home folders whose documents folder is usable or not; folder is where the export
    // chooser must start, relative to the home folder.
    struct ExportHome
    {
        const char* what;
        // Runs after the fixture has set up its folders and before the export path is asked for.
        std::function<void (const ScopedUserFolders&)> prepare;
        // An empty string stands for the home folder itself.
        const char* folder;
    };

    const ExportHome exportHomes[] {
        { "documents folder", [] (const ScopedUserFolders&) {}, "Documents" },
        { "XDG documents folder",
          [] (const ScopedUserFolders& f)
          {
              f.home.getChildFile ("Papers").createDirectory();
              // create() also makes the .config folder, which has to exist before the text can be
              // written. The Documents folder is still there in this case, so the configured
              // folder must win over it.
              const auto dirs = f.home.getChildFile (".config/user-dirs.dirs");
              dirs.create();
              dirs.replaceWithText ("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
          },
          "Papers" },
        { "no documents folder",
          [] (const ScopedUserFolders& f) { f.home.getChildFile ("Documents").deleteRecursively(); },
          "" },
    };

    juce::File expectedExportFile (const ActionsFixture& f, const ExportHome& home)
    {
        // With "Papers" this gives Papers/Dusk.twpreset under the home folder; with "" it gives
        // Dusk.twpreset directly in the home folder.
        const juce::String folder (home.folder);
        return (folder.isEmpty() ? f.folders.home : f.folders.home.getChildFile (folder)).getChildFile ("Dusk.twpreset");
    }

    // Call this before asking for the start file: the folders decide its location and the preset
    // name "Dusk" decides its file name.
    void prepareExport (ActionsFixture& f, const ExportHome& home)
    {
        home.prepare (f.folders);
        PresetInfo info;
        info.name = "Dusk";
        f.presets().setCurrentPreset (info);
    }

    juce::FileChooserDialogBox* openChooserBox()
    {
        // Yields null both when nothing is modal and when the modal component is something else,
        // so the same call serves to find the box and to wait for it to close.
        return dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
    }
}

TEST (PresetFiles, ExportStartsInAFolderThatExists)
{
    for (const auto& home : exportHomes)
    {
        // A new fixture for each entry, because preparing one home changes folders that the next
        // would inherit.
        ActionsFixture f;
        prepareExport (f, home);
        const auto expected = expectedExportFile (f, home);

        EXPECT_EQ (f.panel->getExportStartFile().getFullPathName(), expected.getFullPathName()) << home.what;
        // Checks the table as well: the expected folder must itself exist, or matching it would
        // prove little.
        EXPECT_TRUE (expected.getParentDirectory().isDirectory()) << home.what;
    }
}

// FILE's export item through JUCE's own chooser, as on a system without a dialog helper:
// saving takes the start file as offered.
TEST (PresetFiles, ExportThroughTheChooserWritesItsStartFile)
{
    // A platform dialog is not a JUCE component, so the code below could neither find nor click
    // it.
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the system's dialog helper would open outside the test";

    for (const auto& home : exportHomes)
    {
        ActionsFixture f;
        prepareExport (f, home);
        const auto expected = expectedExportFile (f, home);

        f.panel->chooseAndExportPreset();
        auto* box = openChooserBox();
        ASSERT_NE (box, nullptr) << home.what;

        const auto browsers = findAll<juce::FileBrowserComponent> (*box);
        ASSERT_EQ (browsers.size(), 1u) << home.what;
        auto* browser = browsers.front();
        EXPECT_EQ (browser->getRoot().getFullPathName(), expected.getParentDirectory().getFullPathName()) << home.what;
        EXPECT_EQ (browser->getSelectedFile (0).getFullPathName(), expected.getFullPathName()) << home.what;

        // The button is looked up by the browser's own action text, so the test does not depend on
        // its wording.
        auto* save = find<juce::TextButton> (*box, browser->getActionVerb());
        ASSERT_NE (save, nullptr) << home.what;
        f.harness.click (*save, save->getLocalBounds().getCentre().toFloat());
        // Closing the box may destroy it together with the browser and button found above, so none
        // of those pointers is used from here on.
        ASSERT_TRUE (TestSupport::pumpUntil ([] { return openChooserBox() == nullptr; }, 5000)) << home.what;
        // Gives the chooser's callback time to run before its results are checked.
        EditorHarness::pump (30);

        EXPECT_EQ (f.cardText(), "<no card>") << home.what;
        EXPECT_TRUE (expected.existsAsFile()) << home.what;
        EXPECT_EQ (f.scopeMessage(), "Exported | Dusk.twpreset") << home.what;
    }
}

TEST (PresetDelete, AsksThenTrashesOnlyTheSoundThatWasConfirmed)
{
    ActionsFixture f;
    const auto dusk = f.writePreset ("Dusk.twpreset", "Dusk");
    const auto dawn = f.writePreset ("Dawn.twpreset", "Dawn");

    // A factory preset has no user file to delete, so the request ends in an explanation and not
    // in a question.
    f.presets().loadFactoryPreset (3);
    f.panel->confirmDeleteUserPreset();
    EXPECT_EQ (f.cardText(), "DELETE PRESET | The current sound is not a saved user preset.");

    f.presets().loadPresetFile (dusk);

    // Every way of dismissing the card must leave the file alone, and each round must be able to
    // open the question again.
    for (const auto* way : { "CANCEL", "X", "Escape" })
    {
        f.panel->confirmDeleteUserPreset();
        auto* card = f.card<MessageDialog>();
        ASSERT_NE (card, nullptr);
        EXPECT_EQ (card->text, "Delete the user preset \"Dusk\"?\n\nIt is moved to the trash, and the sound stays "
                               "loaded until you choose another preset.");
        EXPECT_EQ (card->confirmButton.getButtonText(), "DELETE");

        const juce::String how (way);

        if (how == "Escape")
            card->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        else
            (how == "X" ? card->closeButton : card->cancelButton).triggerClick();

        EditorHarness::pump (30);
        EXPECT_EQ (f.panel->activeOverlay, nullptr) << way;
        EXPECT_TRUE (dusk.existsAsFile()) << way;
    }

    // A host restores another sound while the card is open.
    f.panel->confirmDeleteUserPreset();
    // This card asked about "Dusk". After "Dawn" is loaded, confirming it must delete neither the
    // file it named nor the one that is now current. The pointer is not used after the click,
    // since another card takes its place.
    auto* stale = f.card<MessageDialog>();
    f.presets().loadPresetFile (dawn);
    stale->confirmButton.triggerClick();
    EditorHarness::pump (30);
    EXPECT_EQ (f.cardText(), "DELETE PRESET | The sound changed before you confirmed, so nothing was deleted.");
    EXPECT_TRUE (dusk.existsAsFile());
    EXPECT_TRUE (dawn.existsAsFile());

    // Asked again with "Dawn" still loaded, the question matches the sound, so this confirmation
    // does delete.
    f.panel->confirmDeleteUserPreset();
    f.card<MessageDialog>()->confirmButton.triggerClick();
    EditorHarness::pump (30);
    EXPECT_FALSE (dawn.exists());
    EXPECT_EQ (f.panel->activeOverlay, nullptr);
    EXPECT_EQ (f.scopeMessage(), "Preset Deleted | ");
    // The sound stays loaded under its name, but with its file gone it is shown as modified.
    EXPECT_EQ (f.panel->presetBox.getText(), "Dawn *");

    // The browser lists what is still on disk, so only "Dusk" remains.
    juce::StringArray userFiles;
    f.panel->buildPresetBrowserMenu (userFiles);
    EXPECT_EQ (userFiles, juce::StringArray (dusk.getFullPathName()));
}
