#pragma once

#include "support/MessageThreadSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

// A window manager (openbox) running on the test display for the lifetime of the object,
// as on a user's desktop: it frames, places and focuses the windows mapped after it starts.
class WindowManagerSession
{
public:
    WindowManagerSession() : display (XOpenDisplay (nullptr))
    {
        if (display == nullptr)
            return;

        // A display that has a manager already (a desktop's own) keeps it.
        if (isRunning())
        {
            managed = true;
            return;
        }

        if (process.start ("openbox --sm-disable", 0))
            managed = TestSupport::pumpUntil ([this] { return isRunning(); }, 10000);
    }

    ~WindowManagerSession()
    {
        const auto startedHere = process.isRunning();

        if (startedHere)
        {
            process.kill();
            process.waitForProcessToFinish (5000);
        }

        // The next test gets a display without a window manager again.
        if (display != nullptr)
        {
            if (startedHere)
                TestSupport::pumpUntil ([this] { return ! isRunning(); }, 5000);

            XCloseDisplay (display);
        }
    }

    // True while a window manager manages the display.
    bool isManaging() const     { return managed; }

private:
    // A running manager names its check window on the root window.
    bool isRunning() const
    {
        const auto property = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;

        XSync (display, False);
        const auto status = XGetWindowProperty (display, DefaultRootWindow (display), property, 0, 1, False, XA_WINDOW,
                                                &type, &format, &count, &remaining, &data);

        if (status != Success || data == nullptr)
            return false;

        const auto checkWindow = *reinterpret_cast<Window*> (data);
        XFree (data);

        // A manager that has gone leaves the property behind; its window goes with it.
        XWindowAttributes attributes;
        auto* previousHandler = XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
        const auto exists = count == 1 && XGetWindowAttributes (display, checkWindow, &attributes) != 0;
        XSync (display, False);
        XSetErrorHandler (previousHandler);
        return exists;
    }

    Display* display;
    juce::ChildProcess process;
    bool managed = false;
};

// True once the window manager has framed the window and it has kept its place for a moment:
// until then the window may still move as its frame comes.
inline bool waitUntilFramedAndSettled (juce::Component& window)
{
    auto* peer = window.getPeer();

    if (peer == nullptr)
        return false;

    auto lastBounds = peer->getBounds();
    auto settledSince = juce::Time::getMillisecondCounter();

    return TestSupport::pumpUntil ([&]
    {
        const auto bounds = peer->getBounds();
        const auto now = juce::Time::getMillisecondCounter();

        if (bounds != lastBounds)
        {
            lastBounds = bounds;
            settledSince = now;
        }

        const auto frame = peer->getFrameSizeIfPresent();
        return frame && frame->getTop() > 0 && now - settledSince >= 300;
    }, 10000);
}
