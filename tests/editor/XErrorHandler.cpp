#include <X11/Xlib.h>

#include <cstdio>
#include <initializer_list>

// Without a window manager some atoms JUCE relies on do not exist yet, and JUCE installs its
// lenient X error handler only inside a JUCEApplication, so Xlib's default handler would end
// a test process at the first window. The atoms are created here over a connection that
// stays open (the server forgets them when its last client leaves); other errors are
// reported and ignored.
namespace
{
    int reportXError (Display* display, XErrorEvent* event)
    {
        char text[128] = {};
        XGetErrorText (display, event->error_code, text, (int) sizeof (text));
        std::fprintf (stderr, "X error ignored: %s (request %d)\n", text, (int) event->request_code);
        return 0;
    }

    void createWindowManagerAtoms()
    {
        static Display* const keeper = XOpenDisplay (nullptr);

        if (keeper == nullptr)
            return;

        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                                  "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                                  "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                  "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE", "_NET_WM_ALLOWED_ACTIONS",
                                  "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS", "_NET_WORKAREA" })
            XInternAtom (keeper, name, False);

        XSync (keeper, False);
    }
}

void prepareXDisplayForTests()
{
    XSetErrorHandler (reportXError);
    createWindowManagerAtoms();
}
