/*
 * Checks the overlay card and the message dialog built on it: where card, content and X land on a
 * panel of 1320 by 908, which keys and clicks close it, how it is painted, and how long text
 * wraps. Geometry is read from the members after setBounds, while the key and render tests first
 * put the overlay in an EditorHarness window. Button clicks travel through the message loop, so a
 * test pumps it after triggerClick before it looks at the result.
 */
#include "editor/look/Painters.h"
#include "editor/look/TopazFonts.h"
#include "editor/look/TopazLookAndFeel.h"
#include "editor/overlays/MessageDialog.h"
#include "support/EditorHarness.h"

#include <gtest/gtest.h>

using namespace EditorTest;

namespace
{
    constexpr int panelWidth = 1320;
    constexpr int panelHeight = 908;

    // A bare surface of one known colour with a card laid over all of it, as the panel does.
    struct Surface : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (colour); }

        juce::Colour colour { 0xff80c060 };
    };

    // Mounts the overlay as its own window so routed keys reach it without input focus.
    struct MountedOverlay
    {
        explicit MountedOverlay (Overlay& o) : overlay (o)
        {
            harness.mount (overlay, panelWidth, panelHeight);
            overlay.setLookAndFeel (&look);
            overlay.onClose = [this] { ++closes; };
        }

        // The look is a member and dies right after this body, while the overlay belongs to the
        // test and lives on, so it has to let go of the look first.
        ~MountedOverlay() { overlay.setLookAndFeel (nullptr); }

        EditorHarness harness { EditorHarness::Editor::none };
        TopazLookAndFeel look;
        Overlay& overlay;
        int closes = 0;
    };

    // Gets the expected gold by drawing makeGoldGradient into a strip one pixel high and reading
    // column x, so the test follows the painter's own colours. x must lie from 0 to 1319.
    juce::Colour goldAt (float x, float x1, float x2)
    {
        juce::Image strip (juce::Image::ARGB, panelWidth, 1, true);
        juce::Graphics g (strip);
        g.setGradientFill (makeGoldGradient (x1, 0.0f, x2, 0.0f));
        g.fillAll();
        return strip.getPixelAt ((int) x, 0);
    }
}

TEST (Overlay, CardAndContentGeometryOnThePanel)
{
    // Each card is centred, so 620 by 300 starts at (1320 - 620) / 2 = 350 and (908 - 300) / 2 =
    // 304. The content is inset by 30 at the left and 82 at the top, and is 60 narrower and 112
    // lower than the card. The last card is smaller than those margins, which gives an empty
    // content size instead of a negative one; its odd sizes show halves rounding up, 639.5 to 640.
    const struct
    {
        int width, height;
        juce::Rectangle<int> card, content, close;
    } cases[] {
        { 620, 300, { 350, 304, 620, 300 }, { 380, 386, 560, 188 }, { 920, 318, 34, 34 } },
        { 640, 430, { 340, 239, 640, 430 }, { 370, 321, 580, 318 }, { 930, 253, 34, 34 } },
        { 960, 680, { 180, 114, 960, 680 }, { 210, 196, 900, 568 }, { 1090, 128, 34, 34 } },
        { 41, 101, { 640, 404, 41, 101 }, { 670, 486, 0, 0 }, { 631, 418, 34, 34 } },
    };

    for (const auto& c : cases)
    {
        Overlay overlay ("T", c.width, c.height);
        overlay.setBounds (0, 0, panelWidth, panelHeight);
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        EXPECT_EQ (overlay.cardBounds, c.card);
        EXPECT_EQ (overlay.contentBounds, c.content);
        EXPECT_EQ (overlay.closeButton.getBounds(), c.close);
        EXPECT_TRUE (overlay.closeButton.isVisible());
        EXPECT_EQ (overlay.closeButton.getButtonText(), "X");
        EXPECT_EQ (overlay.closeButton.getTooltip(), "Close");
    }
}

TEST (Overlay, EscapeClosesOnlyWithoutShiftCtrlOrAlt)
{
    Overlay overlay ("CARD", 620, 300);
    MountedOverlay mounted (overlay);

    const struct
    {
        juce::ModifierKeys mods;
        bool closes;
    } cases[] {
        { {}, true },
        { juce::ModifierKeys::shiftModifier, false },
        { juce::ModifierKeys::ctrlModifier, false },
        { juce::ModifierKeys::altModifier, false },
        { juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier), false },
    };

    for (const auto& c : cases)
    {
        mounted.closes = 0;
        // The result tells whether the key was used: Escape with a modifier held has to be left
        // for other handlers, not just ignored.
        const auto used = mounted.harness.keyPress (overlay, juce::KeyPress (juce::KeyPress::escapeKey, c.mods, 0));
        EXPECT_EQ (used, c.closes) << c.mods.getRawFlags();
        EXPECT_EQ (mounted.closes, c.closes ? 1 : 0) << c.mods.getRawFlags();
    }

    mounted.closes = 0;
    EXPECT_FALSE (mounted.harness.keyPress (overlay, juce::KeyPress ('a')));
    EXPECT_FALSE (mounted.harness.keyPress (overlay, juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (mounted.closes, 0);
}

TEST (Overlay, CloseRunsACopySoTheHandlerMayDropItself)
{
    Overlay overlay ("CARD", 620, 300);
    juce::String seen;
    const juce::String captured ("still alive after the handler was replaced");

    // captured is held by value inside the closure. If close() ran the stored function itself, the
    // assignment to null would free that string before the next statement reads it; a copy keeps
    // it alive until the handler returns.
    overlay.onClose = [&overlay, &seen, captured]
    {
        overlay.onClose = nullptr;  // destroys the stored function while it runs
        seen = captured;
    };

    overlay.closeButton.triggerClick();
    EditorHarness::pump (20);
    // By now onClose is empty, and calling an empty std::function throws, so this also checks that
    // close() copes without a handler.
    overlay.close();

    EXPECT_EQ (seen, captured);
    EXPECT_FALSE ((bool) overlay.onClose);
}

TEST (Overlay, ClicksOutsideTheCardReachNothingBelow)
{
    EditorHarness harness (EditorHarness::Editor::none);
    Surface surface;
    juce::TextButton below ("below");
    int belowClicks = 0, closes = 0;
    below.onClick = [&] { ++belowClicks; };
    surface.addAndMakeVisible (below);
    below.setBounds (20, 20, 100, 40);

    Overlay overlay ("CARD", 620, 300);
    overlay.onClose = [&] { ++closes; };
    surface.addAndMakeVisible (overlay);
    harness.mount (surface, panelWidth, panelHeight);
    overlay.setBounds (surface.getLocalBounds());

    // This is the centre of the button below. The overlay was added later, so it lies in front and
    // takes the click.
    harness.click (surface, { 60, 40 });
    harness.click (surface, { 400, 400 });   // on the card, away from its children
    EXPECT_EQ (belowClicks, 0);
    EXPECT_EQ (closes, 0);
    EXPECT_TRUE (overlay.isVisible());

    harness.click (surface, { 937, 335 });   // the X
    EXPECT_EQ (closes, 1);
}

TEST (Overlay, PaintsDimmedBackdropCardBodyAndGoldRule)
{
    EditorHarness harness (EditorHarness::Editor::none);
    Surface surface;
    harness.mount (surface, panelWidth, panelHeight);
    const auto bare = render (surface);

    MessageDialog dialog ("MESSAGE", "", "OK", "", {});
    surface.addAndMakeVisible (dialog);
    dialog.setBounds (surface.getLocalBounds());
    const auto shown = render (surface);

    // Black at alpha 0xa8 leaves 87/255 of what was there.
    const auto dimmed = bare.getPixelAt (60, 60);
    // For example the surface's green, 0xc0 or 192, becomes 192 * 87 / 255, about 65.5.
    const auto dimFactor = 1.0f - (float) 0xa8 / 255.0f;
    expectColourNear (shown, 60, 60, juce::Colour::fromFloatRGBA (dimmed.getFloatRed() * dimFactor,
                                                                  dimmed.getFloatGreen() * dimFactor,
                                                                  dimmed.getFloatBlue() * dimFactor, 1.0f),
                      "dimmed", 3);

    // x = 365 lies in the margin between the card edge at 350 and the content at 380, so no text
    // can cover it. The two rows are 6 pixels inside the card's top at 304 and bottom at 604.
    expectColourNear (shown, 365, 310, juce::Colour (0xff27121a), "body top", 4);
    expectColourNear (shown, 365, 598, juce::Colour (0xff10070a), "body bottom", 4);
    expectColourNear (shown, 660, 358, goldAt (660.0f, 380.0f, 940.0f), "gold rule", 6);
    expectColourNear (shown, 660, 361, shown.getPixelAt (660, 364), "below the rule is body", 4);
}

TEST (MessageDialog, ButtonsAndWhatEachOneRuns)
{
    std::vector<juce::String> events;

    MessageDialog single ("TITLE", "text", "OK", "", [&] { events.push_back ("confirm"); });
    single.setBounds (0, 0, panelWidth, panelHeight);
    EXPECT_EQ (single.confirmButton.getBounds(), juce::Rectangle<int> (790, 530, 150, 44));
    // An empty cancel label leaves the button out of the dialog altogether.
    EXPECT_EQ (single.cancelButton.getParentComponent(), nullptr);

    MessageDialog pair ("DELETE PRESET", "text", "DELETE", "CANCEL", [&] { events.push_back ("confirm"); });
    pair.onClose = [&] { events.push_back ("close"); };
    pair.setBounds (0, 0, panelWidth, panelHeight);
    EXPECT_EQ (pair.confirmButton.getBounds(), juce::Rectangle<int> (790, 530, 150, 44));
    EXPECT_EQ (pair.cancelButton.getBounds(), juce::Rectangle<int> (628, 530, 150, 44));
    EXPECT_EQ (pair.cancelButton.getParentComponent(), &pair);
    EXPECT_EQ (pair.confirmButton.getButtonText(), "DELETE");
    EXPECT_EQ (pair.cancelButton.getButtonText(), "CANCEL");

    pair.cancelButton.triggerClick();
    pair.closeButton.triggerClick();
    pair.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EditorHarness::pump (30);
    EXPECT_EQ (events, (std::vector<juce::String> { "close", "close", "close" }));

    events.clear();
    pair.confirmButton.triggerClick();
    EditorHarness::pump (30);
    // The order matters: the dialog reports its close before the confirm action runs.
    EXPECT_EQ (events, (std::vector<juce::String> { "close", "confirm" }));
}

TEST (MessageDialog, ALineTooWideWrapsInsteadOfBeingSqueezed)
{
    // One line a tenth wider than the 560-pixel text area: squeezing would keep it on one
    // line; the dialog wraps it onto a second.
    const auto font = makeLabelFont (16.5f);
    juce::String text;

    // 616 is 560 * 1.1. The loop stops at the first word that reaches it, and trimming the last
    // space still leaves the line wider than 560.
    while (font.getStringWidthFloat (text) < 616.0f)
        text << "Wren ";

    MessageDialog dialog ("MESSAGE", text.trim(), "OK", "", {});
    MountedOverlay mounted (dialog);
    const auto image = render (dialog);

    // Counts bright pixels in a band of rows across the text width, taking every second column.
    // The text is pale while the body's top colour is only about 0.15 bright (0x27 / 255), so 0.6
    // tells them apart.
    const auto inkInRows = [&] (int top, int bottom)
    {
        int ink = 0;

        for (int y = top; y < bottom; ++y)
            for (int x = 380; x < 940; x += 2)
                ink += image.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;

        return ink;
    };

    const auto lineHeight = (int) std::ceil (font.getHeight());
    EXPECT_GT (inkInRows (386, 386 + lineHeight), 0) << "first line";
    EXPECT_GT (inkInRows (386 + lineHeight, 386 + 2 * lineHeight), 0) << "second line";
    // The band starts 2 rows late to allow for ink that reaches past the line height, and ends 12
    // rows above the button at 530.
    EXPECT_EQ (inkInRows (386 + 2 * lineHeight + 2, 518), 0) << "nothing below the second line";
}
