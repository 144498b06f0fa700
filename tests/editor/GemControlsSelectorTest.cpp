/*
 * Clicks a gem selector at chosen points and reads the choice back from the parameter, then goes
 * the other way and sets the parameter to see which gem lights up. Hit testing divides the width
 * evenly among the choices, and a caption takes a strip at the top that does not respond.
 */
#include "editor/controls/GemSelector.h"
#include "editor/GemControlsFixture.h"

#include <gtest/gtest.h>

using namespace GemControlsTest;

TEST (GemControlsSelector, ClicksHitTheGemColumnsBelowTheCaption)
{
    // For caption clicks, "before" equals "after" but differs from the column under the mouse, so
    // a wrong hit would show. At the column edge, 33.3 / 33.33 is just below 1 and gives column 0,
    // while 33.4 gives column 1.
    struct HitCase
    {
        juce::Point<float> at;
        int before;
        int after;
    };

    // 100 × 60 with three choices and a caption: columns of 33.3 units, gems from y 16.
    const HitCase cases[] {
        { { 33.4f, 30.0f }, 0, 1 },
        { { 50.0f, 10.0f }, 0, 0 },
        { { 50.0f, 15.9f }, 2, 2 },
        { { 0.0f, 16.0f }, 2, 0 },
        { { 33.3f, 59.0f }, 2, 0 },
        { { 66.7f, 40.0f }, 0, 2 },
        { { 99.4f, 59.4f }, 1, 2 },
    };

    EditorTest::EditorHarness harness (EditorTest::EditorHarness::Editor::none);
    GemSelector selector (harness.processor().apvts, "vco1_wave", "Wave", { "Saw", "Tri", "Sqr" }, 1, {});
    harness.mount (selector, 100, 60);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.at.toString());
        harness.host().setPlain ("vco1_wave", (float) c.before);

        harness.click (selector, c.at);

        EXPECT_EQ (juce::roundToInt (harness.host().getPlain ("vco1_wave")), c.after);
    }
}

// Four columns of 25 units: x 60 is 2.4 columns in, so index 2. At y 2 the click would land in the
// caption strip if there were one.
TEST (GemControlsSelector, WithoutCaptionTheWholeHeightHits)
{
    EditorTest::EditorHarness harness (EditorTest::EditorHarness::Editor::none);
    GemSelector selector (harness.processor().apvts, "voice_mode", "", { "Poly", "Duo", "Unison", "Mono" }, 0, {});
    harness.mount (selector, 100, 60);

    harness.click (selector, { 60.0f, 2.0f });

    EXPECT_EQ (juce::roundToInt (harness.host().getPlain ("voice_mode")), 2);
    // 100 / 25 is 4, one past the last index.
    EXPECT_EQ (selector.segmentAt ({ 100.0f, 30.0f }), -1) << "the right edge belongs to no column";
}

TEST (GemControlsSelector, TheLitGemFollowsTheParameterFromAnySource)
{
    EditorTest::EditorHarness harness (EditorTest::EditorHarness::Editor::none);
    // Set before the selector exists, so the first image shows what it picked up at construction.
    harness.host().setPlain ("vco1_oct", 3.0f);
    GemSelector selector (harness.processor().apvts, "vco1_oct", "Octave", { "16'", "8'", "4'", "2'" }, 0, {});
    harness.mount (selector, 200, 60);

    // Gem i is centred at (25 + 50 i, 30); the selected one glows and shines scarlet.
    const auto redAtGem = [&] (const juce::Image& image, int index) { return (int) image.getPixelAt (25 + 50 * index, 30).getRed(); };
    // Returns the index of the reddest gem; on a tie the lower index wins.
    const auto litGem = [&] (const juce::Image& image)
    {
        int brightest = 0;

        for (int i = 1; i < 4; ++i)
            if (redAtGem (image, i) > redAtGem (image, brightest))
                brightest = i;

        return brightest;
    };

    auto image = EditorTest::render (selector);
    EXPECT_EQ (litGem (image), 3) << "the initial value";
    // Some gem always comes out brightest, even by a hair, so the lit one must also lead an unlit
    // one by a clear margin.
    EXPECT_GT (redAtGem (image, 3), redAtGem (image, 0) + 40);

    harness.host().setPlain ("vco1_oct", 1.0f);
    image = EditorTest::render (selector);
    EXPECT_EQ (litGem (image), 1) << "an outside change";

    // Only a failed run leaves an image, and it is the latest one rendered.
    if (::testing::Test::HasFailure())
        EditorTest::saveArtifact (image, "selector");
}
