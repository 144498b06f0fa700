#include "KeysOnScreen.h"
#include "ScreenPopupMenu.h"

#include <X11/keysym.h>

// Computer keys typed while one of the panel's real popup menus is open, opened with the X
// server's own pointer and typed on its keyboard.
namespace
{
    enum class Opener { fileItem, presetBox, diceRightClick };

    struct MenuCase
    {
        const char* label;
        Opener opener;
        const char* submenu;    // an item of the menu to pick to open a submenu, or null
        const char* shownItem;  // an item of the innermost open menu
    };

    const MenuCase menuCases[] = {
        { "FILE", Opener::fileItem, nullptr, "Init Patch" },
        { "FILE > Randomize Category", Opener::fileItem, "Randomize Category", "Textures" },
        { "browser", Opener::presetBox, nullptr, "Topaz Init" },
        { "browser > Bass", Opener::presetBox, "Bass   (9)", "Garnet Bass" },
        { "dice", Opener::diceRightClick, nullptr, "Pads" },
    };

    struct MenuOnScreen : KeysOnScreen
    {
        MenuOnScreen() { processor().computerKeysMode = true; }

        bool open (const MenuCase& menu)
        {
            const auto clicked = menu.opener == Opener::fileItem    ? ScreenPopupMenu::click (x, panel->fileMenuAnchor)
                               : menu.opener == Opener::presetBox   ? ScreenPopupMenu::click (x, panel->presetBox)
                                                                    : ScreenPopupMenu::click (x, panel->diceButton, 3);

            if (! clicked || (menu.submenu != nullptr && ! ScreenPopupMenu::pick (x, menu.submenu)))
                return false;

            return TestSupport::pumpUntil ([&] { return isShowing (menu); }, 5000);
        }

        static bool isShowing (const MenuCase& menu)
        {
            return ScreenPopupMenu::findShowingItem (menu.shownItem) != nullptr;
        }
    };

    void typeIntoOpenMenu (const MenuCase& menu)
    {
        SCOPED_TRACE (menu.label);
        MenuOnScreen f;
        ASSERT_TRUE (f.x.isAvailable());
        ASSERT_TRUE (f.focusPanel());

        // A key held down before the menu opens sounds until it comes up under the menu.
        f.x.key (XK_a, true);
        const auto opened = TestSupport::pumpUntil ([&] { return f.notes.events.size() == 1; }, 3000) && f.open (menu);
        EXPECT_EQ (f.notes.text(), "on 48");
        f.x.key (XK_a, false);
        ASSERT_TRUE (opened);
        EXPECT_TRUE (TestSupport::pumpUntil ([&] { return f.notes.events.size() == 2; }, 3000));
        EXPECT_EQ (f.notes.text(), "on 48, off 48");

        // "a" would play a note, "x" move the octave up, "v" the velocity.
        f.x.type ("axv");
        f.settleKeys();
        EXPECT_EQ (f.notes.text(), "on 48, off 48");
        EXPECT_EQ (f.processor().computerKeysBaseNote, 48);
        EXPECT_EQ (f.processor().computerKeysVelocity, 100);
        EXPECT_TRUE (MenuOnScreen::isShowing (menu));

        // The menu's own keys still reach it. (Not waited for by polling the menus: that asks
        // the X server, and the key events read in meanwhile wait for more data to arrive.)
        f.x.tap (XK_Escape);
        f.settleKeys();
        EXPECT_FALSE (ScreenPopupMenu::anyMenuShowing());

        // With the menu gone the keys play again.
        f.x.tap (XK_a);
        EXPECT_TRUE (TestSupport::pumpUntil ([&] { return f.notes.events.size() == 4; }, 3000));
        EXPECT_EQ (f.notes.text(), "on 48, off 48, on 48, off 48");
    }
}

TEST (PopupMenuKeysXTest, KeysTypedWhileAMenuIsOpenLeaveTheComputerKeysAlone)
{
    for (const auto& menu : menuCases)
        typeIntoOpenMenu (menu);
}
