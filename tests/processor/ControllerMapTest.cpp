/*
 * Sends MIDI controller messages through a whole processor and checks which parameters move.
 * Rendering only leaves a controller's latest value in pendingCC; the parameters change when
 * handleUpdateNowIfNeeded runs afterwards, so a change needs both steps in that order. Parameter
 * values are compared as normalised lists, whose index also serves for
 * ParameterIds::inLayoutOrder.
 */
#include "engine/processor/ControllerMap.h"
#include "engine/processor/ParameterLayout.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
    std::vector<float> normalisedValues (TopazWrenProcessor& processor)
    {
        std::vector<float> values;

        for (auto* p : processor.getParameters())
            values.push_back (p->getValue());

        return values;
    }

    void sendController (ProcessorHarness& h, int controller, int value, int offset = 0)
    {
        h.addEvent (juce::MidiMessage::controllerEvent (1, controller, value), offset);
    }

    // An id outside the layout gives -1, which a caller must rule out before using the result as
    // an index.
    int layoutIndexOf (const char* id)
    {
        for (size_t i = 0; i < ParameterIds::inLayoutOrder.size(); ++i)
            if (juce::String (ParameterIds::inLayoutOrder[i]) == id)
                return (int) i;

        return -1;
    }
}

TEST (ControllerMap, EachMappedControllerMovesExactlyItsOwnParameter)
{
    for (const auto& mapping : ccParameterMap)
    {
        // A new processor for each mapping starts from its initial values again, so an earlier
        // controller's change cannot hide a stray one.
        ProcessorHarness h;
        const auto before = normalisedValues (*h.processor);
        const auto target = layoutIndexOf (mapping.parameterId);
        ASSERT_GE (target, 0);

        // A value far from every default, so the mapped parameter is sure to move.
        const auto value = before[(size_t) target] > 0.5f ? 0 : 127;
        sendController (h, mapping.controller, value);
        h.render (128);
        h.processor->handleUpdateNowIfNeeded();

        const auto after = normalisedValues (*h.processor);

        for (size_t i = 0; i < after.size(); ++i)
        {
            // The value sent is an end of the range: a parameter above 0.5 gets 0 and must land on
            // 0, another gets 127 and must land on 127 / 127 = 1. Stepped parameters reach both
            // ends too.
            if ((int) i == target)
                EXPECT_FLOAT_EQ (after[i], (float) value / 127.0f) << "CC " << mapping.controller;
            else
                EXPECT_EQ (after[i], before[i]) << "CC " << mapping.controller << " moved " << ParameterIds::inLayoutOrder[i];
        }
    }
}

TEST (ControllerMap, UnmappedControllersMoveNothing)
{
    std::set<int> mapped;
    for (const auto& mapping : ccParameterMap)
        mapped.insert (mapping.controller);

    ProcessorHarness h;
    const auto before = normalisedValues (*h.processor);

    // Controllers 120, 121 and 123 are MIDI's all sound off, reset all controllers and all notes
    // off: commands, not values. The others are sent at the sample of their own number, so 256
    // samples cover them.
    for (int cc = 0; cc < 128; ++cc)
        if (mapped.count (cc) == 0 && cc != 120 && cc != 123 && cc != 121)
            sendController (h, cc, 127, cc);

    h.render (256);
    h.processor->handleUpdateNowIfNeeded();
    EXPECT_EQ (normalisedValues (*h.processor), before);
}

TEST (ControllerMap, LastValueInABlockWinsAndRangesAreFollowed)
{
    ProcessorHarness h;
    sendController (h, 43, 10, 0);
    sendController (h, 43, 90, 5);
    sendController (h, 43, 127, 9);
    sendController (h, 50, 64, 12);
    h.render (128);

    // One slot per controller keeps just the newest value, so 10 and 90 are gone. The update
    // empties the slot to -1, because 0 is a value a controller can send.
    EXPECT_EQ (h.processor->pendingCC[43].load(), 127);
    h.processor->handleUpdateNowIfNeeded();
    EXPECT_EQ (h.processor->pendingCC[43].load(), -1);

    EXPECT_FLOAT_EQ (h.getPlain ("cutoff"), 20000.0f);
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice*> (h.processor->apvts.getParameter ("vco1_wave"))->getIndex(), 1);
}

TEST (ControllerMap, PrepareDropsPendingControllerValues)
{
    ProcessorHarness h;
    sendController (h, 43, 127);
    h.render (128);
    // The 127 is still pending here, as no update has run since the render. If it survived the
    // prepare, cutoff would go to 20000.
    h.processor->prepareToPlay (48000.0, 128);
    h.processor->handleUpdateNowIfNeeded();
    EXPECT_FLOAT_EQ (h.getPlain ("cutoff"), 3500.0f);
}

TEST (ControllerMap, BindsTheDocumentedControllerNumbers)
{
    // Written out independently of ccParameterMap, so a wrong number there shows up here.
    const std::pair<int, const char*> documented[] = {
        { 5, "portamento" },   { 7, "master" },      { 16, "amp_a" },      { 17, "amp_d" },
        { 18, "amp_s" },       { 19, "amp_r" },      { 20, "eg_a" },       { 21, "eg_d" },
        { 22, "eg_s" },        { 23, "eg_r" },       { 24, "lfo_rate" },   { 26, "lfo_int" },
        { 27, "voice_depth" }, { 29, "delay_hpf" },  { 30, "delay_time" }, { 31, "delay_fb" },
        { 33, "mix_noise" },   { 34, "vco1_pitch" }, { 35, "vco2_pitch" }, { 36, "vco1_shape" },
        { 37, "vco2_shape" },  { 39, "mix_vco1" },   { 40, "mix_vco2" },   { 41, "xmod" },
        { 42, "pitch_eg" },    { 43, "cutoff" },     { 44, "resonance" },  { 45, "filter_eg" },
        { 48, "vco1_oct" },    { 49, "vco2_oct" },   { 50, "vco1_wave" },  { 51, "vco2_wave" },
        { 56, "lfo_target" },  { 57, "lfo_wave" },   { 80, "sync" },       { 81, "ring" },
        { 84, "filter_poles" },{ 91, "reverb_mix" }, { 94, "delay_mix" },
    };

    TopazWrenProcessor processor;
    std::map<int, juce::String> expected (std::begin (documented), std::end (documented));
    // A map keeps one entry per key, so a controller number listed twice would make it smaller
    // than 39.
    ASSERT_EQ (expected.size(), 39u);

    for (int cc = 0; cc < 128; ++cc)
    {
        auto* bound = processor.ccParams[(size_t) cc];
        const auto found = expected.find (cc);

        // Both sides use the same text for "no parameter", so a binding that is not in the list
        // fails as surely as a missing one.
        const auto boundId = bound != nullptr ? bound->getParameterID() : juce::String ("<none>");
        EXPECT_EQ (boundId, found != expected.end() ? found->second : juce::String ("<none>")) << "CC " << cc;
    }
}
