/*
 * Holds the processor's parameter list against a hand-written table of ids, names, kinds, ranges,
 * defaults and choices. Each test that needs parameters builds its own processor and compares
 * plain values, converted from JUCE's normalised 0 to 1 form. Further tests check how the ranges
 * are skewed and how values close to zero snap to exactly zero, first through real parameters and
 * then through the bare conversion functions. The order of the table matters as much as its
 * content, because rows and parameters are paired by index.
 */
#include "engine/processor/ParameterLayout.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
    enum class Kind { Float, Choice, Bool, Int };

    // The numbers are plain values, not normalised ones. For a Choice row they are indexes into
    // the choices text: default 1 over "16'|8'|4'|2'" means 8'.
    struct LayoutRow
    {
        const char* id;
        const char* name;
        Kind kind;
        float start, end, defaultValue;
        const char* choices;   // "|"-separated, choice parameters only
    };

    // Row i is compared with parameter i and with ParameterIds::inLayoutOrder[i], so a parameter
    // that is added, removed or moved in the processor needs the same change here.
    const LayoutRow layoutTable[] = {
        { "vco1_wave", "VCO1 Wave", Kind::Choice, 0, 2, 0, "Saw|Triangle|Square" },
        { "vco1_oct", "VCO1 Octave", Kind::Choice, 0, 3, 1, "16'|8'|4'|2'" },
        { "vco1_pitch", "VCO1 Pitch", Kind::Float, -1200, 1200, 0, nullptr },
        { "vco1_shape", "VCO1 Shape", Kind::Float, 0, 1, 0, nullptr },
        { "vco2_wave", "VCO2 Wave", Kind::Choice, 0, 2, 0, "Saw|Triangle|Square" },
        { "vco2_oct", "VCO2 Octave", Kind::Choice, 0, 3, 1, "16'|8'|4'|2'" },
        { "vco2_pitch", "VCO2 Pitch", Kind::Float, -1200, 1200, 7, nullptr },
        { "vco2_shape", "VCO2 Shape", Kind::Float, 0, 1, 0, nullptr },
        { "xmod", "Cross Mod", Kind::Float, 0, 1, 0, nullptr },
        { "pitch_eg", "Pitch EG Int", Kind::Float, -48, 48, 0, nullptr },
        { "sync", "Sync", Kind::Bool, 0, 1, 0, nullptr },
        { "ring", "Ring", Kind::Bool, 0, 1, 0, nullptr },
        { "mix_vco1", "VCO1 Level", Kind::Float, 0, 1, 0.8f, nullptr },
        { "mix_vco2", "VCO2 Level", Kind::Float, 0, 1, 0.6f, nullptr },
        { "mix_noise", "Noise Level", Kind::Float, 0, 1, 0, nullptr },
        { "cutoff", "Cutoff", Kind::Float, 20, 20000, 3500, nullptr },
        { "resonance", "Resonance", Kind::Float, 0, 1, 0.25f, nullptr },
        { "filter_eg", "Filter EG Int", Kind::Float, -1, 1, 0.35f, nullptr },
        { "filter_poles", "Filter Type", Kind::Choice, 0, 1, 1, "2-Pole|4-Pole" },
        { "key_track", "Key Track", Kind::Choice, 0, 2, 1, "0%|50%|100%" },
        { "filter_vel", "Filter Velocity", Kind::Float, 0, 1, 0.3f, nullptr },
        { "amp_a", "Amp Attack", Kind::Float, 0.0005f, 8, 0.004f, nullptr },
        { "amp_d", "Amp Decay", Kind::Float, 0.002f, 8, 0.6f, nullptr },
        { "amp_s", "Amp Sustain", Kind::Float, 0, 1, 0.8f, nullptr },
        { "amp_r", "Amp Release", Kind::Float, 0.002f, 10, 0.35f, nullptr },
        { "eg_a", "EG Attack", Kind::Float, 0.0005f, 8, 0.003f, nullptr },
        { "eg_d", "EG Decay", Kind::Float, 0.002f, 8, 0.45f, nullptr },
        { "eg_s", "EG Sustain", Kind::Float, 0, 1, 0.25f, nullptr },
        { "eg_r", "EG Release", Kind::Float, 0.002f, 10, 0.35f, nullptr },
        { "lfo_wave", "LFO Wave", Kind::Choice, 0, 2, 1, "Saw|Triangle|Square" },
        { "lfo_rate", "LFO Rate", Kind::Float, 0.05f, 40, 4.5f, nullptr },
        { "lfo_int", "LFO Int", Kind::Float, 0, 1, 0, nullptr },
        { "lfo_target", "LFO Target", Kind::Choice, 0, 2, 0, "Cutoff|Shape|Pitch" },
        { "lfo_sync", "LFO Key Sync", Kind::Bool, 0, 1, 0, nullptr },
        { "delay_time", "Delay Time", Kind::Float, 0.01f, 1.5f, 0.32f, nullptr },
        { "delay_fb", "Delay Feedback", Kind::Float, 0, 0.95f, 0.4f, nullptr },
        { "delay_hpf", "Delay Hi Pass", Kind::Float, 20, 4000, 250, nullptr },
        { "delay_mix", "Delay Mix", Kind::Float, 0, 1, 0, nullptr },
        { "reverb_mix", "Reverb Mix", Kind::Float, 0, 1, 0, nullptr },
        { "voice_mode", "Voice Mode", Kind::Choice, 0, 3, 0, "Poly|Duo|Unison|Mono" },
        { "voice_depth", "Voice Mode Depth", Kind::Float, 0, 1, 0.3f, nullptr },
        { "portamento", "Portamento", Kind::Float, 0, 1, 0, nullptr },
        { "drift", "Analog Drift", Kind::Float, 0, 1, 0.2f, nullptr },
        { "vel_amp", "Amp Velocity", Kind::Float, 0, 1, 0.5f, nullptr },
        { "bend_range", "Bend Range", Kind::Int, 1, 12, 2, nullptr },
        { "master", "Master", Kind::Float, 0, 1, 0.7f, nullptr },
    };

    // Float is the fallback: a parameter that is none of the three tested classes is reported as
    // Float, whatever its real class.
    Kind kindOf (juce::AudioProcessorParameter* p)
    {
        if (dynamic_cast<juce::AudioParameterChoice*> (p) != nullptr) return Kind::Choice;
        if (dynamic_cast<juce::AudioParameterBool*> (p) != nullptr) return Kind::Bool;
        if (dynamic_cast<juce::AudioParameterInt*> (p) != nullptr) return Kind::Int;
        return Kind::Float;
    }

    float skewOf (juce::RangedAudioParameter* p) { return p->getNormalisableRange().skew; }
}

TEST (ParameterLayout, MatchesTheTableInLayoutOrder)
{
    TopazWrenProcessor processor;
    const auto& params = processor.getParameters();
    // Both are ASSERTs because the loop below uses the parameter index for the table and the id
    // list as well; going on after a mismatch would pair wrong rows or read past an end.
    ASSERT_EQ (params.size(), 46);
    ASSERT_EQ (std::size (layoutTable), ParameterIds::inLayoutOrder.size());

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& row = layoutTable[i];
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        SCOPED_TRACE (row.id);

        EXPECT_EQ (p->getParameterID(), row.id);
        EXPECT_STREQ (ParameterIds::inLayoutOrder[(size_t) i], row.id);
        EXPECT_EQ (p->getName (100), row.name);
        EXPECT_EQ (kindOf (p), row.kind);
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_FLOAT_EQ (p->getNormalisableRange().start, row.start);
        EXPECT_FLOAT_EQ (p->getNormalisableRange().end, row.end);
        // The default passes through the normalised float form, so the tolerance grows with the
        // span: about 0.002 for cutoff (20 to 20000), about 0.0000011 for a 0 to 1 range.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), row.defaultValue, 1e-6f + (row.end - row.start) * 1e-7f);
        // Compares addresses, not values: the stored pointer must be the very one the value tree
        // hands out for this id.
        EXPECT_EQ (processor.rawParams[(size_t) i], processor.apvts.getRawParameterValue (row.id));

        if (row.choices != nullptr)
            EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice*> (p)->choices,
                       juce::StringArray::fromTokens (row.choices, "|", ""));
    }
}

TEST (ParameterLayout, SkewsOfTimeAndCentredRanges)
{
    TopazWrenProcessor processor;
    auto skew = [&] (const char* id) { return skewOf (processor.apvts.getParameter (id)); };

    // 0.24637255 is ln 0.5 / ln 0.06, the skew with which JUCE's formula start + span * p^(1/skew)
    // puts p = 0.5 at 6 % of the span.
    for (auto* id : { "amp_a", "amp_d", "amp_r", "eg_a", "eg_d", "eg_r", "delay_time" })
        EXPECT_NEAR (skew (id), 0.24637255f, 1e-7f) << id;

    // By the same formula these three put the midpoint at about 800 Hz, 3 Hz and 300 Hz. For
    // cutoff, 0.5^(1/0.21372369) is about 0.039, and 20 + 0.039 * 19980 is about 800.
    EXPECT_NEAR (skew ("cutoff"), 0.21372369f, 1e-7f);
    EXPECT_NEAR (skew ("lfo_rate"), 0.26599929f, 1e-7f);
    EXPECT_NEAR (skew ("delay_hpf"), 0.26114640f, 1e-7f);

    // The normalised midpoint of a time range lands at start + 6 % of the span.
    struct Midpoint { const char* id; float seconds; };
    for (auto m : { Midpoint { "amp_a", 0.48047f }, Midpoint { "amp_d", 0.48188f },
                    Midpoint { "amp_r", 0.60188f }, Midpoint { "delay_time", 0.0994f } })
        EXPECT_NEAR (processor.apvts.getParameter (m.id)->convertFrom0to1 (0.5f), m.seconds, 1e-4f) << m.id;
}

TEST (ParameterLayout, ZeroSnapAppliesOnlyToPercentCentsAndSemitones)
{
    TopazWrenProcessor processor;
    auto plainAt = [&] (const char* id, float normalised)
    {
        auto* p = processor.apvts.getParameter (id);
        return p->convertFrom0to1 (normalised);
    };

    // Snapped results must be exactly 0, hence EXPECT_EQ. 0.004 lies under the percent threshold
    // of 0.005 and snaps, while 0.005 itself stays.
    EXPECT_EQ (plainAt ("vco1_shape", 0.004f), 0.0f);
    EXPECT_FLOAT_EQ (plainAt ("vco1_shape", 0.005f), 0.005f);
    EXPECT_EQ (plainAt ("vco1_pitch", 0.5001f), 0.0f);   // 0.24 ct is under the 0.5 ct threshold
    // 0.04 / 96 of the -48 to 48 range is 0.04 semitones, so these two lie just above and just
    // below zero: the snap works on the magnitude.
    EXPECT_EQ (plainAt ("pitch_eg", 0.5f + 0.04f / 96.0f), 0.0f);
    EXPECT_EQ (plainAt ("pitch_eg", 0.5f - 0.04f / 96.0f), 0.0f);
    EXPECT_FLOAT_EQ (plainAt ("delay_fb", 1.0f), 0.95f);
    EXPECT_EQ (plainAt ("delay_fb", 0.004f), 0.0f);
    EXPECT_EQ (plainAt ("filter_eg", 0.5f + 0.002f), 0.0f);   // +0.004 snaps to 0

    // Time and frequency parameters never snap; their lower ends are reachable.
    EXPECT_FLOAT_EQ (plainAt ("amp_a", 0.0f), 0.0005f);
    EXPECT_FLOAT_EQ (plainAt ("cutoff", 0.0f), 20.0f);
    EXPECT_FLOAT_EQ (plainAt ("lfo_rate", 0.0f), 0.05f);
}

TEST (ParameterLayout, ZeroSnapFunctionsAreStrictAtTheThreshold)
{
    // -1 + 2 * 0.5024 is 0.0048, under the threshold of 0.005 in the last argument, which is
    // measured in plain units.
    EXPECT_EQ (zeroSnapFrom0to1 (-1.0f, 1.0f, 0.5f + 0.0024f, 0.005f), 0.0f);
    EXPECT_FLOAT_EQ (zeroSnapLegalValue (0.0f, 1.0f, 0.005f, 0.005f), 0.005f);
    EXPECT_EQ (zeroSnapLegalValue (0.0f, 1.0f, 0.0049f, 0.005f), 0.0f);
    // Input out of range is clamped to the nearer end: 3 becomes 1 and -3 becomes 0. The
    // conversions below clamp too, so 2 / 0.95 and a normalised 1.7 both give 1.
    EXPECT_FLOAT_EQ (zeroSnapLegalValue (0.0f, 1.0f, 3.0f, 0.005f), 1.0f);
    EXPECT_FLOAT_EQ (zeroSnapLegalValue (0.0f, 1.0f, -3.0f, 0.005f), 0.0f);
    EXPECT_FLOAT_EQ (linearTo0to1 (0.0f, 0.95f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ (linearTo0to1 (-48.0f, 48.0f, 0.0f), 0.5f);
    EXPECT_FLOAT_EQ (zeroSnapFrom0to1 (0.0f, 1.0f, 1.7f, 0.005f), 1.0f);
}
