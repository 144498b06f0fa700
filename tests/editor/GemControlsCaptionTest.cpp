#include "editor/controls/GemFader.h"
#include "editor/controls/GemKnob.h"
#include "editor/GemControlsFixture.h"

#include <gtest/gtest.h>

using namespace GemControlsTest;

namespace
{
    // Knob and fader buffered to images, as the panel holds them, so the bench shows only
    // what a control itself asked to repaint; the bench's right part is empty.
    struct CaptionBench
    {
        explicit CaptionBench (EditorTest::EditorHarness& h)
            : harness (h),
              knob (tree(), "cutoff", "Cutoff", 0xffd0103a, {}, false),
              fader (tree(), "amp_s", "S", 0xffd0103a, {})
        {
            knob.setBufferedToImage (true);
            fader.setBufferedToImage (true);
            harness.mount (bench, 400, 260);
        }

        juce::AudioProcessorValueTreeState& tree() { return harness.processor().apvts; }

        void leave() { harness.move (bench, emptyCorner); }

        EditorTest::EditorHarness& harness;
        GemKnob knob;
        GemFader fader;
        Bench bench { { &knob, { 0, 0, 100, 120 } }, { &fader, { 110, 0, 52, 246 } } };
        const juce::Point<float> emptyCorner { 350.0f, 200.0f };
    };

    ZeroSnapSlider& sliderOf (juce::Component& control)
    {
        return *EditorTest::findAll<ZeroSnapSlider> (control).front();
    }

    // The strip under the slider, where the caption or the value read-out is painted.
    juce::Rectangle<int> captionStrip (juce::Component& control)
    {
        const auto slider = sliderOf (control).getBounds();
        return control.getLocalBounds().withTop (slider.getBottom());
    }

    // The caption as the window shows it: the bench painted through the control's image.
    juce::Image shownCaption (CaptionBench& b, juce::Component& control)
    {
        const auto strip = captionStrip (control).translated (control.getX(), control.getY());
        return EditorTest::render (b.bench).getClippedImage (strip).createCopy();
    }

    // The caption as the control paints it now, from scratch.
    juce::Image freshCaption (juce::Component& control)
    {
        return EditorTest::render (control).getClippedImage (captionStrip (control)).createCopy();
    }
}

TEST (GemControlsCaption, ValueShowsWhileHoveredOrDraggedAndTheLabelReturnsOnLeaving)
{
    EditorTest::EditorHarness harness (EditorTest::EditorHarness::Editor::none);
    CaptionBench b (harness);

    for (auto* control : { static_cast<juce::Component*> (&b.knob), static_cast<juce::Component*> (&b.fader) })
    {
        SCOPED_TRACE (control->getName());
        auto& slider = sliderOf (*control);
        const auto centre = slider.getLocalBounds().getCentre().toFloat();
        const auto outside = b.bench.getLocalPoint (&slider, centre).withX (b.emptyCorner.x);

        b.leave();
        const auto label = freshCaption (*control);
        EditorTest::expectSameImage (shownCaption (b, *control), label, "idle");

        harness.move (slider, centre);
        EXPECT_FALSE (EditorTest::sameImage (freshCaption (*control), label)) << "the value replaces the label";
        EditorTest::expectSameImage (shownCaption (b, *control), freshCaption (*control), "hovered");

        b.leave();
        EditorTest::expectSameImage (shownCaption (b, *control), label, "after hovering");

        // A drag that leaves the control keeps the value up until the button is released.
        harness.press (slider, centre);
        harness.dragTo (slider, centre + juce::Point<float> (0.0f, 30.0f));
        harness.dragTo (b.bench, outside + juce::Point<float> (0.0f, 40.0f));
        EXPECT_FALSE (EditorTest::sameImage (freshCaption (*control), label));
        EditorTest::expectSameImage (shownCaption (b, *control), freshCaption (*control), "dragged outside");

        harness.release();
        EditorTest::expectSameImage (shownCaption (b, *control), label, "released outside");
    }
}
