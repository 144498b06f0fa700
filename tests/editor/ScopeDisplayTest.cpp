/*
 * Feeds known samples to a scope display and checks its trigger, gain, lights, messages and
 * repaint requests. Samples go through the processor's FIFO, and a direct call of the timer
 * callback makes the scope take them in, since its own timer is stopped and its clock is a test
 * variable. The tests then read the scope's fields, look at pixels of a rendered image, or record
 * which areas it asks to repaint. The fixture's aliases only sort the tests into suites.
 */
#include "editor/panel/ScopeDisplay.h"
#include "engine/processor/TopazWrenProcessor.h"
#include "support/EditorHarness.h"
#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace EditorTest;

namespace
{
    std::vector<float> sine (int count, float amplitude)
    {
        // Period 100 with a phase that puts every rising crossing between samples
        // 100 m - 5 (negative) and 100 m - 4 (positive).
        std::vector<float> samples ((size_t) count);

        // The phase moves the crossings back by 0.3 / (2 pi) * 100 = 4.77 samples, so sample 95 is
        // negative, 96 is positive and none sits on zero.
        for (int k = 0; k < count; ++k)
            samples[(size_t) k] = amplitude * std::sin (juce::MathConstants<float>::twoPi * (float) k / 100.0f + 0.3f);

        return samples;
    }

    std::vector<float> constant (int count, float value)
    {
        return std::vector<float> ((size_t) count, value);
    }

    // Writes as a producer would: reserve, copy, then publish. The FIFO returns a second block
    // when the free space runs past the end of the buffer. A failed ASSERT leaves only this
    // helper, so the calling test goes on with nothing written.
    void feedScope (TopazWrenProcessor& processor, const std::vector<float>& samples)
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        processor.scopeFifo.prepareToWrite ((int) samples.size(), start1, size1, start2, size2);
        ASSERT_EQ (size1 + size2, (int) samples.size());

        for (int i = 0; i < size1; ++i)
            processor.scopeBuffer[(size_t) (start1 + i)] = samples[(size_t) i];

        for (int i = 0; i < size2; ++i)
            processor.scopeBuffer[(size_t) (start2 + i)] = samples[(size_t) (size1 + i)];

        // Until this call the reader does not see the samples, so it must follow both copies.
        processor.scopeFifo.finishedWrite (size1 + size2);
    }

    struct ScopeFixture : ::testing::Test
    {
        ScopeFixture()
        {
            // Without this the scope's own timer could add ticks between the test's steps and
            // change the gain and the flash.
            scope.stopTimer();
            scope.clock = [this] { return now; };
            // The pixel positions used below hold for this size only.
            scope.setSize (300, 296);
        }

        void tick (const std::vector<float>& samples)
        {
            feedScope (processor, samples);
            scope.timerCallback();
        }

        // Declared before the scope, which refers to it and must be destroyed first.
        TopazWrenProcessor processor;
        ScopeDisplay scope { processor };
        juce::uint32 now = 500000;
    };

    using ScopeTrace = ScopeFixture;
}

TEST_F (ScopeTrace, TriggersAtTheNewestRisingCrossingThatLeavesAWholeFrame)
{
    // A prefix moves the write position off zero, so the search wraps round the ring.
    tick (constant (1000, 0.0f));
    const auto wave = sine (4096, 0.5f);
    tick (wave);

    // The newest crossing at least 901 samples back: 3096 (100 m - 4 <= 4096 - 901).
    const std::vector<float> expected (wave.begin() + 3096, wave.begin() + 3096 + 900);
    EXPECT_EQ (scope.frame, expected);
    EXPECT_LE (wave[3095], 0.0f);
    EXPECT_GT (scope.frame[0], 0.0f);
    // The gain aims at 0.9 divided by the peak, here 1.8. Going down it jumps there; going up it
    // covers 4 % of the distance per tick.
    EXPECT_NEAR (scope.gain, 0.9f / 0.5f, 1.0e-3f) << "a louder target lowers the gain at once";
}

TEST_F (ScopeTrace, ALoudSignalWithoutCrossingKeepsTheFrameWhileTheGainAdapts)
{
    tick (sine (4096, 0.5f));
    const auto frameBefore = scope.frame;
    const auto gainBefore = scope.gain;

    // A steady 0.3 never rises through zero, yet is too loud to count as silence, so no new frame
    // is taken.
    tick (constant (4096, 0.3f));

    EXPECT_EQ (scope.frame, frameBefore);
    // The target is 0.9 / 0.3 = 3, so one tick moves the gain from 1.8 to 1.8 + 1.2 * 0.04 =
    // 1.848.
    EXPECT_NEAR (scope.gain, gainBefore + (0.9f / 0.3f - gainBefore) * 0.04f, 1.0e-5f);
}

TEST_F (ScopeTrace, FullScaleSetsGainAtOnceAndSilenceClimbsBackByFourPercent)
{
    tick (sine (4096, 1.0f));
    EXPECT_NEAR (scope.gain, 0.9f, 1.0e-3f);

    const auto fullScaleGain = scope.gain;
    tick (constant (4096, 0.0f));

    EXPECT_EQ (scope.frame, constant (900, 0.0f)) << "silence shows the newest samples, flat";
    // For silence the target is the upper limit 3.6 rather than a division by a zero peak: 0.9 +
    // 2.7 * 0.04 = 1.008.
    const auto afterOne = fullScaleGain + (3.6f - fullScaleGain) * 0.04f;
    EXPECT_NEAR (scope.gain, afterOne, 1.0e-5f);

    tick (constant (128, 0.0f));
    EXPECT_NEAR (scope.gain, afterOne + (3.6f - afterOne) * 0.04f, 1.0e-5f);

    // Each tick leaves 96 % of the distance, and 0.96^500 is about 1e-9, so the gain has settled
    // by then. It must come up to the limit without passing it.
    for (int i = 0; i < 500; ++i)
        tick (constant (128, 0.0f));

    EXPECT_LE (scope.gain, 3.6f);
    EXPECT_NEAR (scope.gain, 3.6f, 1.0e-3f);
}

TEST_F (ScopeTrace, NonFiniteSamplesAreStoredAsSilenceAndPaintSafely)
{
    auto wave = sine (4096, 0.5f);
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    // The bad values lie both far back and among the newest thousand samples, where the frame is
    // taken from; the very last sample is one of them.
    for (auto index : { 100, 3100, 3500, 4000 })
        wave[(size_t) index] = nan;

    wave[3300] = inf;
    wave[3600] = -inf;
    wave[4095] = inf;
    tick (wave);

    for (auto sample : scope.history)
        ASSERT_TRUE (std::isfinite (sample));

    for (auto sample : scope.frame)
        ASSERT_TRUE (std::isfinite (sample));

    EXPECT_TRUE (std::isfinite (scope.gain));
    EXPECT_GT (scope.gain, 0.0f);
    // This is the first tick, so positions in the wave and in the history agree, and 3300 held an
    // infinity.
    EXPECT_FLOAT_EQ (scope.history[3300], 0.0f);

    // Paints a trace built from that frame; a non-finite point would be undefined in JUCE.
    EXPECT_TRUE (scope.createComponentSnapshot (scope.getLocalBounds()).isValid());
}

TEST_F (ScopeTrace, WithoutSamplesFrameAndGainFreezeWhileLightsUpdate)
{
    tick (sine (4096, 0.5f));
    const auto frameBefore = scope.frame;
    const auto gainBefore = scope.gain;

    processor.voiceActivityMask = 0b101;
    processor.noteOnCounter = 3;
    // No samples were fed, so this tick finds the FIFO empty and has only the lights to update.
    scope.timerCallback();

    EXPECT_EQ (scope.frame, frameBefore);
    EXPECT_EQ (scope.gain, gainBefore);
    EXPECT_EQ (scope.lastVoiceMask, 0b101);
    EXPECT_EQ (scope.lastNoteOnCount, 3);
    EXPECT_FLOAT_EQ (scope.midiFlash, 1.0f);

    // The note counter has not moved since the last tick, so the flash fades by the factor 0.85
    // instead of starting again.
    scope.timerCallback();
    EXPECT_FLOAT_EQ (scope.midiFlash, 0.85f);
}

namespace
{
    // LED centres at the panel's size: voices at (97 + 12.5 j, 253), MIDI at (221, 253).
    bool ledLooksLit (ScopeDisplay& scope, int x)
    {
        // Renders afresh at each call, so the answer follows the scope's present state and not an
        // earlier picture.
        return pixel (render (scope), x, 253).getBrightness() > 0.7f;
    }

    bool voiceLedLooksLit (ScopeDisplay& scope, int voice)
    {
        // Odd voices have their centre halfway between two columns, voice 1 at 109.5 for example,
        // so the column read is half a pixel off the centre.
        return ledLooksLit (scope, 97 + juce::roundToInt (12.5f * (float) voice));
    }

    using ScopePixels = ScopeFixture;
}

TEST_F (ScopePixels, VoiceLedJIsLitExactlyWhenBitJIsSet)
{
    // There are eight lights, so bit 8 must have no effect: 0x100 leaves them all dark and 0x1ff
    // looks like 0xff.
    for (const auto mask : { 0, 0b1, 0b10100101, 0xff, 0x100, 0x1ff })
    {
        processor.voiceActivityMask = mask;
        scope.timerCallback();

        for (int voice = 0; voice < 8; ++voice)
            EXPECT_EQ (voiceLedLooksLit (scope, voice), (mask & (1 << voice)) != 0)
                << "mask " << mask << ", voice " << voice;
    }
}

TEST_F (ScopePixels, MidiLedFlashesOnANoteOnAndFades)
{
    const auto midiLed = [this] { return ledLooksLit (scope, 221); };

    // A tick with the counter unchanged, to show that the light starts dark and that the flash
    // comes from the increase below.
    scope.timerCallback();
    EXPECT_FALSE (midiLed());

    processor.noteOnCounter += 1;
    scope.timerCallback();
    EXPECT_TRUE (midiLed());

    // Twelve ticks are the fewest that do it: 0.85^11 is 0.167, still above the threshold, and
    // 0.85^12 is 0.142.
    for (int i = 0; i < 12; ++i)
        scope.timerCallback();

    EXPECT_FALSE (midiLed()) << "0.85^12 is below the 0.15 threshold";
}

TEST_F (ScopePixels, TwoScopesMadeAtDifferentTimesLookAlike)
{
    const auto first = render (scope);
    // Moves JUCE's shared random generator on, so a scope that drew its look from it would now
    // come out different.
    juce::Random::getSystemRandom().nextInt();

    ScopeDisplay later { processor };
    later.stopTimer();
    later.setSize (300, 296);

    expectSameImage (first, render (later), "two scopes");
    EXPECT_EQ (later.shards.size(), 230u);
}

TEST_F (ScopePixels, SilenceDrawsAFlatTraceOnTheCentreLine)
{
    tick (constant (4096, 0.0f));
    const auto image = render (scope);

    // The wave area is (42, 58, 216, 182): centre line at y 149.
    for (const auto x : { 60, 150, 240 })
    {
        // A zero sample stays on the centre line at any gain, 58 + 182 / 2 = 149; the second
        // point, 39 pixels higher, must show background.
        EXPECT_GT (pixel (image, x, 149).getBrightness(), 0.8f) << x;
        EXPECT_LT (pixel (image, x, 110).getBrightness(), 0.3f) << x;
    }
}

TEST_F (ScopePixels, MessageShowsForUnder1600MsAcrossAClockWrap)
{
    scope.presetName = "Topaz Init";
    const auto normal = render (scope);

    // 256 ms before the counter wraps, so the later cases have a current time smaller than the
    // start time.
    const juce::uint32 shownAt = 0xffffff00u;
    now = shownAt;
    scope.showMessage ("Octave", "C4");

    struct Case { juce::uint32 elapsed; bool drawn; };

    for (const auto& c : { Case { 0, true }, Case { 1599, true }, Case { 1600, false }, Case { 1700, false } })
    {
        // The sum wraps as well: 1599 ms after the start the clock reads 1599 - 256 = 1343. Only
        // an unsigned difference gives the true age.
        now = shownAt + c.elapsed;
        // Whether the message is drawn is judged by comparing with the normal header, so the check
        // needs no knowledge of the text's pixels.
        EXPECT_EQ (! sameImage (render (scope), normal), c.drawn) << c.elapsed << " ms";
    }
}

TEST_F (ScopePixels, AMessageWithAnEmptyTitleIsNeverShown)
{
    scope.presetName = "Topaz Init";
    const auto normal = render (scope);

    scope.showMessage ({}, "Computer");
    EXPECT_TRUE (sameImage (render (scope), normal));
}

TEST_F (ScopePixels, ASecondMessageReplacesTheFirstAndRestartsItsTime)
{
    ScopeDisplay reference { processor };
    reference.stopTimer();
    // The copied hook reads the same time variable, so both scopes share one clock.
    reference.clock = scope.clock;
    reference.setSize (300, 296);
    reference.showMessage ("Key Velocity", "110");
    const auto secondOnly = render (reference);
    const auto normal = render (scope);

    scope.showMessage ("Octave", "C4");
    now += 1000;
    scope.showMessage ("Key Velocity", "110");

    // Now 2000 ms after the first message, which would have ended at 1600, but only 1000 ms after
    // the second.
    now += 1000;
    EXPECT_TRUE (sameImage (render (scope), secondOnly));

    // The second message is now exactly 1600 ms old, the first moment at which it is no longer
    // drawn.
    now += 600;
    EXPECT_TRUE (sameImage (render (scope), normal));
}

namespace
{
    // The first and last column, in the header's rows, where two renders differ; an empty
    // range (first > last) when they do not.
    juce::Range<int> differingColumns (const juce::Image& a, const juce::Image& b, float scale)
    {
        // Rounded outwards, so a row that the scaled header covers only in part is searched too.
        const auto top = (int) std::floor (30.0f * scale), bottom = (int) std::ceil (58.0f * scale);
        // Starting values that any differing column replaces, whichever comes first.
        auto first = a.getWidth(), last = -1;

        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                {
                    first = juce::jmin (first, x);
                    last = juce::jmax (last, x);
                }

        // The end is the last differing column itself, not one past it. JUCE's Range raises an end
        // below its start to the start, so two equal images give an empty range.
        return { first, last };
    }
}

// A text too long for the room beside its title is fitted into that room, right-aligned.
TEST_F (ScopePixels, ALongMessageTextKeepsClearOfItsTitle)
{
    struct Message { const char* title; const char* text; };

    for (const auto& message : { Message { "Recording Saved", "Topaz Wren 2027-01-03 22-53-43.wav" },
                                 Message { "Recording", "to Topaz Wren 2027-01-03 22-53-43.wav" } })
    {
        for (const auto scale : { 0.5f, 1.0f, 1.5f })
        {
            const auto label = juce::String (message.title) + " at scale " + juce::String (scale);

            // The normal header without a preset name shows only "WAVEFORM", narrower
            // than either title, so where the title-only render differs is the title.
            now = 500000;
            scope.showMessage (message.title, {});
            // Moving 2000 ms on lets the message run out, which gives the plain header; moving
            // back by the same amount shows the title again without a new call.
            now += 2000;
            const auto background = render (scope, scale);
            now -= 2000;
            const auto titleOnly = render (scope, scale);
            scope.showMessage (message.title, message.text);
            const auto withText = render (scope, scale);

            const auto title = differingColumns (titleOnly, background, scale);
            // Both renders hold the same title, so only the added text differs.
            const auto text = differingColumns (withText, titleOnly, scale);
            ASSERT_FALSE (title.isEmpty()) << label;
            ASSERT_FALSE (text.isEmpty()) << label;

            if (text.getStart() <= title.getEnd())
                saveArtifact (withText, label);

            EXPECT_GT (text.getStart(), title.getEnd() + 1) << label << ": the text meets the title";
            EXPECT_GT ((float) text.getLength(), 50.0f * scale) << label << ": the text is still shown";
            EXPECT_NEAR ((float) text.getEnd(), 260.0f * scale, 3.0f * scale + 1.0f) << label << ": right-aligned";
        }
    }
}

namespace
{
    // Counts the paints that really take place, which a recorded request alone does not prove.
    struct PaintCountingScope : ScopeDisplay
    {
        using ScopeDisplay::ScopeDisplay;

        void paint (juce::Graphics& g) override
        {
            ++paints;
            ScopeDisplay::paint (g);
        }

        int paints = 0;
    };
}

// The window also paints when other windows on the shared display uncover it, so a step
// counts as repainting when the scope asks for a repaint; each request must then reach the
// screen.
TEST (ScopeRepaints, OnlyChangesAndTheMessageWindowRepaint)
{
    EditorHarness harness (EditorHarness::Editor::none);
    PaintCountingScope scope (harness.processor());
    scope.stopTimer();
    juce::uint32 now = 500000;
    scope.clock = [&now] { return now; };
    harness.mount (scope, 300, 296);

    // The scope takes ownership of the recorder, so it is not deleted here and the pointer is good
    // only while the scope keeps it. JUCE tells a component's cached image about each invalidated
    // area, which is how requests are seen.
    auto* requests = new RepaintRecorder();
    scope.setCachedComponentImage (requests);

    // The window's first paints come when the display gets round to them.
    ASSERT_TRUE (TestSupport::pumpUntil ([&scope] { return scope.paints > 0; }, 10000));
    requests->areas.clear();
    EditorHarness::pump (300);
    ASSERT_TRUE (requests->areas.isEmpty()) << "the scope keeps asking to repaint by itself";

    // Whether the step asked for a repaint, and the areas it asked for. A repaint that is
    // asked for must reach the window (waited for up to ten seconds); when none is expected,
    // messages run for 150 ms to catch a request made later.
    const auto repaints = [&] (bool expected, const std::function<void()>& step, juce::RectangleList<int>* areas = nullptr)
    {
        // Cleared, and the paint count read, before the step, so that only what the step causes is
        // counted.
        requests->areas.clear();
        const auto before = scope.paints;
        step();

        if (expected)
        {
            if (! TestSupport::pumpUntil ([&] { return ! requests->areas.isEmpty(); }, 2000))
                return false;

            EXPECT_TRUE (TestSupport::pumpUntil ([&] { return scope.paints > before; }, 10000))
                << "a requested repaint never reached the window";
        }
        else
        {
            EditorHarness::pump (150);
        }

        // Copied out, because the next call clears the recorder's list.
        if (areas != nullptr)
            *areas = requests->areas;

        return ! requests->areas.isEmpty();
    };

    const auto tickAt = [&] (juce::uint32 time) { return [&, time] { now = time; scope.timerCallback(); }; };

    EXPECT_FALSE (repaints (false, tickAt (500016))) << "nothing changed";

    juce::RectangleList<int> tickAreas;
    // Even silent samples make a new frame, so a tick that receives some asks for a repaint.
    EXPECT_TRUE (repaints (true, [&] { feedScope (harness.processor(), constant (128, 0.0f)); scope.timerCallback(); }, &tickAreas));
    EXPECT_TRUE (juce::Rectangle<int> (30, 28, 240, 240).contains (tickAreas.getBounds()))
        << "a tick repaints only the screen inside the bezel, not " << tickAreas.getBounds().toString();

    now = 0xfffffc00u; // the message window spans the counter's wrap
    EXPECT_TRUE (repaints (true, [&] { scope.showMessage ("Octave", "C4"); }));

    struct Step { juce::uint32 elapsed; bool repaints; };

    // The message is drawn for under 1600 ms, but ticks go on asking for repaints a little longer,
    // so one that comes after its end still removes it from the screen. At 1716 ms the scope is
    // quiet again. The start is 1024 ms before the wrap, so the step at 1000 falls before it and
    // the others after.
    for (const auto& step : { Step { 1000, true }, Step { 1650, true }, Step { 1700, true }, Step { 1716, false } })
        EXPECT_EQ (repaints (step.repaints, tickAt (0xfffffc00u + step.elapsed)), step.repaints) << step.elapsed << " ms";
}

using ScopePartialRepaints = ScopeFixture;

// A tick repaints only part of the screen; what it leaves alone must already be right.
TEST_F (ScopePartialRepaints, RepaintingOnlyTheRequestedAreasGivesTheFullPicture)
{
    struct Change { const char* name; std::function<void()> apply; };

    // The changes build on one another: each starts from the state the one before left, and the
    // second scale goes on from the end of the first. The preset name therefore toggles, so that
    // it is a real change in both passes.
    const std::vector<Change> changes {
        { "a new frame", [this] { tick (sine (1024, 0.5f)); } },
        { "a louder frame", [this] { tick (sine (1024, 1.0f)); } },
        { "silence", [this] { tick (constant (1024, 0.0f)); } },
        { "voices", [this] { processor.voiceActivityMask = 0b1011; scope.timerCallback(); } },
        { "a note-on", [this] { processor.noteOnCounter += 1; scope.timerCallback(); } },
        { "the flash fading", [this] { for (int i = 0; i < 12; ++i) scope.timerCallback(); } },
        { "a message", [this] { scope.showMessage ("Octave", "C4"); } },
        { "the message ending", [this] { now += 1650; scope.timerCallback(); now += 100; scope.timerCallback(); } },
        { "a new preset name", [this] { scope.setPresetName (scope.presetName == "Topaz Init" ? "Warm Ember Strings"
                                                                                              : "Topaz Init"); } },
        { "a frame during a message", [this] { scope.showMessage ("Cutoff", "1200 Hz"); tick (sine (1024, 0.8f)); } },
        { "a long message", [this] { scope.showMessage ("Recording Saved", "Topaz Wren 2027-01-03 22-53-43.wav"); } },
    };

    scope.presetName = "Topaz Init";
    // JUCE drops repaint requests of an invisible component before they reach the cached image, so
    // without this nothing would be recorded.
    scope.setVisible (true);
    auto* recorder = new RepaintRecorder();
    scope.setCachedComponentImage (recorder);

    for (const auto scale : { 1.0f, 1.5f })
    {
        // Stands for the window's contents. It is painted in full only here and then kept through
        // all the changes, so an area that a change forgot to request stays stale and shows up in
        // the comparison.
        auto onScreen = render (scope, scale);

        for (const auto& change : changes)
        {
            recorder->areas.clear();
            change.apply();

            {
                juce::Graphics g (onScreen);
                // The transform comes before the clip because the recorded areas are in the
                // scope's own coordinates. At scale 1.5 an odd edge falls inside a pixel, 31
                // becoming 46.5, which the partial repaint must also get right.
                g.addTransform (juce::AffineTransform::scale (scale));
                g.reduceClipRegion (recorder->areas);

                // With nothing requested the old picture is left as it is and must still match the
                // full render.
                if (! g.isClipEmpty())
                    scope.paintEntireComponent (g, true);
            }

            expectSameImage (onScreen, render (scope, scale),
                             juce::String ("after ") + change.name + " at scale " + juce::String (scale));
        }
    }
}

TEST_F (ScopePartialRepaints, EachChangeRepaintsOnlyItsOwnPart)
{
    scope.setVisible (true);
    auto* recorder = new RepaintRecorder();
    scope.setCachedComponentImage (recorder);

    // One point inside each of the three parts, the last on the light of voice 0.
    const juce::Point<int> header { 60, 44 }, traceCentre { 150, 149 }, voiceLed { 97, 253 };
    struct Case { const char* name; std::function<void()> apply; bool header, trace, lights; };

    // The cases that tick come first, because a tick while a message is up asks for repaints on
    // the message's account too. The preset name must request the header even though the message
    // is still showing.
    const std::vector<Case> cases {
        { "a frame", [this] { tick (sine (1024, 0.5f)); }, false, true, false },
        { "voices", [this] { processor.voiceActivityMask = 0b1; scope.timerCallback(); }, false, false, true },
        { "a message", [this] { scope.showMessage ("Octave", "C4"); }, true, false, false },
        { "a preset name", [this] { scope.setPresetName ("Crimson Pad"); }, true, false, false },
    };

    for (const auto& c : cases)
    {
        recorder->areas.clear();
        c.apply();

        EXPECT_EQ (recorder->areas.containsPoint (header), c.header) << c.name;
        EXPECT_EQ (recorder->areas.containsPoint (traceCentre), c.trace) << c.name;
        EXPECT_EQ (recorder->areas.containsPoint (voiceLed), c.lights) << c.name;
        // The bounds enclose all the recorded areas, so this also catches a request outside the
        // screen that none of the three points would reveal.
        EXPECT_TRUE (juce::Rectangle<int> (30, 28, 240, 240).contains (recorder->areas.getBounds())) << c.name;
    }
}
