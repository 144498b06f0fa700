/*
 * Performs user gestures on knobs, faders, selectors and toggles and compares the title and text
 * pairs they report with an expected list. One panel holds a control of each kind, and all of them
 * write to one log, so a stray report from any control shows up in the running case. Expected
 * texts are taken from the parameters themselves before and after the gesture. A second test binds
 * the controls to an id the tree does not have.
 */
#include "editor/controls/GemFader.h"
#include "editor/controls/GemKnob.h"
#include "editor/controls/GemSelector.h"
#include "editor/controls/GemToggle.h"
#include "editor/GemControlsFixture.h"

#include <gtest/gtest.h>

using namespace GemControlsTest;

namespace
{
    // For knobs and faders only: front() needs the control to contain at least one slider.
    ZeroSnapSlider& sliderOf (juce::Component& control)
    {
        return *EditorTest::findAll<ZeroSnapSlider> (control).front();
    }

    juce::Point<float> centreOf (const juce::Component& c)
    {
        return c.getLocalBounds().getCentre().toFloat();
    }

    // One of each control, bound to the processor's tree, all reporting into one log; the
    // bench's empty corner takes the mouse away from them.
    struct Panel
    {
        explicit Panel (EditorTest::EditorHarness& h)
            : harness (h),
              knob (tree(), "cutoff", "Cutoff", 0xffd0103a, log.callback(), false),
              fader (tree(), "amp_s", "S", 0xffd0103a, log.callback()),
              selector (tree(), "vco1_wave", "Wave", { "Saw", "Tri", "Sqr" }, 1, log.callback()),
              toggle (tree(), "sync", "SYNC", log.callback())
        {
            harness.mount (bench, 400, 260);
        }

        juce::AudioProcessorValueTreeState& tree() { return harness.processor().apvts; }

        juce::String textOf (const char* id) { return tree().getParameter (id)->getCurrentValueAsText(); }

        // The text the parameter would show after moving by a fraction of its normalised range.
        juce::String textOf (const char* id, float normalisedStep)
        {
            // Asks for the text without setting anything, so the parameter keeps its value. The
            // step is in normalised units: 0.0625 is a sixteenth of the slider's travel.
            auto* p = tree().getParameter (id);
            return p->getText (p->getValue() + normalisedStep, 0);
        }

        // This point lies outside all four controls: the selector ends at y 58, the toggle at y
        // 102 and the fader at x 162.
        void leave() { harness.move (bench, { 350.0f, 200.0f }); }

        // The order of these members matters, as C++ initialises them in declaration order. The
        // controls need the harness for tree() and the log for their callbacks, and the bench at
        // the end takes the addresses of the finished controls.
        EditorTest::EditorHarness& harness;
        ReportLog log;
        GemKnob knob;
        GemFader fader;
        GemSelector selector;
        GemToggle toggle;
        Bench bench { { &knob, { 0, 0, 100, 120 } }, { &fader, { 110, 0, 52, 246 } },
                      { &selector, { 170, 0, 206, 58 } }, { &toggle, { 170, 70, 88, 32 } } };
    };
}

TEST (GemControlsReport, UserActionsReportTitleAndValueText)
{
    EditorTest::EditorHarness harness (EditorTest::EditorHarness::Editor::none);
    Panel panel (harness);
    auto& knobSlider = sliderOf (panel.knob);
    auto& faderSlider = sliderOf (panel.fader);

    // Presses exactly where the thumb is now, so the press alone asks for no new value. A positive
    // drop moves the mouse down. The position is worked out on each call because an earlier case
    // may have moved the fader.
    const auto pressAtThumb = [&] (float drop)
    {
        const auto at = juce::Point<float> (faderSlider.getWidth() / 2.0f, faderSlider.getPositionOfValue (faderSlider.getValue()));
        harness.press (faderSlider, at);
        harness.dragTo (faderSlider, at + juce::Point<float> (0.0f, drop));
        harness.release();
    };

    // Filled in while the gesture runs and read when the expected list is built, so it has to live
    // outside both lambdas.
    juce::String halfway;
    using Texts = std::function<std::vector<Report> (const juce::String& before, const juce::String& after)>;

    struct Case
    {
        const char* what;
        const char* id;
        std::function<void()> act;
        Texts expected;
    };

    // The cases run in order on one panel and build on each other: the repeated gem click needs
    // the gem chosen just before, and the second toggle click needs the first. The selector is 206
    // wide with three columns of about 68.7, so x 103 falls in the middle one. Its report uses the
    // parameter's own name and choice text, "VCO1 Wave" and "Triangle", not the caption "Wave" or
    // the label "Tri".
    const Case cases[] {
        { "knob press without moving reports once, at drag start", "cutoff",
          [&] { harness.press (knobSlider, centreOf (knobSlider)); harness.release(); },
          [] (auto& before, auto&) { return std::vector<Report> { { "Cutoff", before } }; } },
        { "knob drag reports the start and every change", "cutoff",
          [&]
          {
              // Must be computed before the press, since it adds to the current value. The knob's
              // full travel is 240 pixels, so 15 pixels are 0.0625 of it; the second move ends at
              // 30 pixels, whose text is the "after" value.
              halfway = panel.textOf ("cutoff", 15.0f / 240.0f);
              harness.press (knobSlider, centreOf (knobSlider));
              harness.dragTo (knobSlider, centreOf (knobSlider) - juce::Point<float> (0.0f, 15.0f));
              harness.dragTo (knobSlider, centreOf (knobSlider) - juce::Point<float> (0.0f, 30.0f));
              harness.release();
          },
          [&] (auto& before, auto& after)
          {
              return std::vector<Report> { { "Cutoff", before }, { "Cutoff", halfway },
                                           { "Cutoff", after } };
          } },
        { "fader press at its thumb changes nothing and reports nothing", "amp_s",
          [&] { pressAtThumb (0.0f); },
          [] (auto&, auto&) { return std::vector<Report>(); } },
        { "fader drag reports the new value", "amp_s",
          [&] { pressAtThumb (40.0f); },
          [] (auto&, auto& after) { return std::vector<Report> { { "S", after } }; } },
        { "selector click reports the parameter's name and choice text", "vco1_wave",
          [&] { harness.click (panel.selector, { 103.0f, 30.0f }); },
          [] (auto&, auto&) { return std::vector<Report> { { "VCO1 Wave", "Triangle" } }; } },
        { "a click on the selected gem reports again", "vco1_wave",
          [&] { harness.click (panel.selector, { 103.0f, 30.0f }); },
          [] (auto&, auto&) { return std::vector<Report> { { "VCO1 Wave", "Triangle" } }; } },
        { "toggle click reports the state after the click", "sync",
          [&] { harness.click (panel.toggle, centreOf (panel.toggle)); },
          [] (auto&, auto&) { return std::vector<Report> { { "SYNC", "On" } }; } },
        { "a second toggle click reports off", "sync",
          [&] { harness.click (panel.toggle, centreOf (panel.toggle)); },
          [] (auto&, auto&) { return std::vector<Report> { { "SYNC", "Off" } }; } },
        { "outside changes while the mouse is elsewhere stay silent", "sync",
          [&]
          {
              // Each of the four controls gets an outside change, so one that reported it would
              // break the empty list.
              harness.host().setPlain ("cutoff", 1234.0f);
              harness.host().setPlain ("amp_s", 0.1f);
              harness.host().setPlain ("vco1_wave", 2.0f);
              harness.host().setPlain ("sync", 1.0f);
              // Lets pending messages run before the log is compared, so a report that arrives
              // late is still caught.
              EditorTest::EditorHarness::pump (50);
          },
          [] (auto&, auto&) { return std::vector<Report>(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The mouse leaves before the log is cleared, so anything reported because of the move is
        // not counted in the case.
        panel.leave();
        panel.log.reports.clear();
        const auto before = panel.textOf (c.id);

        c.act();

        // The "after" text is read here, when the gesture is complete.
        EXPECT_EQ (panel.log.reports, c.expected (before, panel.textOf (c.id)));
    }

    // Shows that the silence in the last case was not simply a change that never arrived: the
    // toggle was off after the previous click.
    EXPECT_TRUE (panel.toggle.getToggleState()) << "the outside change reached the toggle";
}

// The controls must survive being drawn and operated without a parameter behind them.
TEST (GemControlsReport, UnknownIdsBindNothingAndNeverReportAValue)
{
    EditorTest::EditorHarness harness (EditorTest::EditorHarness::Editor::none);
    auto& tree = harness.processor().apvts;
    ReportLog log;

    GemKnob knob (tree, "missing", "Knob", 0xffd0103a, log.callback(), true);
    GemFader fader (tree, "missing", "Fader", 0xffd0103a, log.callback());
    GemSelector selector (tree, "missing", "Selector", { "A", "B", "C" }, 0, log.callback());
    GemToggle toggle (tree, "missing", "TOGGLE", log.callback());

    Bench bench ({ { &knob, { 0, 0, 100, 120 } }, { &fader, { 110, 0, 52, 246 } },
                   { &selector, { 170, 0, 100, 60 } }, { &toggle, { 170, 70, 88, 32 } } });
    harness.mount (bench, 300, 260);

    // Runs through the gestures that would change a bound slider: drag, double-click, alt-click
    // and wheel.
    for (auto* slider : { &sliderOf (knob), &sliderOf (fader) })
    {
        const auto centre = centreOf (*slider);
        harness.press (*slider, centre);
        harness.dragTo (*slider, centre - juce::Point<float> (0.0f, 30.0f));
        harness.release();
        harness.doubleClick (*slider, centre);
        harness.click (*slider, centre, juce::ModifierKeys::altModifier);
        harness.wheel (*slider, centre, 0.5f);
    }

    // With three columns across 100 units, x 50 is in the second and x 80 in the third.
    harness.click (selector, { 50.0f, 40.0f });
    harness.doubleClick (selector, { 80.0f, 40.0f });
    // The images are thrown away; the point is that painting works with no parameter bound.
    EditorTest::render (knob);
    EditorTest::render (fader);
    EditorTest::render (selector);
    EXPECT_TRUE (log.reports.empty());

    // The toggle is the exception: it still has an on/off state of its own, so it flips and
    // reports its caption with that state.
    harness.click (toggle, centreOf (toggle));
    EXPECT_EQ (log.reports, (std::vector<Report> { { "TOGGLE", "On" } }));
    EXPECT_TRUE (toggle.getToggleState());
}
