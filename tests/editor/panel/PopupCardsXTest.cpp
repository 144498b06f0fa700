#include "editor/settings/SettingsOverlay.h"
#include "KeysOnScreen.h"
#include "ScreenPopupMenu.h"

#include <X11/keysym.h>

using namespace EditorTest;

// Cards opened by a mouse pick on the panel's real popup menus, with the X server's own
// pointer, keys and focus.
namespace
{
    enum class Menu { file, browser };

    struct CardsOnScreen : KeysOnScreen
    {
        CardsOnScreen()
        {
            // The current sound is a user preset, so the FILE menu offers to delete it.
            EXPECT_EQ (presets().loadPresetFile (writePreset ("Amber.twpreset", "Amber")), juce::String());
        }

        bool openMenu (Menu menu)
        {
            auto& target = menu == Menu::file ? panel->fileMenuAnchor : static_cast<juce::Component&> (panel->presetBox);
            return ScreenPopupMenu::click (x, target);
        }
    };

    struct CardPick
    {
        const char* label;
        Menu menu;
        const char* item;
        bool isSaveDialog;
    };

    const CardPick cardPicks[] = {
        { "FILE > Save Preset As...", Menu::file, "Save Preset As...", true },
        { "FILE > Delete User Preset", Menu::file, "Delete User Preset", false },
        { "FILE > About Topaz Wren", Menu::file, "About Topaz Wren", false },
        { "browser > Save Preset As...", Menu::browser, "Save Preset As...", true },
    };

    // Opens the menu with a click, picks the item with the mouse and types into the card.
    void pickCardAndType (const CardPick& pick, bool computerKeys)
    {
        SCOPED_TRACE (juce::String (pick.label) + (computerKeys ? ", computer keys" : ", MIDI"));
        CardsOnScreen f;
        f.processor().computerKeysMode = computerKeys;
        ASSERT_TRUE (f.x.isAvailable());
        ASSERT_TRUE (f.focusPanel());
        const auto velocity = f.processor().computerKeysVelocity;

        ASSERT_TRUE (f.openMenu (pick.menu));
        ASSERT_TRUE (ScreenPopupMenu::pick (f.x, pick.item));
        ASSERT_TRUE (TestSupport::pumpUntil ([&] { return f.panel->activeOverlay != nullptr && ! ScreenPopupMenu::anyMenuShowing(); }, 3000));

        auto* saveDialog = f.card<SaveDialog>();
        ASSERT_EQ (saveDialog != nullptr, pick.isSaveDialog);
        juce::Component& focusTarget = saveDialog != nullptr ? static_cast<juce::Component&> (saveDialog->nameField)
                                                             : *f.panel->activeOverlay;

        EXPECT_TRUE (TestSupport::pumpUntil ([&] { return focusTarget.hasKeyboardFocus (false); }, 3000));

        // "c" and "v" would move the key velocity, "a" would play a note.
        f.x.type ("vivace");
        f.settleKeys();
        EXPECT_TRUE (focusTarget.hasKeyboardFocus (false));
        EXPECT_TRUE (f.notes.ons.isEmpty()) << f.notes.ons.joinIntoString (", ");
        EXPECT_EQ (f.processor().computerKeysVelocity, velocity);

        if (saveDialog != nullptr)
        {
            // Typing replaced the selected, prefilled name; Return saves it.
            EXPECT_EQ (saveDialog->nameField.getText(), "vivace");
            f.x.tap (XK_Return);
            EXPECT_TRUE (TestSupport::pumpUntil ([&] { return f.panel->activeOverlay == nullptr; }, 3000));
            EXPECT_TRUE (f.presetFolder().getChildFile ("vivace.twpreset").existsAsFile());
        }
        else
        {
            f.x.tap (XK_Escape);
            EXPECT_TRUE (TestSupport::pumpUntil ([&] { return f.panel->activeOverlay == nullptr; }, 3000));
            EXPECT_TRUE (f.presetFolder().getChildFile ("Amber.twpreset").existsAsFile()) << "Escape deletes nothing";
        }

        // Back on the panel, the keys play again.
        EXPECT_TRUE (TestSupport::pumpUntil ([&] { return f.panel->hasKeyboardFocus (false); }, 3000));

        if (! computerKeys)
            return;

        f.x.tap (XK_a);
        EXPECT_TRUE (TestSupport::pumpUntil ([&] { return f.notes.ons.size() == 1; }, 3000));
        EXPECT_EQ (f.notes.ons.joinIntoString (", "), "on " + juce::String (f.processor().computerKeysBaseNote));
    }
}

TEST (PopupCardsXTest, CardPickedWithTheMouseTakesTheKeysFromThePanel)
{
    for (const auto computerKeys : { true, false })
        for (const auto& pick : cardPicks)
            pickCardAndType (pick, computerKeys);
}
