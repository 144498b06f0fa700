/*
 * Drives the slider inside knobs and faders with drags, wheel steps and reset clicks, and checks
 * the parameter value that results. Each test works backwards from the value it wants to the mouse
 * distance that should produce it, using a travel of 240 pixels for the full range, or 960 when
 * shift is held at the press. The snapping tests use plain linear ranges, so any pull towards zero
 * comes from the slider. The last test checks layout alone.
 */
#include "editor/controls/GemFader.h"
#include "editor/controls/GemKnob.h"
#include "editor/GemControlsFixture.h"

#include <gtest/gtest.h>

using namespace GemControlsTest;

namespace
{
    constexpr float knobSide = 100.0f;
    const juce::Point<float> knobCentre { knobSide / 2.0f, knobSide / 2.0f };
    const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };

    // The control is expected to hold exactly one slider, so there is no doubt about which one the
    // gestures reach.
    ZeroSnapSlider& sliderOf (juce::Component& control)
    {
        auto sliders = EditorTest::findAll<ZeroSnapSlider> (control);
        EXPECT_EQ (sliders.size(), 1u);
        return *sliders.front();
    }

    // A 100 × 120 knob: a 100-unit slider square over a 20-unit caption strip.
    struct MountedKnob
    {
        // The tree is passed separately because it need not be the harness's own: the snapping
        // tests take only the window from the harness and their parameters from
        // PlainRangeProcessor.
        MountedKnob (EditorTest::EditorHarness& harness, juce::AudioProcessorValueTreeState& tree, const char* id,
                     ShowValueCallback report = {})
            : knob (tree, id, "Knob", 0xffd0103a, std::move (report), false)
        {
            harness.mount (knob, (int) knobSide, (int) knobSide + 20);
        }

        ZeroSnapSlider& slider() { return sliderOf (knob); }

        GemKnob knob;
    };

    // "start" is set before the press, "proposed" is the value the drag distance alone would give,
    // and "expected" is what is left after snapping.
    struct SnapCase
    {
        const char* id;
        float start;
        float proposed;
        bool shiftAtPress;
        float expected;
    };

    // Range -1 … 1 snaps within ±0.02 (±0.002 with shift), 0 … 10 within 0.08; ranges with
    // zero outside or at their top never snap.
    const SnapCase snapCases[] {
        { "bipolar", 0.0f, 0.019f, false, 0.0f },
        { "bipolar", 0.0f, -0.019f, false, 0.0f },
        { "bipolar", 0.0f, 0.021f, false, 0.021f },
        { "bipolar", 0.0f, -0.021f, false, -0.021f },
        { "bipolar", 0.5f, 0.01f, false, 0.0f },
        { "bipolar", 0.0f, 0.0019f, true, 0.0f },
        { "bipolar", 0.0f, -0.0019f, true, 0.0f },
        { "bipolar", 0.0f, 0.0021f, true, 0.0021f },
        { "bipolar", 0.0f, 0.019f, true, 0.019f },
        { "decade", 0.0f, 0.07f, false, 0.0f },
        { "decade", 0.0f, 0.1f, false, 0.1f },
        { "decade", 0.0f, 0.07f, true, 0.07f },
        { "frequency", 20.0f, 100.0f, false, 100.0f },
        { "negative", 0.0f, -0.04f, false, -0.04f },
    };
}

TEST (GemControlsSlider, DragSnapsToZeroByRangeAndShiftAtPress)
{
    PlainRangeProcessor fixture;
    EditorTest::EditorHarness harness (EditorTest::EditorHarness::Editor::none);

    for (const auto& c : snapCases)
    {
        SCOPED_TRACE (juce::String (c.id) + " from " + juce::String (c.start) + " to " + juce::String (c.proposed)
                      + (c.shiftAtPress ? " with shift" : ""));

        // A new knob for each case, so a shift press in one cannot affect the next.
        MountedKnob mounted (harness, fixture.apvts, c.id);
        fixture.setPlain (c.id, c.start);

        const auto& range = fixture.apvts.getParameter (c.id)->getNormalisableRange();
        const auto extent = c.shiftAtPress ? 960.0f : 240.0f;
        // Turns the wanted change into pixels. On "bipolar", 0 to 0.019 is 0.019 / 2 * 240 = 2.28
        // pixels up; with shift, 0.0019 takes 0.912 pixels. A falling value gives a negative rise,
        // which moves the mouse down.
        const auto rise = (c.proposed - c.start) / (range.end - range.start) * extent;
        const auto keys = c.shiftAtPress ? shift : juce::ModifierKeys();

        harness.press (mounted.slider(), knobCentre, keys);
        harness.dragTo (mounted.slider(), knobCentre - juce::Point<float> (0.0f, rise), keys);
        harness.release (keys);

        // The tolerance grows with the range: about 0.000003 on "bipolar" and 0.02 on "frequency".
        // It stays far below the smallest gap between a snapped and an unsnapped result, 0.0021.
        EXPECT_NEAR (fixture.getPlain (c.id), c.expected, 1.0e-6f * (range.end - range.start) + 1.0e-6f);
    }
}

// The fine travel of a shift press must end with that drag. If it stayed at 960 pixels, the second
// drag would add only 0.25 and end at 5.75.
TEST (GemControlsSlider, PlainPressAfterShiftPressDragsAtNormalExtent)
{
    PlainRangeProcessor fixture;
    EditorTest::EditorHarness harness (EditorTest::EditorHarness::Editor::none);
    MountedKnob mounted (harness, fixture.apvts, "decade");
    fixture.setPlain ("decade", 5.0f);

    harness.press (mounted.slider(), knobCentre, shift);
    harness.dragTo (mounted.slider(), knobCentre - juce::Point<float> (0.0f, 48.0f), shift);
    harness.release();
    EXPECT_NEAR (fixture.getPlain ("decade"), 5.5f, 1.0e-4f) << "48 px of a 960 px extent";

    harness.press (mounted.slider(), knobCentre);
    harness.dragTo (mounted.slider(), knobCentre - juce::Point<float> (0.0f, 24.0f));
    harness.release();
    EXPECT_NEAR (fixture.getPlain ("decade"), 6.5f, 1.0e-4f) << "24 px of the saved 240 px extent";
}

// Targets lie outside the ±0.02 snap zone, so it is the crossing of zero that stops the step.
// Steps that start at zero or stay on one side must arrive unchanged.
TEST (GemControlsSlider, WheelStepAcrossZeroLandsOnZero)
{
    struct WheelCase
    {
        float start;
        float target;
        float expected;
    };

    const WheelCase cases[] {
        { 0.3f, -0.1f, 0.0f },
        { -0.3f, 0.1f, 0.0f },
        { 0.0f, 0.05f, 0.05f },
        { 0.3f, 0.1f, 0.1f },
        { -0.1f, -0.4f, -0.4f },
    };

    PlainRangeProcessor fixture;
    EditorTest::EditorHarness harness (EditorTest::EditorHarness::Editor::none);
    MountedKnob mounted (harness, fixture.apvts, "bipolar");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " towards " + juce::String (c.target));
        fixture.setPlain ("bipolar", c.start);

        // juce::Slider moves 0.15 of the range per unit of wheel travel.
        harness.wheel (mounted.slider(), knobCentre, (c.target - c.start) / 2.0f / 0.15f);

        EXPECT_NEAR (fixture.getPlain ("bipolar"), c.expected, 1.0e-5f);
    }
}

TEST (GemControlsSlider, DoubleClickAndAltClickReturnToTheDefault)
{
    EditorTest::EditorHarness harness (EditorTest::EditorHarness::Editor::none);
    auto& tree = harness.processor().apvts;
    // Written out rather than read from the parameter, so a changed default makes this test fail.
    const auto defaultCutoff = 3500.0f;

    GemKnob knob (tree, "cutoff", "Cutoff", 0xffd0103a, {}, false);
    GemFader fader (tree, "cutoff", "Cutoff", 0xffd0103a, {});
    Bench bench ({ { &knob, { 0, 0, 100, 120 } }, { &fader, { 110, 0, 52, 246 } } });
    harness.mount (bench, 170, 250);

    const auto gestures = {
        std::function<void (ZeroSnapSlider&)> ([&] (ZeroSnapSlider& s) { harness.doubleClick (s, s.getLocalBounds().getCentre().toFloat()); }),
        std::function<void (ZeroSnapSlider&)> ([&] (ZeroSnapSlider& s) { harness.click (s, s.getLocalBounds().getCentre().toFloat(), juce::ModifierKeys::altModifier); }),
    };

    // The casts give both pointers one type, which the braced list needs.
    for (auto* control : { (juce::Component*) &knob, (juce::Component*) &fader })
    {
        int gesture = 0;

        for (const auto& resetBy : gestures)
        {
            SCOPED_TRACE (juce::String (control == &knob ? "knob" : "fader") + (gesture++ == 0 ? ", double-click" : ", alt-click"));
            // Moves away from the default before each gesture, so one that does nothing cannot
            // pass.
            harness.host().setPlain ("cutoff", 200.0f);
            resetBy (sliderOf (*control));
            EXPECT_NEAR (harness.host().getPlain ("cutoff"), defaultCutoff, 0.5f);
        }
    }
}

TEST (GemControlsSlider, KnobSquareSitsCentredAboveItsCaption)
{
    struct LayoutCase
    {
        int width, height;
        juce::Rectangle<int> slider;
    };

    // The bottom 20 units are the caption and the slider takes a square of the remaining height,
    // with the spare width split evenly. For 80 x 84 that gives a side of 64 and a left margin of
    // (80 - 64) / 2 = 8.
    const LayoutCase cases[] {
        { 80, 84, { 8, 0, 64, 64 } },
        { 128, 136, { 6, 0, 116, 116 } },
        { 92, 100, { 6, 0, 80, 80 } },
    };

    EditorTest::EditorHarness harness (EditorTest::EditorHarness::Editor::none);

    for (const auto& c : cases)
    {
        GemKnob knob (harness.processor().apvts, "cutoff", "Cutoff", 0xffd0103a, {}, false);
        // Setting the size is enough to trigger the layout, so no window is needed.
        knob.setSize (c.width, c.height);
        EXPECT_EQ (sliderOf (knob).getBounds(), c.slider) << c.width << " x " << c.height;
    }

    GemFader fader (harness.processor().apvts, "amp_a", "A", 0xffd0103a, {});
    fader.setSize (52, 246);
    // The fader keeps its full width and gives 24 units at the bottom to its caption: 246 - 24 =
    // 222.
    EXPECT_EQ (sliderOf (fader).getBounds(), juce::Rectangle<int> (0, 0, 52, 222));
}
