/*
 * Checks a piano keyboard and a two-position switch by their rendered pixels and by their answers
 * to mouse events. The pixel tests render a component before and after a change and compare
 * colours; on the keyboard the points come from the key rectangles, so they move with the layout.
 * The mouse tests mount a component in an EditorHarness first, then press, drag or release and
 * read the result. The MidiKeyboardState links test and keyboard: pixel tests write notes into it,
 * mouse tests read from it what the keyboard did.
 */
#include "editor/panel/KeyModeSwitch.h"
#include "editor/panel/TopazKeyboard.h"
#include "support/EditorHarness.h"

#include <memory>

using namespace EditorTest;

namespace
{
    // The keyboard as the panel sets it up: 36 white keys from note 36 across 1268 units.
    void setUpLikeThePanel (TopazKeyboard& keyboard)
    {
        keyboard.clearKeyMappings();
        keyboard.setSize (1268, 142);
        keyboard.setAvailableRange (24, 108);
        // 1268 / 36 is about 35.2 units a key. From note 36 that makes five octaves of seven white
        // keys plus one more, so the last white key is note 96, well inside the available range of
        // 24 to 108.
        keyboard.setKeyWidth (1268.0f / 36.0f);
        keyboard.setLowestVisibleKey (36);
        keyboard.setScrollButtonsVisible (false);
    }

    juce::Rectangle<int> keyArea (const TopazKeyboard& keyboard, int note)
    {
        return keyboard.getRectangleForKey (note).toNearestInt();
    }

    // Below the black keys on a white key; halfway down a black key.
    juce::Point<int> whiteBody (const TopazKeyboard& keyboard, int note)
    {
        // For a key that ends at y 142 the point is at y 102. A black neighbour must end above
        // that, or the tests would sample the wrong key.
        const auto key = keyArea (keyboard, note);
        return { key.getCentreX(), key.getBottom() - 40 };
    }

    juce::Point<int> blackBody (const TopazKeyboard& keyboard, int note)
    {
        return keyArea (keyboard, note).getCentre();
    }

    // Where a label goes: 30 units above a white key's bottom, 26 above a black key's.
    juce::Rectangle<int> labelRow (const TopazKeyboard& keyboard, int note, bool isBlack)
    {
        // A white key that ends at 142 gives the rows 112 to 129. A black key's bottom is first
        // raised by one unit, so one that ends at 99 gives 72 to 89.
        const auto key = keyArea (keyboard, note);
        const auto bottom = isBlack ? key.getBottom() - 1 : key.getBottom();
        return { key.getX(), bottom - (isBlack ? 26 : 30), key.getWidth(), 18 };
    }

    bool looksRed (juce::Colour c)
    {
        // The second condition keeps bright neutral colours out: white has red 255 but also green
        // 255. Red 200 passes with green 90 and fails with green 100. Blue is not looked at.
        return c.getRed() > 120 && c.getRed() > 2 * c.getGreen();
    }

    // Compares exact colours, so a one-step change in a channel counts. The area must lie inside
    // both images. An empty area gives 0, which would let a check for "no difference" pass without
    // looking at a pixel.
    int pixelsDifferingIn (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        auto count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += pixel (a, x, y) != pixel (b, x, y) ? 1 : 0;

        return count;
    }

    struct KeyboardFixture : ::testing::Test
    {
        KeyboardFixture()
        {
            setUpLikeThePanel (keyboard);
        }

        // Declared before the keyboard, which refers to it, so that it is built first and
        // destroyed last.
        juce::MidiKeyboardState state;
        TopazKeyboard keyboard { state };
    };

    using KeyboardPixels = KeyboardFixture;
}

TEST_F (KeyboardPixels, KeysDownTurnRed)
{
    const auto white = whiteBody (keyboard, 60);
    const auto black = blackBody (keyboard, 61);
    const auto other = whiteBody (keyboard, 64);

    // Taken before the notes go on, as proof that the sampled points are not red by themselves and
    // as the reference for the key that stays up.
    const auto up = render (keyboard);
    EXPECT_FALSE (looksRed (pixel (up, white.x, white.y)));
    EXPECT_FALSE (looksRed (pixel (up, black.x, black.y)));

    state.noteOn (1, 60, 0.8f);
    state.noteOn (1, 61, 0.8f);
    const auto down = render (keyboard);
    EXPECT_TRUE (looksRed (pixel (down, white.x, white.y)));
    EXPECT_TRUE (looksRed (pixel (down, black.x, black.y)));
    EXPECT_EQ (pixel (down, other.x, other.y), pixel (up, other.x, other.y)) << "a key that is not down keeps its look";
}

TEST_F (KeyboardPixels, LabelsAreDrawnOnlyWhereTheLabelFunctionGivesText)
{
    const auto plain = render (keyboard);

    // A function that returns empty text must look the same as no function at all, which is how
    // the plain image was drawn.
    keyboard.keyLabel = [] (int) { return juce::String(); };
    expectSameImage (render (keyboard), plain, "empty labels");

    keyboard.keyLabel = [] (int note) { return note == 60 || note == 61 ? juce::String ("K") : juce::String(); };
    const auto labelled = render (keyboard);

    // The threshold of 10 pixels asks for a visible glyph without tying the test to the exact
    // shape of the letter.
    EXPECT_GT (pixelsDifferingIn (plain, labelled, labelRow (keyboard, 60, false)), 10);
    EXPECT_GT (pixelsDifferingIn (plain, labelled, labelRow (keyboard, 61, true)), 10);

    // Notes 60 and 62 are neighbouring white keys with black key 61 between them, so their union
    // holds both labelled keys. It spans about x 493 to 563, and the two checks below cover the
    // full height on either side of it.
    const auto labelledKeys = keyArea (keyboard, 60).getUnion (keyArea (keyboard, 62));
    EXPECT_EQ (pixelsDifferingIn (plain, labelled, { 0, 0, labelledKeys.getX(), 142 }), 0) << "other keys stay bare";
    EXPECT_EQ (pixelsDifferingIn (plain, labelled, { labelledKeys.getRight(), 0, 1268 - labelledKeys.getRight(), 142 }), 0);
}

TEST (KeyboardMouse, AKeyHeldByTheMouseEndsWithTheKeyboard)
{
    EditorHarness harness (EditorHarness::Editor::none);
    juce::MidiKeyboardState state;
    // Held by pointer so that the test can destroy the keyboard in the middle of a press, while
    // the state lives on to be asked about the note.
    auto keyboard = std::make_unique<TopazKeyboard> (state);
    harness.mount (*keyboard, 1268, 142);
    setUpLikeThePanel (*keyboard);

    harness.press (*keyboard, whiteBody (*keyboard, 60).toFloat());
    // Stops here if the press started no note, because the check after the reset would then pass
    // without proving anything.
    ASSERT_TRUE (state.isNoteOn (1, 60));

    keyboard.reset();
    EXPECT_FALSE (state.isNoteOn (1, 60));

    // Lets the mouse go on another window, so later tests start with the button up.
    juce::Component elsewhere;
    harness.mount (elsewhere, 50, 50);
    harness.move (elsewhere, { 5, 5 });
}

TEST (KeyboardFocus, AClickOnAKeyLeavesTheFocusWithTheParent)
{
    EditorHarness harness (EditorHarness::Editor::none);
    juce::MidiKeyboardState state;
    juce::Component parent;
    TopazKeyboard keyboard { state };
    parent.setWantsKeyboardFocus (true);
    parent.addAndMakeVisible (keyboard);
    harness.mount (parent, 1268, 142);
    setUpLikeThePanel (keyboard);
    // The parent must hold the focus before the click, otherwise the later check could not tell
    // kept focus from focus that was never there.
    ASSERT_TRUE (harness.focus (parent));

    harness.click (keyboard, whiteBody (keyboard, 60).toFloat());

    // With false, a focused child does not count, so the check fails if the keyboard has taken the
    // focus for itself.
    EXPECT_TRUE (parent.hasKeyboardFocus (false));
    EXPECT_FALSE (state.isNoteOn (1, 60)) << "the note ends with the release";
}

namespace
{
    // The switch at the panel's size, inside a larger window so a release can land off it.
    struct SwitchHost : juce::Component
    {
        SwitchHost()
        {
            addAndMakeVisible (keySwitch);
            // The switch covers x 20 to 409 and y 20 to 95 of the host, so the drag to (550, 180)
            // in the mouse test ends well outside it.
            keySwitch.setBounds (20, 20, 390, 76);
            keySwitch.onClick = [this] { ++clicks; };
        }

        KeyModeSwitch keySwitch;
        int clicks = 0;
    };

    // Inside each segment, clear of its LED and label.
    const juce::Point<int> midiSegmentPoint { 40, 24 };
    const juce::Point<int> keysSegmentPoint { 350, 24 };
}

TEST (KeyModeSwitchPixels, OnlyTheCurrentPositionIsLit)
{
    KeyModeSwitch keySwitch;
    keySwitch.setSize (390, 76);

    // Both positions are tried on the same switch, and each pass checks the lit side and the dark
    // side, so a segment that stays lit after the change fails too.
    for (const auto computerKeys : { false, true })
    {
        keySwitch.computerKeysOn = computerKeys;
        const auto image = render (keySwitch);

        EXPECT_EQ (looksRed (pixel (image, midiSegmentPoint.x, midiSegmentPoint.y)), ! computerKeys);
        EXPECT_EQ (looksRed (pixel (image, keysSegmentPoint.x, keysSegmentPoint.y)), computerKeys);
        EXPECT_EQ (pixel (image, 20, 17).getBrightness() > 0.7f, ! computerKeys) << "MIDI LED";
        EXPECT_EQ (pixel (image, 173, 17).getBrightness() > 0.7f, computerKeys) << "COMPUTER KEYS LED";
    }
}

TEST (KeyModeSwitchPixels, HintLinesShowBelowTheStrip)
{
    KeyModeSwitch keySwitch;
    keySwitch.setSize (390, 76);
    const auto bare = render (keySwitch);

    keySwitch.hintText = "first line\nsecond line";
    const auto hinted = render (keySwitch);

    // The hint must leave the top 40 rows alone. Its two lines then fall in bands of 17 rows, 40
    // to 56 and 57 to 73, and each band is checked by itself so that a lost second line shows.
    EXPECT_EQ (pixelsDifferingIn (bare, hinted, { 0, 0, 390, 40 }), 0);
    EXPECT_GT (pixelsDifferingIn (bare, hinted, { 0, 40, 390, 17 }), 20);
    EXPECT_GT (pixelsDifferingIn (bare, hinted, { 0, 57, 390, 17 }), 20);
}

TEST (KeyModeSwitchMouse, EveryMouseUpClicksWhereverItIsReleased)
{
    EditorHarness harness (EditorHarness::Editor::none);
    SwitchHost host;
    harness.mount (host, 600, 200);
    auto& keySwitch = host.keySwitch;

    // The count is never reset, so each step expects one more than the step before, and a missing
    // or doubled click shows at the step that caused it.
    harness.click (keySwitch, { 100, 15 });
    EXPECT_EQ (host.clicks, 1);

    harness.rightClick (keySwitch, { 300, 15 });
    EXPECT_EQ (host.clicks, 2) << "any button";

    harness.press (keySwitch, { 100, 15 });
    // The target is given in the host's coordinates, while the press before it used the switch's
    // own.
    harness.dragTo (host, { 550, 180 });
    harness.release();
    EXPECT_EQ (host.clicks, 3) << "released off the switch";

    harness.click (keySwitch, { 200, 60 });
    EXPECT_EQ (host.clicks, 4) << "on the hint below the strip";
}
