#include "RunningApp.h"

#include "editor/panel/WindowManagerSession.h"

#include <X11/Xlib.h>

#include <optional>
#include <vector>

using AppTest::RunningApp;

namespace juce
{
    inline void PrintTo (const Point<int>& point, std::ostream* stream) { *stream << point.toString(); }
}

// The standalone under a real window manager (openbox), which frames its window with the
// native title bar: each start reads the position the one before stored.
namespace
{
    struct ReopeningCase
    {
        const char* label;
        std::optional<juce::Point<int>> storedPosition;
    };

    std::ostream& operator<< (std::ostream& stream, const ReopeningCase& c) { return stream << c.label; }

    class StandaloneUnderWindowManager : public testing::TestWithParam<ReopeningCase> {};

    void storeWindowPosition (juce::Point<int> position)
    {
        AppTest::settingsFile().getParentDirectory().createDirectory();

        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile settings (AppTest::settingsFile(), options);
        settings.setValue ("windowX", position.x);
        settings.setValue ("windowY", position.y);
        ASSERT_TRUE (settings.save());
    }

    // Where the X server shows the window's own area, inside the frame.
    juce::Point<int> clientPositionOnScreen (juce::Component& window)
    {
        auto* display = XOpenDisplay (nullptr);

        if (display == nullptr)
            return { -1, -1 };

        int x = -1, y = -1;
        ::Window child = 0;
        XTranslateCoordinates (display, (::Window) window.getWindowHandle(), DefaultRootWindow (display),
                               0, 0, &x, &y, &child);
        XCloseDisplay (display);
        return { x, y };
    }
}

// Three starts in one process: the position goes to the settings file in shutdown, which
// the message loop's end runs after a quit, and JUCE's quit flag would stop the next start.
TEST_P (StandaloneUnderWindowManager, ReopensWhereItWasClosed)
{
    const auto& c = GetParam();
    WindowManagerSession windowManager;
    ASSERT_TRUE (windowManager.isManaging());

    if (c.storedPosition.has_value())
        storeWindowPosition (*c.storedPosition);

    std::vector<juce::Point<int>> positions;

    for (int start = 1; start <= 3; ++start)
    {
        SCOPED_TRACE ("start " + std::to_string (start));
        RunningApp running;
        ASSERT_TRUE (running.hasStarted());
        ASSERT_TRUE (waitUntilFramedAndSettled (running.window()));

        positions.push_back (clientPositionOnScreen (running.window()));
        running.shutDown();
    }

    EXPECT_EQ (positions[1], positions[0]);
    EXPECT_EQ (positions[2], positions[0]);

    if (c.storedPosition.has_value())
    {
        EXPECT_EQ (positions[0], *c.storedPosition) << "a stored position is the window's own, not its frame's";
    }

    const auto settings = AppTest::readSettingsFile();
    EXPECT_EQ (settings->getIntValue ("windowX", -1), positions[2].x);
    EXPECT_EQ (settings->getIntValue ("windowY", -1), positions[2].y);
}

INSTANTIATE_TEST_SUITE_P (Starts, StandaloneUnderWindowManager,
                          testing::Values (ReopeningCase { "fresh home", std::nullopt },
                                           ReopeningCase { "position stored by an earlier start", juce::Point<int> { 300, 144 } }));
