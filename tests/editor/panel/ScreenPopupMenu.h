#pragma once

#include "FakeXInput.h"
#include "support/MessageThreadSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The popup menus JUCE has on screen, found through the desktop's windows, and picks made
// on them with the real pointer.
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

    // The item with that text in a showing menu window, or null.
    inline juce::Component* findShowingItem (const juce::String& text)
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i); window != nullptr && window->getName() == "menu" && window->isShowing())
                if (auto* item = findItem (*window, text))
                    return item;

        return nullptr;
    }

    inline bool anyMenuShowing()
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i); window != nullptr && window->getName() == "menu" && window->isShowing())
                return true;

        return false;
    }

    // Moves the real pointer and waits until JUCE has seen it arrive.
    inline bool movePointer (FakeXInput& x, juce::Point<int> screenPosition)
    {
        x.moveTo (screenPosition);
        return TestSupport::pumpUntil ([&]
        {
            return juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt() == screenPosition;
        }, 3000);
    }

    // A click of the given button at the centre of the component, with the real pointer.
    inline bool click (FakeXInput& x, juce::Component& target, unsigned int button = 1)
    {
        if (! movePointer (x, target.getScreenBounds().getCentre()))
            return false;

        x.button (button, true);
        x.button (button, false);
        return true;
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
