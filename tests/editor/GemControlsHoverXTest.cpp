#include "editor/controls/GemKnob.h"
#include "editor/GemControlsFixture.h"

#include <gtest/gtest.h>

using namespace GemControlsTest;

// Hover is judged from the display's real pointer, so this suite moves it and runs alone.
TEST (GemControlsHoverXTest, WheelOnTheHoveredKnobReportsTheNewValue)
{
    EditorTest::EditorHarness harness (EditorTest::EditorHarness::Editor::none);
    ReportLog log;
    GemKnob knob (harness.processor().apvts, "cutoff", "Cutoff", 0xffd0103a, log.callback(), false);
    harness.mount (knob, 100, 120);
    auto& slider = *EditorTest::findAll<ZeroSnapSlider> (knob).front();
    auto* cutoff = harness.processor().apvts.getParameter ("cutoff");

    juce::Desktop::setMousePosition (slider.getScreenBounds().getCentre());
    harness.move (slider, { 50.0f, 50.0f });
    ASSERT_TRUE (TestSupport::pumpUntil ([&] { return slider.isMouseOver(); }, 2000)) << "the pointer never reached the knob";

    const auto before = cutoff->getCurrentValueAsText();
    log.reports.clear();
    harness.wheel (slider, { 50.0f, 50.0f }, 0.5f);

    // The wheel step is a short drag: its start reports the old value, the change the new one.
    EXPECT_EQ (log.reports, (std::vector<Report> { { "Cutoff", before }, { "Cutoff", cutoff->getCurrentValueAsText() } }));
    EXPECT_NE (before, cutoff->getCurrentValueAsText());

    juce::Desktop::setMousePosition (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea.getBottomRight()
                                     - juce::Point<int> (1, 1));
}
