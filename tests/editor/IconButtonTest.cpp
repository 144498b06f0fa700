/*
 * Exercises an icon button's handling of left and right presses, its dice animation and the drawn
 * dice faces. The mouse tests go through the harness and count callbacks in the fixture, while the
 * animation test calls the timer callback by hand and reads the button's own fields. A right press
 * is reported as soon as it goes down and must not turn into a normal click. Drawing is checked
 * pixel by pixel for each face.
 */
#include "editor/panel/IconButton.h"
#include "support/EditorHarness.h"

#include <set>

using namespace EditorTest;

namespace
{
    struct ButtonFixture : testing::Test
    {
        // The handlers capture the fixture, whose counters they raise. Without a right handler
        // onRightClick is left as the button's constructor set it up.
        void mount (IconButton& button, bool withRightHandler)
        {
            button.onClick = [this] { ++clicks; };

            if (withRightHandler)
                button.onRightClick = [this] { ++rightClicks; };

            harness.mount (button, 38, 38);
        }

        // A right-button press dragged off and back over the button, then released.
        void rightDragByPen (IconButton& button)
        {
            // Input stays of this type until it is set back at the end; otherwise the left click
            // that follows in the test would also come from a pen.
            harness.inputType = juce::MouseInputSource::InputSourceType::pen;
            harness.press (button, { 19, 19 }, {}, juce::ModifierKeys::rightButtonModifier);
            // (60, 60) is outside the 38 x 38 button and (20, 20) is inside again, the path that
            // could make a button look pressed on re-entry.
            harness.dragTo (button, { 60, 60 });
            harness.dragTo (button, { 20, 20 });
            EXPECT_FALSE (button.isDown()) << "a right press must never show the button pressed";
            harness.release();
            harness.inputType = juce::MouseInputSource::InputSourceType::mouse;
        }

        EditorHarness harness { EditorHarness::Editor::none };
        int clicks = 0, rightClicks = 0;
    };

    bool isWhite (juce::Colour c)
    {
        return coloursNear (c, juce::Colours::white, 30);
    }
}

TEST_F (ButtonFixture, RightPressOnlyReportsAndNeverPressesOrClicks)
{
    for (const auto icon : { (int) IconButton::dice, (int) IconButton::save })
    {
        for (const auto withRightHandler : { true, false })
        {
            SCOPED_TRACE (juce::String (icon) + (withRightHandler ? " with" : " without") + " a right-click handler");
            IconButton button (icon, "tip");
            // The counters belong to the fixture and outlast the button of each pass, so they
            // start again from zero.
            clicks = rightClicks = 0;
            mount (button, withRightHandler);

            harness.press (button, { 19, 19 }, {}, juce::ModifierKeys::rightButtonModifier);
            // Checked before the release, which shows that the report comes with the press.
            EXPECT_EQ (rightClicks, withRightHandler ? 1 : 0);
            // The flag follows the right button whether or not a handler is set, and drops at the
            // release.
            EXPECT_TRUE (button.rightClickPressed);
            EXPECT_FALSE (button.isDown());
            harness.release();
            EXPECT_FALSE (button.rightClickPressed);
            EXPECT_EQ (clicks, 0);

            // Dragged by a pen, whose position JUCE's button trusts (a mouse's hover is read
            // from the real pointer, parked away from the window).
            rightDragByPen (button);
            EXPECT_EQ (clicks, 0);
            // The total is 2 because the plain right press and the pen's right press each reported
            // once; leaving and coming back adds nothing.
            EXPECT_EQ (rightClicks, withRightHandler ? 2 : 0);

            harness.click (button, { 19, 19 });
            EXPECT_EQ (clicks, 1) << "a left click after a right press clicks normally";
            EXPECT_EQ (rightClicks, withRightHandler ? 2 : 0);
        }
    }
}

TEST (IconButton, NameTooltipAndCursorComeFromTheConstructor)
{
    IconButton button (IconButton::save, "Save preset");
    EXPECT_EQ (button.getName(), "Save preset");
    EXPECT_EQ (button.getTooltip(), "Save preset");
    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

// No messages are pumped here, so the timer cannot fire by itself and each timerCallback call is
// exactly one frame.
TEST (IconButton, AnimationRunsNineRandomFramesAndRestartsItsCount)
{
    IconButton dice (IconButton::dice, "tip");
    std::set<int> faces;

    dice.startAnimation();
    EXPECT_TRUE (dice.isTimerRunning());
    EXPECT_EQ (dice.getTimerInterval(), 33);

    for (int frame = 0; frame < 5; ++frame)
        dice.timerCallback();

    // Each frame adds 0.55 to the phase, so five frames give 2.75.
    EXPECT_FLOAT_EQ (dice.spinPhase, 5 * 0.55f);
    // Restarts with five frames already played. If the count carried on, the timer would stop
    // after four more and the loop below would fail at frame 4.
    dice.startAnimation();

    for (int frame = 0; frame < 9; ++frame)
    {
        // Tested before each callback: the timer must still run ahead of the ninth frame and be
        // stopped after it.
        EXPECT_TRUE (dice.isTimerRunning()) << "frame " << frame;
        dice.timerCallback();
        faces.insert (dice.diceFace);
    }

    EXPECT_FALSE (dice.isTimerRunning());
    // Exactly zero, not nearly: the phase is reset at the end, so the dice comes to rest
    // unrotated.
    EXPECT_EQ (dice.spinPhase, 0.0f);

    // Forty more rolls of nine frames bring the sample to 369 faces with the nine above, so a
    // random face that is possible is practically certain to turn up.
    for (int roll = 0; roll < 40; ++roll)
    {
        dice.startAnimation();

        while (dice.isTimerRunning())
        {
            dice.timerCallback();
            faces.insert (dice.diceFace);
        }
    }

    dice.stopTimer();
    EXPECT_EQ (faces, (std::set<int> { 1, 2, 3, 4, 5, 6 }));
}

TEST_F (ButtonFixture, DiceShowsThePipsOfItsFace)
{
    // Pixels fully inside each pip position on a 38 x 38 button (face centre 19, 19).
    struct Spot
    {
        int x, y;
        // Faces that show a pip here; on the others the same pixel must not be white.
        std::set<int> facesWithPip;
    };

    // Reading the table by face gives the pip count: face 3 appears at the centre, top left and
    // bottom right, and face 6 at the four corners and both middle spots.
    const Spot spots[] = {
        { 18, 18, { 1, 3, 5 } },          // centre
        { 13, 13, { 2, 3, 4, 5, 6 } },    // top left
        { 24, 24, { 2, 3, 4, 5, 6 } },    // bottom right
        { 24, 13, { 4, 5, 6 } },          // top right
        { 13, 24, { 4, 5, 6 } },          // bottom left
        { 13, 18, { 6 } },                // middle left
        { 24, 18, { 6 } },                // middle right
    };

    IconButton dice (IconButton::dice, "tip");
    mount (dice, true);

    for (int face = 1; face <= 6; ++face)
    {
        // Set directly instead of rolling, so each face is drawn once and the result does not
        // depend on chance.
        dice.diceFace = face;
        const auto image = render (dice);

        for (const auto& spot : spots)
        {
            const auto expectPip = spot.facesWithPip.count (face) == 1;

            // Checks both directions, a missing pip and an extra one. The failure is added by hand
            // so that the image of the wrong face can be saved along with it.
            if (isWhite (pixel (image, spot.x, spot.y)) != expectPip)
            {
                ADD_FAILURE() << "face " << face << " at (" << spot.x << ", " << spot.y << "): pip expected " << expectPip;
                saveArtifact (image, "face-" + juce::String (face));
            }
        }
    }
}
