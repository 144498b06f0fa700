/*
 * Checks how the editor window gets its size: from a requested scale, the stored preference, the
 * screen height or a user's drag. The panel keeps a fixed layout of 1320 by 908 and only its
 * transform changes, so the tests compare window size and transform together. The harness owns the
 * editor, and its scope decides how long the editor lives.
 */
#include "editor/TopazWrenEditor.h"
#include "editor/WindowScale.h"
#include "editor/look/Palette.h"
#include "support/EditorHarness.h"

#include <cmath>
#include <limits>

using namespace EditorTest;

namespace
{
    TopazWrenEditor& editorOf (EditorHarness& harness)
    {
        auto* editor = dynamic_cast<TopazWrenEditor*> (harness.getEditor());
        EXPECT_NE (editor, nullptr) << "the processor's editor is not the product's window";
        return *editor;
    }

    // Gives an empty optional when there is no display, a case WindowScale has its own answer for.
    std::optional<double> primaryDisplayUserHeight()
    {
        if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            return (double) display->userArea.getHeight();

        return std::nullopt;
    }
}

TEST (EditorWindow, SetScaleSizesTheWindowOrFitsTheScreen)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto fitted = WindowScale::fitToScreen (primaryDisplayUserHeight());
    const auto fittedSize = juce::Point<int> ((int) (fitted * 1320), (int) (fitted * 908));

    struct Case { double scale; juce::Point<int> size; };
    // Sizes are cut to whole pixels, not rounded: 0.9 * 908 is 817.2 and gives 817. The product
    // 1.15 * 1320 falls just under 1518 in double arithmetic, hence 1517. The last four scales are
    // not usable and fall back to the size fitted to the screen.
    const Case cases[] = {
        { 0.75, { 990, 681 } },   { 0.9, { 1188, 817 } },  { 1.0, { 1320, 908 } },
        { 1.15, { 1517, 1044 } }, { 1.3, { 1716, 1180 } }, { 1.5, { 1980, 1362 } },
        { 0.5, { 660, 454 } },    { 1.8, { 2376, 1634 } },
        { 2.0, fittedSize },      { 0.4, fittedSize },     { nan, fittedSize },   { 0.0, fittedSize },
    };

    EditorHarness harness;
    auto& editor = editorOf (harness);

    for (const auto& c : cases)
    {
        // Sets an unrelated size first, so that a setScale which did nothing could not pass on the
        // size left by the previous case.
        editor.setSize (800, 500);
        editor.setScale (c.scale);
        EXPECT_EQ (editor.getWidth(), c.size.x) << "scale " << c.scale;
        EXPECT_EQ (editor.getHeight(), c.size.y) << "scale " << c.scale;
        EXPECT_FLOAT_EQ (editor.panel.getTransform().mat00, (float) editor.getWidth() / 1320.0f) << "scale " << c.scale;
        EXPECT_EQ (editor.panel.getBounds(), juce::Rectangle<int> (0, 0, 1320, 908));
    }
}

TEST (EditorWindow, FitToScreenFollowsTheMainDisplay)
{
    struct Case { std::optional<double> userHeight; double scale; juce::Point<int> size; };
    // A height of 700 leaves 610 for the panel, 90 less, so the scale is 610 / 908. At 1040 the
    // fit would exceed 1 and stops there; at 500 it would be about 0.45 and is raised to 0.55.
    // Without a display the scale is 0.86.
    const Case cases[] = {
        { 1040.0, 1.0, { 1320, 908 } },
        { 700.0, 610.0 / 908.0, { 886, 610 } },
        { 500.0, 0.55, { 726, 499 } },
        { std::nullopt, 0.86, { 1135, 780 } },
    };

    for (const auto& c : cases)
    {
        const auto s = WindowScale::choose (0.0, c.userHeight);
        EXPECT_NEAR (s, c.scale, 1.0e-12);
        EXPECT_EQ ((int) (s * 1320), c.size.x);
        EXPECT_EQ ((int) (s * 908), c.size.y);
    }

    EXPECT_FALSE (WindowScale::isUsable (std::numeric_limits<double>::quiet_NaN()));
}

TEST (EditorWindow, ConstrainerKeepsTheAspectWithinItsLimits)
{
    EditorHarness harness;
    auto& editor = editorOf (harness);

    EXPECT_EQ (editor.getConstrainer(), &editor.constrainer);
    EXPECT_DOUBLE_EQ (editor.constrainer.getFixedAspectRatio(), 1.4537444933920705);
    EXPECT_EQ (editor.constrainer.getMinimumWidth(), 660);
    EXPECT_EQ (editor.constrainer.getMinimumHeight(), 454);
    EXPECT_EQ (editor.constrainer.getMaximumWidth(), 2376);
    EXPECT_EQ (editor.constrainer.getMaximumHeight(), 1634);
    EXPECT_TRUE (editor.isResizable());

    // A user drag beyond the limits stops at them, in proportion.
    editor.setBoundsConstrained ({ 0, 0, 4000, 2000 });
    EXPECT_EQ (editor.getWidth(), 2376);
    // The exact height for this width is 2376 * 908 / 1320 = 1634.4, so a pixel of rounding is
    // allowed.
    EXPECT_NEAR (editor.getHeight(), 1634, 1);
}

TEST (EditorWindow, OpensAtTheStoredScale)
{
    getSharedPrefs()->properties->setValue ("uiScale", 0.9);
    {
        EditorHarness harness;
        EXPECT_EQ (editorOf (harness).getWidth(), 1188);
        EXPECT_EQ (editorOf (harness).getHeight(), 817);
    }
    // Preferences are shared between tests, so the value is removed to let later editors open
    // without it.
    getSharedPrefs()->properties->removeValue ("uiScale");
}

TEST (EditorWindow, ForcedHeightShowsNightBelowThePanel)
{
    EditorHarness harness;
    auto& editor = editorOf (harness);
    // A width of 990 gives scale 0.75, so the panel covers 681 of the 800 rows; both sampled
    // points, at 760 and 795, lie below it.
    editor.setSize (990, 800);

    EXPECT_FLOAT_EQ (editor.panel.getTransform().mat00, 0.75f);
    EXPECT_FLOAT_EQ (editor.panel.getTransform().mat11, 0.75f);

    const auto image = render (editor);
    expectColourNear (image, 495, 760, Palette::night, "below the scaled panel", 0);
    expectColourNear (image, 10, 795, Palette::night, "bottom left corner", 0);
}

TEST (EditorWindow, ScaleRequestAfterTheEditorIsGoneDoesNothing)
{
    std::function<void (double)> request;
    {
        EditorHarness harness;
        request = editorOf (harness).panel.onScaleRequest;
        ASSERT_TRUE (request != nullptr);
        request (1.0);
        EXPECT_EQ (editorOf (harness).getWidth(), 1320);
    }

    // The copied callback outlives the editor, so it has to notice that its target is gone; the
    // test passes if this call returns without touching it.
    request (1.5);
}
