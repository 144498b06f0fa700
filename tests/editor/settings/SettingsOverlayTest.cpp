/*
 * Drives the settings card in its standalone and plug-in modes and checks what it shows, stores
 * and sends out. A SettingsRig supplies the processor, preferences and card. Tests that click or
 * type open the card mounted, while the others call its handlers or render it off screen. Where
 * ticks matter, the card's own timer is stopped first and timerCallback is called by hand, so that
 * time advances in counted steps. Work the card posts, such as the scale callback, arrives after
 * the message loop has been pumped.
 */
#include "editor/look/TopazLookAndFeel.h"
#include "editor/desktop/FolderOpener.h"
#include "editor/settings/SettingsOverlay.h"
#include "engine/processor/TopazWrenProcessor.h"
#include "presets/UserDataFolder.h"
#include "SettingsRig.h"

#include <gtest/gtest.h>

using namespace EditorTest;
using Mode = SettingsRig::Mode;

namespace
{
    // The content area of the 960 x 680 card on the 1320 x 908 panel, and the right area.
    const juce::Rectangle<int> content { 210, 196, 900, 568 };
    // Shares its right edge with the content area (406 + 704 = 210 + 900 = 1110) and starts 26 px
    // after the tabs, which end at 210 + 170 = 380.
    const juce::Rectangle<int> rightArea { 406, 196, 704, 568 };

    // Keeps the note numbers in the order they arrive and drops channel and velocity. The keyboard
    // state holds a bare pointer to it, so it has to be removed before it goes out of scope.
    struct NoteCounter : juce::MidiKeyboardState::Listener
    {
        void handleNoteOn (juce::MidiKeyboardState*, int, int note, float) override   { ons.add (note); }
        void handleNoteOff (juce::MidiKeyboardState*, int, int note, float) override  { offs.add (note); }

        juce::Array<int> ons, offs;
    };

    // The names come out in table order, not in the order of the card's children, so expected
    // strings must follow the table. A control counts when its own visible flag is set and the
    // card is its parent. The parent check matters because a component that was never added can
    // still have its flag set; the recordings button has no place on the card in plug-in mode.
    juce::StringArray visibleControlNames (SettingsOverlay& card)
    {
        const std::pair<juce::Component*, const char*> named[] = {
            { &card.driverBox, "driver" }, { &card.deviceBox, "device" }, { &card.channelsBox, "channels" },
            { &card.rateBox, "rate" }, { &card.bufferBox, "buffer" }, { &card.reduceLatencyToggle, "reduce" },
            { &card.restartButton, "restart" }, { &card.testNoteButton, "testNote" }, { &card.refreshButton, "refresh" },
            { &card.windowSizeBox, "windowSize" }, { &card.authorEditor, "author" }, { &card.openPresetsButton, "presets" },
            { &card.rescanButton, "rescan" }, { &card.openRecordingsButton, "recordings" },
        };

        juce::StringArray names;

        for (const auto& [component, name] : named)
            if (component->isVisible() && component->getParentComponent() == &card)
                names.add (name);

        return names;
    }

    // Brightness is the plain sum of red, green and blue, from 0 to 765. An empty area gives 0.
    int brightestIn (const juce::Image& image, juce::Rectangle<int> area)
    {
        int brightest = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                brightest = juce::jmax (brightest, (int) c.getRed() + c.getGreen() + c.getBlue());
            }

        return brightest;
    }
}

TEST (SettingsOverlay, ModeAndPageDecideWhatIsShown)
{
    const juce::String audio = "driver device channels rate buffer reduce restart testNote";
    const juce::String interfaceWithRecordings = "windowSize author presets rescan recordings";

    const struct
    {
        Mode mode;
        int page;
        juce::String visible;
    } cases[] {
        { Mode::standalone, 0, audio },
        { Mode::standalone, 1, "refresh" },
        { Mode::standalone, 2, interfaceWithRecordings },
        { Mode::standalone, 3, "" },
        { Mode::plugin, 0, "testNote" },
        { Mode::plugin, 1, "" },
        { Mode::plugin, 2, "windowSize author presets rescan" },
        { Mode::plugin, 3, "" },
        { Mode::standalone, 7, "" },        // clamped to ABOUT
        { Mode::plugin, -2, "testNote" },   // clamped to AUDIO
    };

    for (const auto& c : cases)
    {
        // A new rig for each case keeps the page, preferences and texts of one case out of the
        // next.
        SettingsRig rig (c.mode);
        auto& card = rig.open (c.page);
        const auto page = juce::jlimit (0, 3, c.page);
        SCOPED_TRACE ((c.mode == Mode::standalone ? "standalone page " : "plug-in page ") + juce::String (c.page));

        EXPECT_EQ (card.currentPage, page);
        EXPECT_EQ (visibleControlNames (card).joinIntoString (" "), c.visible);
        EXPECT_EQ (card.deviceManager, c.mode == Mode::standalone ? &rig.manager : nullptr);

        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (card.tabs[i].getToggleState(), i == page) << "tab " << i;
            EXPECT_TRUE (card.tabs[i].isVisible());
            // Tabs are 42 px high with a 12 px gap, hence the step of 54: tab 3 starts at 202 +
            // 162 = 364 and ends at 406.
            EXPECT_EQ (card.tabs[i].getBounds(), juce::Rectangle<int> (210, 202 + 54 * i, 170, 42));
        }

        // The row lies at 196 + 438 = 634 in standalone mode and at 196 + 330 = 526 in the
        // plug-in. The bounds are compared for all cases, also where the buttons are hidden, so
        // the layout may depend on the mode but not on the page.
        const auto testNoteY = content.getY() + (c.mode == Mode::standalone ? 438 : 330);
        EXPECT_EQ (card.testNoteButton.getBounds(), juce::Rectangle<int> (616, testNoteY, 200, 40));
        EXPECT_EQ (card.restartButton.getBounds(), juce::Rectangle<int> (828, testNoteY, 200, 40));
        EXPECT_EQ (card.openRecordingsButton.getParentComponent() == &card, c.mode == Mode::standalone);
        EXPECT_EQ (card.recordingsFolderText.isNotEmpty(), c.mode == Mode::standalone && page == 2);   // RECORDINGS row
    }
}

TEST (SettingsOverlay, LayoutOfTheRows)
{
    SettingsRig rig (Mode::standalone);
    // Page 0 is open, yet controls of other pages are measured too: the card lays out all pages at
    // once and a page change alters visibility alone. That is why driverBox and windowSizeBox can
    // share the same bounds. Rows are 54 px apart, so the buffer row is 202 + 4 * 54 = 418 and the
    // refresh row 202 + 9 * 54 = 688.
    auto& card = rig.open (0);

    EXPECT_EQ (card.driverBox.getBounds(), juce::Rectangle<int> (616, 202, 494, 40));
    EXPECT_EQ (card.bufferBox.getBounds(), juce::Rectangle<int> (616, 418, 494, 40));
    EXPECT_EQ (card.reduceLatencyToggle.getBounds(), juce::Rectangle<int> (406, 472, 704, 40));
    EXPECT_EQ (card.refreshButton.getBounds(), juce::Rectangle<int> (616, 688, 220, 40));
    EXPECT_EQ (card.windowSizeBox.getBounds(), juce::Rectangle<int> (616, 202, 494, 40));
    EXPECT_EQ (card.authorEditor.getBounds(), juce::Rectangle<int> (616, 256, 494, 40));
    EXPECT_EQ (card.openPresetsButton.getBounds(), juce::Rectangle<int> (616, 364, 250, 40));
    EXPECT_EQ (card.rescanButton.getBounds(), juce::Rectangle<int> (878, 364, 180, 40));
    EXPECT_EQ (card.openRecordingsButton.getBounds(), juce::Rectangle<int> (616, 472, 270, 40));
}

TEST (SettingsOverlay, TabsSwitchPagesByRealClicksAndStayLit)
{
    SettingsRig rig (Mode::standalone);
    auto& card = rig.openMounted (0);

    // Page 3 comes twice in a row because a second click on the lit tab must not toggle it off.
    for (int page : { 2, 1, 3, 3, 0 })
    {
        // The point is the middle of a 170 x 42 tab, in the tab's own coordinates.
        rig.harness.click (card.tabs[page], { 85.0f, 21.0f });
        EXPECT_EQ (card.currentPage, page);

        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (card.tabs[i].getToggleState(), i == page) << "after clicking " << page << ", tab " << i;
    }
}

TEST (SettingsOverlay, WindowSizeItemFollowsTheStoredScale)
{
    // A stored scale need not match an item exactly: 1.149 selects 115% and 0.896 selects 90%. One
    // that is too far from them all falls back to item 1, as 1.2 does, being 0.05 away from 115%.
    // A stored 0.0 and no stored value also give item 1.
    const struct { juce::var stored; int expectedId; } cases[] {
        { juce::var(), 1 }, { 1.149, 5 }, { 1.2, 1 }, { 0.75, 2 }, { 1.5, 7 }, { 1.0, 4 }, { 0.0, 1 }, { 0.896, 3 },
    };

    for (const auto& c : cases)
    {
        SettingsRig rig (Mode::plugin);

        // A void value stands for a key that was never written, so nothing is stored. The others
        // are set before the card opens, because the selection is read back without any further
        // call.
        if (! c.stored.isVoid())
            rig.prefs().setValue (PrefKeys::uiScale, c.stored);

        auto& card = rig.open (2);
        EXPECT_EQ (card.windowSizeBox.getSelectedId(), c.expectedId) << c.stored.toString();
    }

    SettingsRig rig (Mode::plugin);
    auto& card = rig.open (2);
    juce::StringArray texts;

    for (int i = 0; i < card.windowSizeBox.getNumItems(); ++i)
        texts.add (card.windowSizeBox.getItemText (i) + "=" + juce::String (card.windowSizeBox.getItemId (i)));

    EXPECT_EQ (texts.joinIntoString (" "), "Fit to screen=1 75%=2 90%=3 100%=4 115%=5 130%=6 150%=7");
}

TEST (SettingsOverlay, WindowSizeChoiceStoresTheScaleAndCallsBackAfterTheCardIsGone)
{
    SettingsRig rig (Mode::plugin);
    juce::Array<double> requested;
    auto& card = rig.open (2);
    card.onScaleChange = [&requested] (double scale) { requested.add (scale); };

    // Without a notification the box does not call its own change handler, so each choice reaches
    // setWindowSize once, through the direct call below it.
    card.windowSizeBox.setSelectedId (3, juce::dontSendNotification);
    card.setWindowSize();
    EXPECT_DOUBLE_EQ (rig.prefs().getDoubleValue (PrefKeys::uiScale, -1.0), 0.9);
    EXPECT_TRUE (requested.isEmpty());   // posted, not called at once

    card.windowSizeBox.setSelectedId (1, juce::dontSendNotification);
    card.setWindowSize();
    // Fit to screen is stored as 0.0 and does not remove the key; the fallback of -1.0 would show
    // up if it did.
    EXPECT_DOUBLE_EQ (rig.prefs().getDoubleValue (PrefKeys::uiScale, -1.0), 0.0);

    // Both callbacks are still waiting in the message queue when the card is destroyed. They must
    // therefore carry their own copy of the callback and the scale, and arrive in the order of the
    // choices, with neither merged into the other.
    rig.overlay.reset();
    EditorHarness::pump (50);
    EXPECT_EQ (requested, (juce::Array<double> { 0.9, 0.0 }));

    // Without a callback the choice is still stored.
    auto& second = rig.open (2);
    second.windowSizeBox.setSelectedId (7, juce::dontSendNotification);
    second.setWindowSize();
    EXPECT_DOUBLE_EQ (rig.prefs().getDoubleValue (PrefKeys::uiScale, -1.0), 1.5);
}

TEST (SettingsOverlay, AuthorFieldUnderFocusStoresTrimmedTextPerKeyAndRefusesThe65th)
{
    SettingsRig rig (Mode::plugin);
    rig.prefs().setValue (PrefKeys::author, "Old Name");
    auto& card = rig.openMounted (2);

    EXPECT_EQ (card.authorEditor.getText(), "Old Name");
    EXPECT_EQ (card.authorEditor.getTextToShowWhenEmpty(), "Name written into presets you save");

    // A key through the window, into the field. Late focus events of the display may move
    // the focus to the card; the field then takes it back, with the caret at the end again.
    auto type = [&] (const juce::KeyPress& key)
    {
        if (! card.authorEditor.hasKeyboardFocus (false))
        {
            // A fatal assertion in a lambda leaves just the lambda. The failure is recorded, but
            // the test goes on with its next key.
            ASSERT_TRUE (rig.harness.focus (card.authorEditor));
            card.authorEditor.moveCaretToEnd();
        }

        rig.harness.keyPress (card, key);
        EditorHarness::pump (5);   // JUCE posts text changes
    };

    // The caret goes to the end first, so that the eight backspaces remove the eight characters of
    // "Old Name" from behind.
    type (juce::KeyPress (juce::KeyPress::endKey));

    for (int i = 0; i < 8; ++i)
        type (juce::KeyPress (juce::KeyPress::backspaceKey));

    EXPECT_EQ (card.authorEditor.getText(), "");
    // The fallback "x" would come back if the key were missing, so this tells a stored value from
    // an absent one.
    EXPECT_EQ (rig.prefs().getValue (PrefKeys::author, "x"), "");

    for (auto character : juce::String ("  Ada L "))
    {
        type (juce::KeyPress (character, {}, character));
        // Trimming applies to the stored copy and leaves the field alone, otherwise a space could
        // not be typed between two words. After "  Ada " the preference holds "Ada", and the next
        // letter makes it "Ada L".
        EXPECT_EQ (rig.prefs().getValue (PrefKeys::author), card.authorEditor.getText().trim());
    }

    EXPECT_EQ (card.authorEditor.getText(), "  Ada L ");
    EXPECT_EQ (rig.prefs().getValue (PrefKeys::author), "Ada L");

    // The field holds 8 characters here, spaces included, so 56 more fill it to the limit of 64.
    // The limit counts the untrimmed text.
    for (int i = card.authorEditor.getText().length(); i < 64; ++i)
        type (juce::KeyPress ('x', {}, 'x'));

    type (juce::KeyPress ('y', {}, 'y'));
    EXPECT_EQ (card.authorEditor.getText(), "  Ada L " + juce::String::repeatedString ("x", 56));
}

TEST (SettingsOverlay, TestNotePlaysOnceAndEndsOnTheSixthTick)
{
    SettingsRig rig (Mode::plugin);
    NoteCounter notes;
    rig.harness.processor().keyboardState.addListener (&notes);
    auto& card = rig.openMounted (0);
    // Pumping during the clicks could otherwise let real ticks through and shorten the count
    // below.
    card.stopTimer();

    const juce::Point<float> middle { 100.0f, 20.0f };
    rig.harness.click (card.testNoteButton, middle);
    // A click while the note sounds is ignored: it neither starts a second note nor, as the tick
    // count below shows, ends the first.
    rig.harness.click (card.testNoteButton, middle);
    EXPECT_EQ (notes.ons, (juce::Array<int> { 69 }));

    for (int tick = 1; tick <= 5; ++tick)
        card.timerCallback();

    EXPECT_TRUE (notes.offs.isEmpty());
    EXPECT_TRUE (rig.harness.processor().keyboardState.isNoteOn (1, 69));

    card.timerCallback();
    EXPECT_EQ (notes.offs, (juce::Array<int> { 69 }));
    EXPECT_FALSE (rig.harness.processor().keyboardState.isNoteOn (1, 69));

    // Playable again once released.
    rig.harness.click (card.testNoteButton, middle);
    EXPECT_EQ (notes.ons.size(), 2);

    // The second note is still held here, and the counter is destroyed before the rig because it
    // was declared later. Left registered, it would be called after its end when the closing card
    // releases that note.
    rig.harness.processor().keyboardState.removeListener (&notes);
}

TEST (SettingsOverlay, ClosingTheCardReleasesASoundingTestNote)
{
    SettingsRig rig (Mode::standalone);
    auto& card = rig.openMounted (0);
    card.stopTimer();
    rig.harness.click (card.testNoteButton, { 100.0f, 20.0f });
    // One tick is well short of the six that end the note by themselves, so the release seen below
    // comes from closing the card.
    card.timerCallback();
    ASSERT_TRUE (rig.harness.processor().keyboardState.isNoteOn (1, 69));

    rig.overlay.reset();
    EXPECT_FALSE (rig.harness.processor().keyboardState.isNoteOn (1, 69));
}

TEST (SettingsOverlay, MidiLevelJumpsOnANewNoteAndDecays)
{
    SettingsRig rig (Mode::plugin);
    auto& card = rig.open (1);
    card.stopTimer();

    // A tick without a new note leaves the level at rest, which gives the jump below a known
    // start.
    card.timerCallback();
    EXPECT_FLOAT_EQ (card.midiLevel, 0.0f);

    ++rig.harness.processor().noteOnCounter;
    card.timerCallback();
    EXPECT_FLOAT_EQ (card.midiLevel, 1.0f);

    card.timerCallback();
    EXPECT_FLOAT_EQ (card.midiLevel, 0.7f);

    // The level reacts to the counter having changed, not to by how much: three notes between two
    // ticks still give 1.0.
    rig.harness.processor().noteOnCounter += 3;
    card.timerCallback();
    EXPECT_FLOAT_EQ (card.midiLevel, 1.0f);
}

TEST (SettingsOverlay, MidiInLedLightsAboveTheThreshold)
{
    for (auto mode : { Mode::standalone, Mode::plugin })
    {
        SettingsRig rig (mode);
        auto& card = rig.open (1);
        card.stopTimer();
        TopazLookAndFeel look;
        card.setLookAndFeel (&look);

        // In the card's coordinates this is (1110 - 20, 196 + 26) = (1090, 222).
        const juce::Point<int> led { rightArea.getRight() - 20, content.getY() + 26 };

        // The two levels sit on either side of the limit, which is exclusive: 0.21 lights the LED
        // and exactly 0.2 does not.
        card.midiLevel = 0.21f;
        const auto lit = render (card).getPixelAt (led.x, led.y);
        card.midiLevel = 0.2f;
        const auto unlit = render (card).getPixelAt (led.x, led.y);

        EXPECT_GT ((int) lit.getRed(), (int) unlit.getRed() + 60)
            << "lit " << lit.toDisplayString (true) << ", unlit " << unlit.toDisplayString (true);
        // The look is declared after the rig and so is destroyed before the card, which must let
        // go of it first.
        card.setLookAndFeel (nullptr);
    }
}

TEST (SettingsOverlay, ActiveTabIsDrawnDifferentlyFromAnIdleOne)
{
    SettingsRig rig (Mode::plugin);
    auto& card = rig.open (0);
    TopazLookAndFeel look;
    card.setLookAndFeel (&look);

    // A point on tab 1's face, away from its text.
    const juce::Point<int> face { 222, 256 + 8 };
    const auto idle = render (card).getPixelAt (face.x, face.y);
    card.showPage (1);
    const auto active = render (card).getPixelAt (face.x, face.y);

    // Red minus blue measures how warm the colour is, so a tab that merely became brighter in a
    // neutral grey would not pass.
    EXPECT_GT ((int) active.getRed() - (int) active.getBlue(), (int) idle.getRed() - (int) idle.getBlue() + 30)
        << "active " << active.toDisplayString (true) << ", idle " << idle.toDisplayString (true);
    card.setLookAndFeel (nullptr);
}

TEST (SettingsOverlay, ADisabledBoxDimsItsText)
{
    SettingsRig rig (Mode::standalone);
    auto& card = rig.open (0);
    TopazLookAndFeel look;
    card.setLookAndFeel (&look);
    // With an empty box both renders would show bare background, and the comparison would say
    // nothing about text.
    ASSERT_TRUE (card.rateBox.getText().isNotEmpty());

    // The trimming leaves out the ends and the upper and lower edges of the box, so its frame
    // cannot supply the brightest pixel. The box's bounds are in card coordinates and thus index
    // the rendered image directly.
    const auto textArea = card.rateBox.getBounds().withTrimmedLeft (12).withTrimmedRight (40).reduced (0, 8);
    const auto enabled = brightestIn (render (card), textArea);
    card.rateBox.setEnabled (false);
    const auto disabled = brightestIn (render (card), textArea);

    // The dimmed text must lose more than a quarter of its brightness: from 600 it has to fall
    // below 450.
    EXPECT_LT (disabled, enabled * 3 / 4) << enabled << " vs " << disabled;
    card.setLookAndFeel (nullptr);
}

TEST (SettingsOverlay, RescanAndInterfacePageCountUserPresets)
{
    SettingsRig rig (Mode::plugin);
    auto& card = rig.open (0);
    auto folder = getUserDataFolder ("Presets");
    auto written = folder.getChildFile ("Settings Count Probe.twpreset");
    ASSERT_TRUE (written.replaceWithText ("<TopazWrenPreset name=\"Settings Count Probe\" category=\"Pads\"><PARAM id=\"cutoff\" value=\"0.5\"/></TopazWrenPreset>"));

    card.showPage (2);
    // The count is taken as a base because the folder may already hold presets. The probe was
    // written after the card opened, so showing the page has to read the folder again to include
    // it.
    const auto countAfterShowing = rig.harness.processor().presets.userPresets.size();
    EXPECT_TRUE (card.presetsFolderText.startsWith (folder.getFullPathName() + "\n56 factory presets, "));
    EXPECT_TRUE (card.presetsFolderText.endsWith (juce::String (countAfterShowing) + " user presets"));

    // The page stays open while files come and go; each rescan updates the folder line.
    auto second = folder.getChildFile ("Settings Count Probe 2.twpreset");
    // The steps build on each other and must keep this order. With 3 presets there beforehand,
    // showing the page gives 4, the added copy makes 5, and removing both leaves 3, which is the
    // base less one. The copy has the same preset name inside, so presets are counted by file and
    // not by name.
    const struct
    {
        const char* what;
        std::function<bool()> change;
        int expectedCount;
    } steps[] {
        { "a file added", [&] { return second.replaceWithText (written.loadFileAsString()); }, countAfterShowing + 1 },
        { "both files removed", [&] { return written.deleteFile() && second.deleteFile(); }, countAfterShowing - 1 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        ASSERT_TRUE (step.change());
        card.rescanButton.onClick();
        EXPECT_EQ (rig.harness.processor().presets.userPresets.size(), step.expectedCount);
        EXPECT_EQ (card.presetsFolderText, folder.getFullPathName() + "\n56 factory presets, "
                                               + juce::String (step.expectedCount) + " user presets");
    }
}

TEST (SettingsOverlay, FolderButtonsOpenTheirFolderThroughTheSharedOpener)
{
    juce::Array<juce::StringArray> launched;
    auto& launcher = FolderOpener::launcher();
    const auto saved = launcher;
    // The replacement records the command line and reports success, so no file manager starts
    // during the test.
    launcher = [&launched] (const juce::StringArray& arguments) { launched.add (arguments); return true; };

    SettingsRig rig (Mode::standalone);
    auto& card = rig.open (2);
    card.openPresetsButton.onClick();
    card.openRecordingsButton.onClick();

    ASSERT_EQ (launched.size(), 2);
    EXPECT_EQ (launched[0], FolderOpener::makeCommand (getUserDataFolder ("Presets")));
    EXPECT_EQ (launched[1], FolderOpener::makeCommand (getUserDataFolder ("Recordings")));

    // A plain file where a folder should be is never handed to the launcher.
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("settings-not-a-folder");
    ASSERT_TRUE (file.replaceWithText ("#!/bin/sh\n"));
    EXPECT_FALSE (FolderOpener::open (file));
    // The unchanged count shows that the refusal came before the launcher was asked, and was not a
    // failed launch.
    EXPECT_EQ (launched.size(), 2);
    file.deleteFile();

    launcher = saved;
}
