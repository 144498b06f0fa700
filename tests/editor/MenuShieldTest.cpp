/*
 * Checks that a shield laid over a panel keeps mouse input from the control below until it is
 * released and the buttons have rested up. The counting control covers the point (80, 80), so
 * input sent there reaches it only when nothing lies above. The shield's clock and button query
 * are replaced by plain fields, so a test sets time and button state by assignment and polls by
 * calling the timer callback itself. The fixture covers the panel before each test body runs.
 */
#include "editor/panel/MenuShield.h"
#include "support/EditorHarness.h"

using namespace EditorTest;

namespace
{
    // Counts what reaches a control under the shield.
    struct Control : juce::Component
    {
        void mouseDown (const juce::MouseEvent&) override                                   { ++downs; }
        void mouseUp (const juce::MouseEvent&) override                                     { ++ups; }
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }

        int downs = 0, ups = 0, wheels = 0;
    };

    struct Panel : juce::Component
    {
        Panel()
        {
            addAndMakeVisible (control);
            control.setBounds (50, 50, 60, 60);
            // Added after the control and so in front of it, but hidden until cover() shows it.
            addChildComponent (shield);
            // Both hooks capture this and read the fields at each call, so later assignments take
            // effect without setting the hooks again.
            shield.clock = [this] { return now; };
            shield.buttonsDown = [this] { return buttonsDown; };
        }

        Control control;
        MenuShield shield;
        juce::uint32 now = 1000;
        bool buttonsDown = false;
    };

    struct ShieldFixture : testing::Test
    {
        ShieldFixture()
        {
            harness.mount (panel, 200, 200);
            panel.shield.cover (panel.getLocalBounds());
        }

        // One 20 ms poll at the given fake time.
        void tickAt (juce::uint32 time, bool down)
        {
            // The fields must hold the new values before the callback runs, as it sees them only
            // through the hooks.
            panel.now = time;
            panel.buttonsDown = down;
            panel.shield.timerCallback();
        }

        // Declared before the panel, so the panel is destroyed while the harness it is mounted in
        // still exists.
        EditorHarness harness { EditorHarness::Editor::none };
        Panel panel;
    };
}

TEST_F (ShieldFixture, CoversThePanelInFrontWithoutTakingTheKeys)
{
    EXPECT_TRUE (panel.shield.isVisible());
    EXPECT_EQ (panel.shield.getBounds(), panel.getLocalBounds());
    // JUCE keeps children in back-to-front order, so the last child is the one in front.
    EXPECT_EQ (panel.getChildren().getLast(), &panel.shield);
    EXPECT_FALSE (panel.shield.hasKeyboardFocus (false));
    // Covering alone starts no polling; the timer runs only while a release waits for the buttons.
    EXPECT_FALSE (panel.shield.isTimerRunning());
}

TEST_F (ShieldFixture, ReleaseWithButtonsUpHidesAtOnce)
{
    panel.buttonsDown = false;
    panel.shield.release();
    EXPECT_FALSE (panel.shield.isVisible());
    EXPECT_FALSE (panel.shield.releasePending);
    EXPECT_FALSE (panel.shield.isTimerRunning());
}

TEST_F (ShieldFixture, HidesOnlyAfterTheButtonsRestedUpForMoreThan250Ms)
{
    struct Step
    {
        juce::uint32 time;
        bool down;
        bool visibleAfter;
    };

    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };

    // The wait starts at the first poll that finds the buttons up. Up at 1040 gives 250 ms at
    // 1290, still visible, and 251 at 1291, hidden. A press at 1200 drops the wait begun at 1020,
    // which would otherwise have ended before 1470; the new one runs from 1220. In the wrap case
    // 0xffffff80 is 128 ms before zero, so 0x7a is 128 + 122 = 250 ms later.
    const Case cases[] = {
        { "held, then up", { { 1020, true, true }, { 1040, false, true }, { 1290, false, true }, { 1291, false, false } } },
        { "pressed again while waiting", { { 1020, false, true }, { 1200, true, true }, { 1220, false, true },
                                           { 1470, false, true }, { 1471, false, false } } },
        { "clock wraps", { { 0xffffff80u, false, true }, { 0x0000007au, false, true }, { 0x0000007bu, false, false } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        panel.shield.cover (panel.getLocalBounds());
        // Set before release(), which would hide the shield at once if it found the buttons up.
        panel.buttonsDown = true;
        panel.shield.release();
        ASSERT_TRUE (panel.shield.releasePending);
        EXPECT_EQ (panel.shield.getTimerInterval(), 20);

        for (const auto& step : c.steps)
        {
            tickAt (step.time, step.down);
            EXPECT_EQ (panel.shield.isVisible(), step.visibleAfter) << "at " << step.time;
        }

        EXPECT_FALSE (panel.shield.isTimerRunning());
        EXPECT_FALSE (panel.shield.releasePending);
    }
}

TEST_F (ShieldFixture, TheClickThatClosesAMenuNeverReachesTheControl)
{
    // The press lands on the shield and closes the menu; the menu's handler releases the
    // shield while the button is still down, and the button coming up over it hides it.
    harness.press (panel, { 80, 80 });
    // Set by hand, because the shield asks the hook and the harness's press does not change this
    // field.
    panel.buttonsDown = true;
    panel.shield.release();
    EXPECT_TRUE (panel.shield.isVisible());
    harness.release();

    // The field still says the button is down, so it is the mouse-up event arriving at the shield
    // that hides it, not a poll.
    EXPECT_FALSE (panel.shield.isVisible());
    EXPECT_EQ (panel.control.downs, 0);
    EXPECT_EQ (panel.control.ups, 0);

    harness.click (panel, { 80, 80 });
    EXPECT_EQ (panel.control.downs, 1) << "the control answers again once the shield is gone";
}

TEST_F (ShieldFixture, WheelOverTheShieldScrollsNothing)
{
    harness.wheel (panel, { 80, 80 }, 0.5f);
    EXPECT_EQ (panel.control.wheels, 0);

    // The buttons are up by default, so this hides the shield at once and the same wheel movement
    // now gets through.
    panel.shield.release();
    harness.wheel (panel, { 80, 80 }, 0.5f);
    EXPECT_EQ (panel.control.wheels, 1);
}

// A menu in a window of its own closes when the display's focus leaves the process, as it
// may to another test process sharing the display, so this case runs alone.
using ShieldMenuFocus = ShieldFixture;

TEST_F (ShieldMenuFocus, PressOnTheShieldDismissesOpenMenus)
{
    juce::PopupMenu menu;
    menu.addItem (1, "One");
    // Neither the item's id 1 nor the 0 that JUCE reports for a menu closed without a choice, so
    // -1 means the callback has not run.
    int result = -1;
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 400, 400, 10, 10 }),
                        [&result] (int chosen) { result = chosen; });
    harness.pump (50);
    ASSERT_EQ (result, -1);

    // Called directly: a routed press would meet the open menu's modal state first.
    const auto now = juce::Time::getCurrentTime();
    panel.shield.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 80, 80 },
                                              juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                              &panel.shield, &panel.shield, now, { 80, 80 }, now, 1, false));
    // The menu closes asynchronously, so its callback needs messages to be pumped.
    EXPECT_TRUE (TestSupport::pumpUntil ([&] { return result == 0; }, 2000));
}
