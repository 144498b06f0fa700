/*
 * Checks a menu strip: which item answers at which point, what the items look like, and how the
 * right side is laid out. The fixture mounts the strip and lets each callback add a word to a
 * list, so a test can read which callbacks ran, how often and in what order. Hover state comes
 * from harness mouse moves, while the active item and the recording state are set directly.
 * Drawing is checked by colours at chosen points, and the layout by calling its static function
 * without a strip.
 */
#include "editor/look/Palette.h"
#include "editor/panel/MenuStrip.h"
#include "support/EditorHarness.h"

using namespace EditorTest;

namespace
{
    struct StripFixture : testing::Test
    {
        StripFixture()
        {
            strip.onFile = [this] { calls.add ("file"); };
            strip.onSettings = [this] { calls.add ("settings"); };
            strip.onRecord = [this] { calls.add ("record"); };
            harness.mount (strip, 1292, 34);
        }

        EditorHarness harness { EditorHarness::Editor::none };
        MenuStrip strip;
        juce::StringArray calls;
    };

    struct ZoneCase
    {
        float x, y;
        bool recording;
        const char* expected;   // the callback, or "" for none
        // 0 is the file item, 1 settings, 2 the record pill, and -1 no item.
        int hover;
    };

    const juce::Colour stripBackground = juce::Colours::black.withAlpha ((juce::uint8) 0x59);
}

TEST_F (StripFixture, ClicksAndHoverFollowTheInclusiveZones)
{
    const ZoneCase cases[] = {
        { 9, 17, false, "", -1 },           { 10, 17, false, "file", 0 },
        { 101, 17, false, "file", 0 },      { 102, 17, false, "", -1 },
        { 107, 17, false, "", -1 },         { 108, 17, false, "settings", 1 },
        { 235, 17, false, "settings", 1 },  { 236, 17, false, "", -1 },
        { 50, 2, false, "", -1 },           { 50, 3, false, "file", 0 },
        { 50, 30, false, "file", 0 },       { 50, 31, false, "", -1 },
        { 300, 17, false, "", -1 },         { 251, 17, true, "", -1 },
        { 252, 17, true, "record", 2 },     { 421, 17, true, "record", 2 },
        { 422, 17, true, "", -1 },          { 300, 30, true, "record", 2 },
        { 300, 31, true, "", -1 },          { 600, 17, true, "", -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y) + (c.recording ? " recording" : ""));
        strip.setRecordingState (c.recording, "0:01");
        // Empties the list so that it holds this case's calls alone. An expected "" then means no
        // call, and a doubled callback would read "file,file".
        calls.clear();

        // Moves first and checks the hover before clicking, so that the hover is seen to follow
        // from the move alone.
        harness.move (strip, { c.x, c.y });
        EXPECT_EQ (strip.hoverItem, c.hover);
        EXPECT_EQ (strip.getMouseCursor() == juce::MouseCursor::PointingHandCursor, c.hover != -1);

        harness.click (strip, { c.x, c.y });
        EXPECT_EQ (calls.joinIntoString (","), juce::String (c.expected));
    }
}

TEST_F (StripFixture, UnsetCallbacksAndLeavingAreHarmless)
{
    // The click lands in the file zone, so it does reach the point where the missing function
    // would be called.
    strip.onFile = nullptr;
    harness.click (strip, { 20, 17 });
    EXPECT_TRUE (calls.isEmpty());

    harness.move (strip, { 120, 17 });
    // Makes sure an item was hovered before the mouse leaves, otherwise the -1 below could simply
    // be the starting value.
    ASSERT_EQ (strip.hoverItem, 1);
    harness.move (strip, { 120, 60 });   // off the strip
    EXPECT_EQ (strip.hoverItem, -1);
}

TEST_F (StripFixture, RecordPillShowsOnlyWhileRecording)
{
    // A point of the pill clear of its dot, text and corners.
    constexpr int px = 410, py = 6;
    const auto pill = juce::Colour (0xff3a0a10);

    expectColourNear (render (strip), px, py, stripBackground, "idle");

    strip.setRecordingState (true, "1:05");
    // Without hover the pill is blended over the strip at alpha 0xcc, which is 204 of 255 or 80
    // percent; with hover it is opaque.
    expectColourNear (render (strip), px, py, stripBackground.overlaidWith (pill.withAlpha ((juce::uint8) 0xcc)), "recording");

    harness.move (strip, { 300, 17 });
    expectColourNear (render (strip), px, py, pill, "recording-hovered");

    // The mouse still rests where the pill was, so this also shows that hovering does not keep the
    // pill on screen.
    strip.setRecordingState (false, "1:05");
    expectColourNear (render (strip), px, py, stripBackground, "stopped");
}

TEST_F (StripFixture, ItemFaceShowsActiveThenHoveredThenPlain)
{
    // Near the top of the FILE item, above its text: the face's gradient at y 6.5.
    const auto at = [] (juce::Colour top, juce::Colour bottom)
    {
        // Pixel row 6 has its centre at 6.5, which is 3.5 units into a gradient 28 units long.
        // That is one eighth of the way from the top colour to the bottom one.
        return juce::ColourGradient (top, 0, 3, bottom, 0, 31, false).getColourAtPosition (3.5 / 28.0);
    };

    struct Case
    {
        int active;
        float hoverX;
        juce::Colour expected;
        const char* label;
    };

    const Case cases[] = {
        { 0, 55, at (Palette::red, Palette::maroon), "active-and-hovered" },
        { 1, 55, at (juce::Colour (0xff3a1720), juce::Colour (0xff1d0b0f)), "hovered" },
        { -1, 600, stripBackground, "plain" },
    };

    for (const auto& c : cases)
    {
        strip.activeItem = c.active;
        harness.move (strip, { c.hoverX, 17 });
        expectColourNear (render (strip), 55, 6, c.expected, c.label);
    }
}

TEST (MenuStripLayout, RightSideShrinksFromTheLeft)
{
    struct Case
    {
        float width;
        juce::Rectangle<float> label, divider, maker;
    };

    const Case cases[] = {
        { 1292, { 1158, 0, 120, 34 }, { 1144, 9, 1, 16 }, { 960, 0, 170, 34 } },
        { 300, { 166, 0, 120, 34 }, { 152, 9, 1, 16 }, { 0, 0, 138, 34 } },
        { 100, { 0, 0, 86, 34 }, { 0, 9, 0, 16 }, { 0, 0, 0, 34 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        const auto side = MenuStrip::layoutRightSide (c.width, 34);
        EXPECT_EQ (side.versionLabel, c.label);
        EXPECT_EQ (side.divider, c.divider);
        EXPECT_EQ (side.makerName, c.maker);
    }
}

TEST_F (StripFixture, RightSideDrawsTheLabelAndMakerName)
{
    const auto image = render (strip);
    const auto side = MenuStrip::layoutRightSide (1292, 34);

    // Looks for one pixel close to the colour anywhere in the area and stops at the first, because
    // where the strokes of a letter fall depends on the font.
    const auto holdsColour = [&] (juce::Rectangle<float> area, juce::Colour colour)
    {
        for (int y = (int) area.getY(); y < (int) area.getBottom(); ++y)
            for (int x = (int) area.getX(); x < (int) area.getRight(); ++x)
                if (coloursNear (image.getPixelAt (x, y), colour, 24))
                    return true;

        return false;
    };

    EXPECT_TRUE (holdsColour (side.versionLabel, Palette::paleGold));
    EXPECT_TRUE (holdsColour (side.makerName, Palette::ivory));
    // Row 17 is near the middle of the divider, which covers rows 9 to 24 of the one column at
    // 1144.
    expectColourNear (image, 1144, 17, Palette::bronze.withAlpha (1.0f), "divider", 12);

    // Asks for a failure in any of the checks above, so one saved image serves them all.
    if (HasFailure())
        saveArtifact (image, "strip");
}
