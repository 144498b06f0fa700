#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <memory>

// Key events and focus changes made by the X server itself (XTest), so they reach JUCE
// exactly as a real keyboard's would, key-state table included.
class FakeXInput
{
public:
    FakeXInput() : display (XOpenDisplay (nullptr)) {}

    ~FakeXInput()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool isAvailable() const
    {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        return display != nullptr && XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor);
    }

    void key (KeySym symbol, bool down)
    {
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, symbol), down ? True : False, CurrentTime);
        XSync (display, False);
    }

    void tap (KeySym symbol)
    {
        key (symbol, true);
        key (symbol, false);
    }

    // Typed one key at a time; each character is its own key symbol.
    void type (const char* text)
    {
        for (auto* c = text; *c != 0; ++c)
            tap ((KeySym) *c);
    }

    // Pointer moves and button presses at a point of the screen, as a mouse makes them.
    void moveTo (juce::Point<int> screenPosition)
    {
        XTestFakeMotionEvent (display, -1, screenPosition.x, screenPosition.y, CurrentTime);
        XSync (display, False);
    }

    void button (unsigned int number, bool down)
    {
        XTestFakeButtonEvent (display, number, down ? True : False, CurrentTime);
        XSync (display, False);
    }

    // Moves the X input focus to the window of the component, as a window manager does when
    // the user returns to a window.
    void focusWindowOf (juce::Component& component)
    {
        if (auto* peer = component.getPeer())
        {
            XSetInputFocus (display, (Window) peer->getNativeHandle(), RevertToParent, CurrentTime);
            XSync (display, False);
        }
    }

    // The pixels of the component's window as the X server shows them.
    juce::Image grab (juce::Component& component, juce::Rectangle<int> area)
    {
        juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
        auto* peer = component.getPeer();

        if (peer == nullptr)
            return image;

        auto* shot = XGetImage (display, (Window) peer->getNativeHandle(), area.getX(), area.getY(),
                                (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), AllPlanes, ZPixmap);

        if (shot == nullptr)
            return image;

        for (int y = 0; y < area.getHeight(); ++y)
        {
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto p = XGetPixel (shot, x, y);
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) ((p >> 16) & 0xff), (juce::uint8) ((p >> 8) & 0xff),
                                                      (juce::uint8) (p & 0xff)));
            }
        }

        XDestroyImage (shot);
        return image;
    }

private:
    Display* display;
};

// Xlib's macros that clash with JUCE names used by the tests.
#undef KeyPress
#undef KeyRelease
#undef None
#undef Bool
#undef Status
