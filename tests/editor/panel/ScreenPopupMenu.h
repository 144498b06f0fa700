#pragma once

#include "support/FakeXInput.h"
#include "support/MessageThreadSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The popup menus JUCE has on screen, found through the desktop's windows, and clicks and
// picks made on them with the real pointer.
namespace ScreenPopupMenu
{
    // JUCE's menu windows ignore a release sooner than this after they open.
    constexpr juce::uint32 menuReadyAfterMs = 300;

    inline juce::Component* findItem (juce::Component& window, const juce::String& text)
    {
        for (auto* child : window.getChildren())
        {
            if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                return child;

            if (auto* inner = findItem (*child, text))
                return inner;
        }

        return nullptr;
    }

    // Every showing menu window, on the desktop or inside a desktop window.
    inline void collectMenus (juce::Component& root, juce::Array<juce::Component*>& menus)
    {
        if (root.getName() == "menu" && root.isShowing())
            menus.add (&root);

        for (auto* child : root.getChildren())
            collectMenus (*child, menus);
    }

    inline juce::Array<juce::Component*> showingMenus()
    {
        juce::Array<juce::Component*> menus;
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i))
                collectMenus (*window, menus);

        return menus;
    }

    // The item with that text in a showing menu, or null.
    inline juce::Component* findShowingItem (const juce::String& text)
    {
        for (auto* menu : showingMenus())
            if (auto* item = findItem (*menu, text))
                return item;

        return nullptr;
    }

    inline bool anyMenuShowing()
    {
        return ! showingMenus().isEmpty();
    }

    // Where JUCE last saw the mouse, from the events it handled.
    struct SeenPointer : juce::MouseListener
    {
        SeenPointer()           { juce::Desktop::getInstance().addGlobalMouseListener (this); }
        ~SeenPointer() override { juce::Desktop::getInstance().removeGlobalMouseListener (this); }

        void mouseMove (const juce::MouseEvent& e) override  { position = e.getScreenPosition(); }
        void mouseDrag (const juce::MouseEvent& e) override  { position = e.getScreenPosition(); }

        juce::Point<int> position { -1, -1 };
    };

    // Moves the real pointer and waits until JUCE has handled the move. (The mouse source's
    // own position is read from the server, so it would not wait for the event.)
    inline bool movePointer (FakeXInput& x, juce::Point<int> screenPosition)
    {
        SeenPointer seen;
        x.moveTo (screenPosition + juce::Point<int> (1, 1));
        x.moveTo (screenPosition);
        return TestSupport::pumpUntil ([&] { return seen.position == screenPosition; }, 3000);
    }

    // A click of the given button at a point of the screen, with the real pointer.
    inline bool clickAt (FakeXInput& x, juce::Point<int> screenPosition, unsigned int button = 1)
    {
        if (! movePointer (x, screenPosition))
            return false;

        // Held as a finger holds it: a window manager that takes the press first (to focus
        // and raise the window) loses it when the release comes in the same instant.
        x.button (button, true);
        juce::Thread::sleep (50);
        x.button (button, false);

        // As a hand on a mouse does. JUCE reads X events only when its connection has
        // unread data, so events that a round trip of its own drew in would otherwise
        // wait for the next event.
        x.moveTo (screenPosition + juce::Point<int> (1, 0));
        return true;
    }

    // A click at the centre of the component.
    inline bool click (FakeXInput& x, juce::Component& target, unsigned int button = 1)
    {
        return clickAt (x, target.getScreenBounds().getCentre(), button);
    }

    // Waits for the item to show in an open menu, lets the menu become ready for a pick and
    // clicks it. False when no such item showed within the timeout.
    inline bool pick (FakeXInput& x, const juce::String& text, int timeoutMs = 5000)
    {
        if (! TestSupport::pumpUntil ([&] { return findShowingItem (text) != nullptr; }, timeoutMs))
            return false;

        const auto ready = juce::Time::getMillisecondCounter() + menuReadyAfterMs;
        TestSupport::pumpUntil ([&] { return juce::Time::getMillisecondCounter() >= ready; }, (int) menuReadyAfterMs + 1000);

        auto* item = findShowingItem (text);
        return item != nullptr && click (x, *item);
    }
}
