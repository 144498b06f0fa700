#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include "support/FakeXInput.h"

// The plug-in's own view inside a hosting editor, as the X server shows it: the window that
// the plug-in put into the host's embedding window. The plug-in has a JUCE of its own, so
// its components are out of the host's reach; only the server knows where the view is.
class EmbeddedView
{
public:
    explicit EmbeddedView (juce::Component& hostEditor)
        : display (XOpenDisplay (nullptr)),
          embedding (findEmbedding (hostEditor))
    {
    }

    ~EmbeddedView()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    // The view's area on the screen once its window is mapped and painted; empty before.
    juce::Rectangle<int> screenArea() const
    {
        const auto view = findView();

        if (view == 0)
            return {};

        XWindowAttributes attributes;

        if (XGetWindowAttributes (display, view, &attributes) == 0 || attributes.map_state != IsViewable)
            return {};

        if (! isPainted (view, attributes.width, attributes.height))
            return {};

        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates (display, view, DefaultRootWindow (display), 0, 0, &x, &y, &child);
        return { x, y, attributes.width, attributes.height };
    }

private:
    static unsigned long findEmbedding (juce::Component& root)
    {
        for (auto* child : root.getChildren())
        {
            if (auto* embedding = dynamic_cast<juce::XEmbedComponent*> (child))
                return embedding->getHostWindowID();

            if (const auto inner = findEmbedding (*child); inner != 0)
                return inner;
        }

        return 0;
    }

    // The largest window inside the embedding one.
    Window findView() const
    {
        if (display == nullptr || embedding == 0)
            return 0;

        Window rootWindow = 0, parent = 0, largest = 0;
        Window* children = nullptr;
        unsigned int count = 0, largestArea = 0;
        XSync (display, False);

        if (XQueryTree (display, (Window) embedding, &rootWindow, &parent, &children, &count) == 0)
            return 0;

        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes;

            if (XGetWindowAttributes (display, children[i], &attributes) != 0
                && (unsigned int) (attributes.width * attributes.height) > largestArea)
            {
                largest = children[i];
                largestArea = (unsigned int) (attributes.width * attributes.height);
            }
        }

        if (children != nullptr)
            XFree (children);

        return largest;
    }

    // The host's embedding window is black until the plug-in paints its view.
    bool isPainted (Window view, int width, int height) const
    {
        // A window unmapped since the check makes the server refuse the read.
        auto* previousHandler = XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
        auto* shot = XGetImage (display, view, width / 2, height / 2, 1, 1, AllPlanes, ZPixmap);
        XSync (display, False);
        XSetErrorHandler (previousHandler);

        if (shot == nullptr)
            return false;

        const auto painted = (XGetPixel (shot, 0, 0) & 0xffffff) != 0;
        XDestroyImage (shot);
        return painted;
    }

    Display* display;
    unsigned long embedding;
};
