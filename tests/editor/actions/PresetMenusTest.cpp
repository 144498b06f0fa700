/*
 * Checks the panel's preset browser and FILE menu in three ways. Built menus are flattened into
 * text lines and compared with expected lists, which covers order, ids, ticks and disabled items
 * at once. Result ids are then passed straight to the menu handlers without showing a menu, and
 * the sound, program, card, message line and opened folders are compared. The last suite shows
 * real popups and dismisses them, to check the shield and the menu strip while a menu is open and
 * after it closes. Requests to open a folder are recorded by a replacement launcher where a test
 * triggers them.
 */
#include "editor/desktop/FolderOpener.h"
#include "editor/overlays/MessageDialog.h"
#include "presets/FactoryPresets.h"
#include "support/PanelFixture.h"

using namespace EditorTest;

namespace
{
    // One line per entry: "# text" header, "-" separator, "id text" item, "> text" submenu
    // (its entries follow, indented), "[x]" ticked, "(off)" disabled.
    void describe (const juce::PopupMenu& menu, juce::StringArray& lines, const juce::String& indent = {})
    {
        // The iterator covers one level, and the recursion below adds each submenu's entries after
        // its own line with two more spaces. A disabled item with id 3 becomes "3 Undo Last Preset
        // Change (off)", and a ticked submenu becomes "> Keys [x]" without its id.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            juce::String line;

            if (item.isSectionHeader)
                line = "# " + item.text;
            else if (item.isSeparator)
                line = "-";
            else if (item.subMenu != nullptr)
                line = "> " + item.text;
            else
                line = juce::String (item.itemID) + " " + item.text;

            if (item.isTicked)
                line << " [x]";

            if (! item.isEnabled)
                line << " (off)";

            lines.add (indent + line);

            // Has to follow the adding of the parent's line, so that the contents come directly
            // after it.
            if (item.subMenu != nullptr)
                describe (*item.subMenu, lines, indent + "  ");
        }
    }

    juce::StringArray describe (const juce::PopupMenu& menu)
    {
        juce::StringArray lines;
        describe (menu, lines);
        return lines;
    }

    // Lines without the submenus' contents.
    juce::StringArray topLevel (const juce::StringArray& lines)
    {
        // Relies on the indentation: lines from a submenu begin with a space, top-level lines do
        // not.
        juce::StringArray top;

        for (const auto& line : lines)
            if (! line.startsWith (" "))
                top.add (line);

        return top;
    }

    // Replaces the folder launcher for its lifetime, so that a request to open a folder is noted
    // and nothing opens on the desktop.
    struct OpenedFolders
    {
        // The old launcher is copied before the body replaces it. The new one captures this, so
        // the object must stay where it is until its destructor has put the old one back.
        OpenedFolders() : saved (FolderOpener::launcher())
        {
            FolderOpener::launcher() = [this] (const juce::StringArray& arguments)
            {
                // The second argument is the folder path; the rest of the command is not recorded.
                folders.add (arguments[1]);
                // Reports success, so the caller carries on as if the folder had opened.
                return true;
            };
        }

        ~OpenedFolders() { FolderOpener::launcher() = saved; }

        FolderOpener::Launcher saved;
        juce::StringArray folders;
    };

    // Inherits the base constructors, so that a test can ask for the standalone wrapper type; the
    // default is used as the plugin.
    struct MenusFixture : PanelFixture
    {
        using PanelFixture::PanelFixture;

        juce::String scopeMessage() const { return panel->scope.messageTitle + " | " + panel->scope.messageText; }

        juce::String cardTitle() const
        {
            // Works for a card of any kind, since it reads the overlay's title and not a
            // particular dialog type.
            return panel->activeOverlay == nullptr ? juce::String ("<none>") : panel->activeOverlay->title;
        }

        // Brings every table case to the same start: no card, an empty message line, and factory
        // preset 20 as both sound and program. A program of 20 in a table therefore means that the
        // result left it alone.
        void reset()
        {
            panel->closeOverlay();
            panel->scope.showMessage ({}, {});
            presets().loadFactoryPreset (20);
            processor().currentProgram = 20;
        }
    };
}

TEST (PresetBrowser, FactoryGroupsCountsAndTicks)
{
    MenusFixture f;
    const auto& factory = getFactoryPresets();
    const auto current = 13;
    f.processor().loadFactoryProgram (current);
    const juce::String category (factory[current].category);

    // The leftover entry shows that building the menu clears the list it is given, and does not
    // just append to it.
    juce::StringArray userFiles { "stale" };
    const auto lines = describe (f.panel->buildPresetBrowserMenu (userFiles));
    EXPECT_TRUE (userFiles.isEmpty());

    // The group holding the current preset is ticked too, not only the preset's own entry. The
    // category is read from the preset, so the expected list follows the factory data.
    const auto tick = [&] (const char* name) { return category == name ? " [x]" : ""; };
    // With no user presets the section holds a disabled placeholder with id -1, an id that must do
    // nothing if it reaches the handler.
    const juce::StringArray expectedTop {
        "# FACTORY", "1 Topaz Init",
        juce::String ("> Pads   (7)") + tick ("Pads"), juce::String ("> Keys   (8)") + tick ("Keys"),
        juce::String ("> Bass   (9)") + tick ("Bass"), juce::String ("> Leads   (10)") + tick ("Leads"),
        juce::String ("> Plucks   (9)") + tick ("Plucks"), juce::String ("> Bells   (6)") + tick ("Bells"),
        juce::String ("> Textures   (6)") + tick ("Textures"),
        "# USER", "-1 No user presets yet (off)", "-",
        "5001 Save Preset As...", "5002 Randomize (Dice)", "5003 Open Presets Folder",
    };
    EXPECT_EQ (topLevel (lines), expectedTop) << lines.joinIntoString ("\n");

    // Every factory preset once, in its category's submenu, ticked when it is the sound.
    for (int i = 1; i < (int) factory.size(); ++i)
    {
        // Ids are the factory index plus one, so index 13 appears as item 14 and is ticked. The
        // loop starts at 1 because index 0 is the top-level "1 Topaz Init" entry.
        const auto line = "  " + juce::String (i + 1) + " " + factory[(size_t) i].name + (i == current ? " [x]" : "");
        EXPECT_TRUE (lines.contains (line)) << line;
    }

    // Ticks follow the record, not the modified mark.
    auto* p = f.presets().apvts.getParameter ("cutoff");
    // Moves the cutoff to the other end of its range, so the sound is certainly edited; the whole
    // menu must still read as before.
    p->setValueNotifyingHost (p->getValue() > 0.5f ? 0.1f : 0.9f);
    EXPECT_EQ (describe (f.panel->buildPresetBrowserMenu (userFiles)), lines);
}

TEST (PresetBrowser, UserSubmenusInFirstOccurrenceOrderWithExactFileTicks)
{
    MenusFixture f;
    // Ids follow the order of the file list, not the submenus: "Keys" holds 1001, 1004 and 1005.
    // Submenus appear as their first preset is met, so "Keys" comes before "Bass", and the unknown
    // category "Weird" goes under "User".
    const auto alpha = f.writePreset ("Alpha.twpreset", "Alpha", "Keys");
    const auto beta = f.writePreset ("Beta.twpreset", "Beta", "Weird");
    const auto delta = f.writePreset ("Delta.twpreset", "Delta", "Bass");
    const auto gamma = f.writePreset ("Gamma.twpreset", "Gamma", "Keys");
    // Differs from the loaded file only in letter case, so a tick test that ignored case would
    // mark both. The two files need a case-sensitive file system to exist side by side.
    const auto gammaLow = f.writePreset ("gamma.twpreset", "Gamma Low", "Keys");
    ASSERT_EQ (f.presets().loadPresetFile (gamma), juce::String());

    juce::StringArray userFiles;
    const auto lines = describe (f.panel->buildPresetBrowserMenu (userFiles));
    const auto user = lines.indexOf ("# USER");
    // A missing header would give -1, and the pointer arithmetic below would then start before the
    // array.
    ASSERT_GE (user, 0);

    const juce::StringArray expectedUser {
        "# USER",
        "> Keys [x]", "  1001 Alpha", "  1004 Gamma [x]", "  1005 Gamma Low",
        "> User", "  1002 Beta",
        "> Bass", "  1003 Delta",
        "-",
    };
    EXPECT_EQ (juce::StringArray (lines.strings.begin() + user, expectedUser.size()), expectedUser)
        << lines.joinIntoString ("\n");
    // This list turns an id back into a file: 1001 is entry 0, so 1004 is entry 3, Gamma.twpreset.
    EXPECT_EQ (userFiles, (juce::StringArray { alpha.getFullPathName(), beta.getFullPathName(), delta.getFullPathName(),
                                                gamma.getFullPathName(), gammaLow.getFullPathName() }));
    EXPECT_FALSE (lines.contains ("> Textures   (6) [x]"));
}

TEST (PresetBrowser, ResultsAndWhatTheyDo)
{
    MenusFixture f;
    const auto keep = f.writePreset ("Keep.twpreset", "Keep");
    // Never written, so result 1002 points to a file that does not exist; it must show a card and
    // keep the current sound.
    const auto gone = f.folders.base.getChildFile ("Gone.twpreset");
    const juce::StringArray userFiles { keep.getFullPathName(), gone.getFullPathName() };
    OpenedFolders opened;

    // Ids next to the valid ranges must do nothing: 1000 lies just below the first user preset,
    // 1003 just past the two files given, and 5004 just past the last command. Factory ids load
    // index id - 1, so 14 gives preset and program 13, while loading user preset 1001 leaves the
    // program at 20.
    const struct
    {
        int result;
        juce::String sound;
        int program;
        juce::String card;
    } cases[] {
        { 0, "<unchanged>", 20, "<none>" },
        { -1, "<unchanged>", 20, "<none>" },
        { 1, getFactoryPresets()[0].name, 0, "<none>" },
        { 14, getFactoryPresets()[13].name, 13, "<none>" },
        { 1000, "<unchanged>", 20, "<none>" },
        { 1001, "Keep", 20, "<none>" },
        { 1002, "<unchanged>", 20, "PRESET" },
        { 1003, "<unchanged>", 20, "<none>" },
        { 5001, "<unchanged>", 20, "SAVE PRESET" },
        { 5003, "<unchanged>", 20, "<none>" },
        { 5004, "<unchanged>", 20, "<none>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.result);
        f.reset();
        // Read after the reset, so "<unchanged>" means the preset the reset loaded and not the one
        // left by the last case.
        const auto before = f.presets().getCurrentPreset().name;
        // Puts the shield up as if the browser were open, so that the check below shows the
        // handler taking it down, even for results that do nothing else.
        f.panel->showMenuShield();

        f.panel->handlePresetBrowserResult (c.result, userFiles);

        EXPECT_FALSE (f.panel->menuShield.isVisible());
        EXPECT_FALSE (f.panel->presetBox.isPopupActive());
        EXPECT_EQ (f.presets().getCurrentPreset().name, c.sound == "<unchanged>" ? before : c.sound);
        EXPECT_EQ (f.processor().currentProgram.load(), c.program);
        EXPECT_EQ (f.cardTitle(), c.card);
    }

    // One entry for the whole table: only 5003 may open a folder.
    EXPECT_EQ (opened.folders, juce::StringArray (f.presetFolder().getFullPathName()));

    f.reset();
    // Kept out of the table because the rolled name cannot be known in advance; the name box is
    // compared with the record instead.
    f.panel->handlePresetBrowserResult (5002, userFiles);
    EXPECT_TRUE (f.presets().getCurrentPreset().isRandom);
    EXPECT_EQ (f.panel->presetBox.getText(), f.presets().getCurrentPreset().name);
}

TEST (FileMenu, ItemsInTheStandaloneAndThePlugin)
{
    // On a new panel undo and delete are disabled, and the save item names no preset. The category
    // ids are 100 plus the category's number, so Bass, the third, is 103.
    const juce::StringArray presetPart {
        "# PRESET", "1 Init Patch", "2 Randomize Sound  (Dice)",
        "> Randomize Category", "  101 Pads", "  102 Keys", "  103 Bass", "  104 Leads", "  105 Plucks", "  106 Bells", "  107 Textures",
        "3 Undo Last Preset Change (off)", "-",
        "4 Save Preset...", "5 Save Preset As...", "6 Delete User Preset (off)", "-",
        "7 Load Preset File...", "8 Import Presets...", "9 Export Current Preset...", "10 Open Presets Folder",
        "11 Rescan User Presets",
    };
    const juce::StringArray settingsPart { "-", "14 Settings...", "15 About Topaz Wren" };

    {
        // Lives in its own block, so this panel and processor are gone before the standalone ones
        // are created.
        MenusFixture plugin;
        auto expected = presetPart;
        expected.addArray (settingsPart);
        EXPECT_EQ (describe (plugin.panel->buildFileMenu()), expected);

        // The plugin's menu has no RECORD section, so a running recording must not change any line
        // of it.
        plugin.processor().recordingActive = true;
        EXPECT_EQ (describe (plugin.panel->buildFileMenu()), expected);
        // The flag was set by hand with no recording behind it, so it is cleared before the
        // fixture is destroyed.
        plugin.processor().recordingActive = false;
    }

    MenusFixture standalone (juce::AudioProcessor::wrapperType_Standalone);
    auto expected = presetPart;
    expected.addArray ({ "# RECORD", "12 Record Performance to WAV", "13 Open Recordings Folder" });
    expected.addArray (settingsPart);
    EXPECT_EQ (describe (standalone.panel->buildFileMenu()), expected);

    standalone.processor().recordingActive = true;
    // Only the text changes; the item keeps id 12, so the same result both starts and stops a
    // recording.
    expected.set (expected.indexOf ("12 Record Performance to WAV"), "12 Stop Recording");
    EXPECT_EQ (describe (standalone.panel->buildFileMenu()), expected);
    standalone.processor().recordingActive = false;

    // A loaded user preset names itself, can be deleted, and undo is offered; once its file
    // goes, both fall back.
    const auto dusk = standalone.writePreset ("Dusk.twpreset", "Dusk");
    standalone.presets().loadPresetFile (dusk);
    auto lines = describe (standalone.panel->buildFileMenu());
    EXPECT_TRUE (lines.contains ("3 Undo Last Preset Change"));
    EXPECT_TRUE (lines.contains ("4 Save Preset  (Dusk)"));
    EXPECT_TRUE (lines.contains ("6 Delete User Preset"));

    // The record still says "Dusk" is loaded. Both items depend on the file being there when the
    // menu is built, so the next build must fall back without a reload.
    dusk.deleteFile();
    lines = describe (standalone.panel->buildFileMenu());
    EXPECT_TRUE (lines.contains ("4 Save Preset..."));
    EXPECT_TRUE (lines.contains ("6 Delete User Preset (off)"));
}

TEST (FileMenu, ResultsAndWhatTheyDo)
{
    MenusFixture f;
    OpenedFolders opened;
    f.writePreset ("Dusk.twpreset", "Dusk");

    // The reset loads a factory preset, so 4 has no file to overwrite and opens the save dialog,
    // and 6 can only explain that there is nothing to delete. 100 and 108 lie on either side of
    // the category ids 101 to 107 and must roll nothing.
    const struct
    {
        int result;
        juce::String card;
        // Compared as a prefix, because a rolled sound's name after "Dice" varies; an empty entry
        // demands a completely empty line.
        juce::String scope;      // "" leaves the message line empty
        juce::String category;   // of a rolled sound, "" when none was rolled
    } cases[] {
        { 0, "<none>", "", "" },
        { 1, "<none>", "", "" },
        { 2, "<none>", "Dice", "" },
        { 4, "SAVE PRESET", "", "" },
        { 5, "SAVE PRESET", "", "" },
        { 6, "DELETE PRESET", "", "" },
        { 10, "<none>", "", "" },
        { 11, "<none>", "User Presets | 1 found", "" },
        { 12, "<none>", "", "" },
        { 13, "<none>", "", "" },
        { 101, "<none>", "Dice", "Pads" },
        { 107, "<none>", "Dice", "Textures" },
        { 100, "<none>", "", "" },
        { 108, "<none>", "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.result);
        f.reset();
        f.panel->showMenuShield();
        // Marks FILE as open, the state a real menu leaves behind for the handler to clear.
        f.panel->menuStrip.activeItem = 0;

        f.panel->handleFileMenuResult (c.result);

        EXPECT_FALSE (f.panel->menuShield.isVisible());
        EXPECT_EQ (f.cardTitle(), c.card);
        // Also holds for the results that open a card: the mark is cleared although the new card
        // is on screen. A card that was already open is treated differently, as the end of this
        // test shows.
        EXPECT_EQ (f.panel->menuStrip.activeItem, -1);

        const auto scope = f.scopeMessage();
        EXPECT_TRUE (c.scope.isEmpty() ? scope == " | " : scope.startsWith (c.scope)) << scope;

        if (c.category.isNotEmpty())
        {
            EXPECT_EQ (f.presets().getCurrentPreset().category, c.category);
        }

        if (c.result == 1)
        {
            // Init Patch moves the program to 0 as well as loading the sound; the reset had left
            // it at 20.
            EXPECT_EQ (f.processor().currentProgram.load(), 0);
        }
    }

    // One entry each for results 10 and 13, in table order.
    EXPECT_EQ (opened.folders, (juce::StringArray { f.presetFolder().getFullPathName(),
                                                    getUserDataFolder ("Recordings").getFullPathName() }));

    // Even a dismissed FILE menu refreshes the name; a dismissed browser leaves it.
    f.reset();
    // Names the sound while it is still unedited, so a modified mark seen later must come from a
    // handler's refresh.
    f.panel->updatePresetName();
    auto* cutoff = f.presets().apvts.getParameter ("cutoff");
    cutoff->setValueNotifyingHost (cutoff->getValue() > 0.5f ? 0.1f : 0.9f);
    f.panel->handlePresetBrowserResult (0, {});
    EXPECT_FALSE (f.panel->presetBox.getText().endsWith (" *"));
    f.panel->handleFileMenuResult (0);
    EXPECT_TRUE (f.panel->presetBox.getText().endsWith (" *"));

    // Undo goes back to the sound before the last load and names it.
    f.reset();
    f.panel->handleFileMenuResult (3);
    // The reset loaded preset 20 over an edited preset 20, so the sound that undo returns to has
    // that name too.
    EXPECT_EQ (f.scopeMessage(), "Undo | " + juce::String (getFactoryPresets()[20].name));

    // With a card on screen the strip marks SETTINGS, as the card is what stays open.
    f.panel->showMessage ("PRESET", "x");
    f.panel->handleFileMenuResult (0);
    EXPECT_EQ (f.panel->menuStrip.activeItem, 1);
}

// An open popup menu closes itself while the process's windows lack the display's focus, so
// these take it and run alone (the suite name holds "Focus").
TEST (PresetMenusShownFocus, BrowserOpensFromTheBoxAndADismissOnlyClearsItsState)
{
    MenusFixture f;
    // Without the focus the popup would close by itself and the checks below would fail for an
    // unrelated reason, so the test stops here.
    ASSERT_TRUE (f.harness.focus (*f.panel));
    const auto before = f.presets().getCurrentPreset().name;

    // The box opens its popup from a posted message.
    f.harness.click (f.panel->presetBox, { 40, 19 });
    EXPECT_TRUE (TestSupport::pumpUntil ([&] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }, 10000));
    // The wait ends at the first modal component; this makes sure that one click did not open a
    // second.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1) << "the browser is open";
    EXPECT_TRUE (f.panel->presetBox.isPopupActive());
    EXPECT_TRUE (f.panel->menuShield.isVisible());

    juce::PopupMenu::dismissAllActiveMenus();
    // The dismissal reaches the panel through a later callback, so the shield's disappearance is
    // awaited and not checked at once.
    EXPECT_TRUE (TestSupport::pumpUntil ([&] { return ! f.panel->menuShield.isVisible(); }, 10000));
    EXPECT_FALSE (f.panel->presetBox.isPopupActive());
    EXPECT_EQ (f.presets().getCurrentPreset().name, before);
    EXPECT_EQ (f.panel->activeOverlay, nullptr);
}

TEST (PresetMenusShownFocus, FileMenuMarksFileWhileOpen)
{
    MenusFixture f;
    ASSERT_TRUE (f.harness.focus (*f.panel));
    f.panel->showFileMenu();
    EXPECT_TRUE (TestSupport::pumpUntil ([&] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }, 10000));
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1) << "the FILE menu is open";
    // Item 0 of the strip is FILE; it stays marked while the menu is open and returns to -1, no
    // item, after the dismissal.
    EXPECT_EQ (f.panel->menuStrip.activeItem, 0);
    EXPECT_TRUE (f.panel->menuShield.isVisible());

    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (TestSupport::pumpUntil ([&] { return ! f.panel->menuShield.isVisible(); }, 10000));
    EXPECT_EQ (f.panel->menuStrip.activeItem, -1);
}

TEST (PresetMenusShownFocus, AResultAfterThePanelIsGoneDoesNothing)
{
    // The focus is not requested here and no check demands that the menus are open: the test holds
    // whether they are still showing or have closed already.
    MenusFixture f;
    f.panel->showFileMenu();
    f.panel->showPresetBrowser();
    // Destroys the panel while the results of both menus may still be pending. Their callbacks
    // must notice that it is gone, since using it would touch freed memory.
    f.panel.reset();

    juce::PopupMenu::dismissAllActiveMenus();
    // Waits until nothing is modal, so that the dismissed menus finish within this test and do not
    // carry over into the next.
    EXPECT_TRUE (TestSupport::pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 10000));
}
