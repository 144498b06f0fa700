#include "support/FakeXInput.h"
#include "support/PanelFixture.h"

#include "ScreenPopupMenu.h"
#include "WindowManagerSession.h"

using namespace EditorTest;

// The panel's popup menus under a real window manager, in a window with the native title
// bar as the standalone has it, clicked with the X server's own pointer.
namespace
{
    struct PanelInTitledWindow : PanelFixture
    {
        PanelInTitledWindow()
        {
            panel->removeFromDesktop();
            window.setUsingNativeTitleBar (true);
            window.setContentNonOwned (panel.get(), true);
            window.setVisible (true);

            // Another window of the desktop, away from the panel.
            harness.mount (otherWindow, 200, 30);
            otherWindow.setTopLeftPosition (1600, 900);
        }

        // Clicks wait for the frame: until it has come, the window may move under the pointer.
        bool isFramedAndSettled()       { return waitUntilFramedAndSettled (window); }

        // The user works in the other window, so the panel's window lies below it.
        bool useOtherWindow()
        {
            otherWindow.toFront (true);
            return harness.focus (otherWindow);
        }

        // No menu open, the shield down.
        bool idle() const               { return ! ScreenPopupMenu::anyMenuShowing() && ! panel->menuShield.isVisible(); }

        juce::DocumentWindow window { "Topaz Wren Vesper", juce::Colours::black, 0 };
        juce::TextEditor otherWindow;
        FakeXInput x;
    };

    struct MenuClick
    {
        const char* what;
        juce::Component& (*target) (TopazPanel&);
        unsigned int button;
        const char* item;
    };

    const MenuClick menuClicks[] = {
        { "click on the preset box", [] (TopazPanel& p) -> juce::Component& { return p.presetBox; }, 1, "Open Presets Folder" },
        { "click on FILE", [] (TopazPanel& p) -> juce::Component& { return p.fileMenuAnchor; }, 1, "About Topaz Wren" },
        { "right-click on the dice", [] (TopazPanel& p) -> juce::Component& { return p.diceButton; }, 3, "Pads" },
    };

    // The user rests a moment after leaving the other window: a press that comes while
    // the window manager is still moving the focus there may not reach the window at all.
    void restAfterFocusMoved()
    {
        const auto end = juce::Time::getMillisecondCounter() + 1000;
        TestSupport::pumpUntil ([end] { return juce::Time::getMillisecondCounter() >= end; }, 5000);
    }

    // True when the menu shows within two seconds and is still up half a second later.
    bool menuStaysOpen (const char* item)
    {
        if (! TestSupport::pumpUntil ([item] { return ScreenPopupMenu::findShowingItem (item) != nullptr; }, 2000))
            return false;

        const auto end = juce::Time::getMillisecondCounter() + 500;
        TestSupport::pumpUntil ([&] { return ScreenPopupMenu::findShowingItem (item) == nullptr
                                             || juce::Time::getMillisecondCounter() >= end; }, 2000);
        return ScreenPopupMenu::findShowingItem (item) != nullptr;
    }
}

TEST (PopupUnderWindowManagerXTest, EveryClickOpensAMenuThatStaysOpen)
{
    WindowManagerSession windowManager;
    ASSERT_TRUE (windowManager.isManaging());

    PanelInTitledWindow f;
    ASSERT_TRUE (f.x.isAvailable());
    ASSERT_NE (f.window.getPeer(), nullptr);
    ASSERT_TRUE (f.isFramedAndSettled());
    ASSERT_TRUE (f.harness.focus (*f.panel));

    for (int attempt = 1; attempt <= 2; ++attempt)
    {
        for (const auto& click : menuClicks)
        {
            SCOPED_TRACE (juce::String (click.what) + ", round " + juce::String (attempt));
            ASSERT_TRUE (f.useOtherWindow());
            restAfterFocusMoved();

            ASSERT_TRUE (ScreenPopupMenu::click (f.x, click.target (*f.panel), click.button));
            EXPECT_TRUE (menuStaysOpen (click.item));

            // The window manager reconfigures the window (here it moves it by a pixel), as it
            // does in answer to clicks and activations; the open menu stays.
            f.window.setTopLeftPosition (f.window.getX() + (attempt % 2 == 1 ? 1 : -1), f.window.getY());
            EXPECT_TRUE (menuStaysOpen (click.item)) << "after the window manager reconfigured the window";
            EXPECT_TRUE (f.panel->menuShield.isVisible()) << "the shield covers the panel while the menu is up";

            juce::PopupMenu::dismissAllActiveMenus();
            ASSERT_TRUE (TestSupport::pumpUntil ([&] { return f.idle(); }, 3000));
        }
    }
}
