/*
 * Builds the plug-in's parameters with their ranges, defaults and text conversion.
 * createParameterLayout calls one helper per parameter kind; float parameters also pass through
 * withZeroSnapIfWanted, which may replace a linear range by one that pulls values near zero to
 * exactly zero. The processor finds parameters through the ids in inLayoutOrder, so that array,
 * the Index enum and the layout have to change together.
 */
#include "engine/processor/ParameterLayout.h"

#include "engine/processor/ValueText.h"

#include <cmath>

namespace ParameterIds
{
    // The processor fills rawParams through this array but reads it through the Index enum. An id
    // inserted or moved here and not there still compiles, and feeds one parameter's value into
    // another's field. Each id must also exist in the layout, because the processor's constructor
    // dereferences the parameter it finds.
    const std::array<const char*, count> inLayoutOrder {
        "vco1_wave", "vco1_oct", "vco1_pitch", "vco1_shape",
        "vco2_wave", "vco2_oct", "vco2_pitch", "vco2_shape",
        "xmod", "pitch_eg", "sync", "ring",
        "mix_vco1", "mix_vco2", "mix_noise",
        "cutoff", "resonance", "filter_eg", "filter_poles", "key_track", "filter_vel",
        "amp_a", "amp_d", "amp_s", "amp_r",
        "eg_a", "eg_d", "eg_s", "eg_r",
        "lfo_wave", "lfo_rate", "lfo_int", "lfo_target", "lfo_sync",
        "delay_time", "delay_fb", "delay_hpf", "delay_mix",
        "reverb_mix",
        "voice_mode", "voice_depth", "portamento", "drift", "vel_amp", "bend_range",
        "master"
    };
}

// Turns a proportion into a plain value. With -1200 to 1200 and a threshold of 0.5, proportion
// 0.5001 gives 0.24 and becomes 0, while 0.501 gives 2.4 and is kept.
float zeroSnapFrom0to1 (float start, float end, float proportion, float threshold)
{
    // Without the clamp, a proportion outside 0 to 1 would extrapolate past the ends of the range.
    const auto v = start + (end - start) * juce::jlimit (0.0f, 1.0f, proportion);
    return std::abs (v) < threshold ? 0.0f : v;
}

// Undoes the linear step but not the snap: a proportion of 0.5001 that snapped to 0 comes back as
// 0.5. The span is the divisor, so start and end must differ.
float linearTo0to1 (float start, float end, float value)
{
    return juce::jlimit (0.0f, 1.0f, (value - start) / (end - start));
}

// Applies the same snap to a plain value, so that a value set directly and one set by proportion
// settle on the same zero. Returning 0 is legal only if the range contains it, which
// withZeroSnapIfWanted checks.
float zeroSnapLegalValue (float start, float end, float value, float threshold)
{
    const auto clamped = juce::jlimit (start, end, value);
    return std::abs (clamped) < threshold ? 0.0f : clamped;
}

float getTimeSkew()
{
    // JUCE raises the proportion to 1 / skew, so the skew must satisfy 0.5 ^ (1 / skew) = 0.06,
    // which gives about 0.246. For 0.01 to 1.5 the midpoint is then 0.01 + 0.06 * 1.49, about
    // 0.099.
    return std::log (0.5f) / std::log (0.06f);
}

namespace
{
    using ValueToText = juce::String (*) (float, int);
    using ParameterList = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

    // Zero-snap threshold implied by a value text; 0 means none.
    float zeroSnapThresholdFor (ValueToText toText)
    {
        // The formatters are compared by address, so a wrapper or lambda around one of them would
        // get no snap. On a 0 to 1 value, 0.005 is half a percent.
        if (toText == formatPercent || toText == formatSignedPercent)
            return 0.005f;
        if (toText == formatCents)
            return 0.5f;
        if (toText == formatSemitones)
            return 0.05f;
        return 0.0f;
    }

    juce::NormalisableRange<float> withZeroSnapIfWanted (juce::NormalisableRange<float> range, ValueToText toText)
    {
        const auto threshold = zeroSnapThresholdFor (toText);
        // The replacement functions are linear and continuous, so a skewed or stepped range would
        // lose its shape and is returned unchanged. The range must also contain zero and reach
        // above it: mix_noise, 0 to 1, qualifies.
        const bool wanted = threshold > 0.0f && range.skew == 1.0f && range.interval <= 0.0f
                            && range.start <= 0.0f && range.end > 0.0f;

        if (! wanted)
            return range;

        // The threshold is captured by value because the range keeps these functions long after
        // this call returns. JUCE expects them in this order: from proportion, to proportion, snap
        // to legal value.
        return { range.start, range.end,
                 [threshold] (float s, float e, float p) { return zeroSnapFrom0to1 (s, e, p, threshold); },
                 [] (float s, float e, float v) { return linearTo0to1 (s, e, v); },
                 [threshold] (float s, float e, float v) { return zeroSnapLegalValue (s, e, v, threshold); } };
    }

    juce::NormalisableRange<float> linear (float start, float end)
    {
        // Interval 0 means no steps and skew 1 means linear, the two properties
        // withZeroSnapIfWanted looks for.
        return { start, end, 0.0f, 1.0f, false };
    }

    // Gives short times most of the control's travel: for amp_a, 0.0005 to 8, the midpoint is
    // about 0.48.
    juce::NormalisableRange<float> timeRange (float start, float end)
    {
        return { start, end, 0.0f, getTimeSkew(), false };
    }

    // The centre must lie strictly between start and end, since the skew comes from the logarithm
    // of its place in the span. For cutoff that place is 780 / 19980, about 0.039, giving a skew
    // near 0.214.
    juce::NormalisableRange<float> centred (float start, float end, float centre)
    {
        juce::NormalisableRange<float> range { start, end, 0.0f, 1.0f, false };
        range.setSkewForCentre (centre);
        return range;
    }

    // The default is in plain units, not a proportion. The formatter does double duty: it writes
    // the value's text and decides whether the range snaps to zero.
    void addFloatParameter (ParameterList& list, const char* id, const char* name,
                            juce::NormalisableRange<float> range, float defaultValue, ValueToText toText)
    {
        auto attributes = juce::AudioParameterFloatAttributes()
                              .withStringFromValueFunction (toText)
                              .withValueFromStringFunction (parseValueText);

        list.push_back (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name,
                                                                     withZeroSnapIfWanted (range, toText),
                                                                     defaultValue, attributes));
    }

    // The plain value of a choice is its index, and that index is what a saved state holds.
    // Reordering the choices, or inserting one before the end, would make old states select
    // something else.
    void addChoiceParameter (ParameterList& list, const char* id, const char* name,
                             const juce::StringArray& choices, int defaultIndex)
    {
        list.push_back (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, name,
                                                                      choices, defaultIndex));
    }

    void addBoolParameter (ParameterList& list, const char* id, const char* name)
    {
        list.push_back (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, name, false));
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    // Shared by both oscillators and the LFO, so a wave index means the same in all three.
    const juce::StringArray waves { "Saw", "Triangle", "Square" };
    const juce::StringArray octaves { "16'", "8'", "4'", "2'" };

    ParameterList p;

    addChoiceParameter (p, "vco1_wave", "VCO1 Wave", waves, 0);
    addChoiceParameter (p, "vco1_oct", "VCO1 Octave", octaves, 1);
    addFloatParameter (p, "vco1_pitch", "VCO1 Pitch", linear (-1200.0f, 1200.0f), 0.0f, formatCents);
    addFloatParameter (p, "vco1_shape", "VCO1 Shape", linear (0.0f, 1.0f), 0.0f, formatPercent);
    addChoiceParameter (p, "vco2_wave", "VCO2 Wave", waves, 0);
    addChoiceParameter (p, "vco2_oct", "VCO2 Octave", octaves, 1);
    // The default of 7 cents detunes VCO2 slightly against VCO1, whose pitch starts at 0 in the
    // same octave.
    addFloatParameter (p, "vco2_pitch", "VCO2 Pitch", linear (-1200.0f, 1200.0f), 7.0f, formatCents);
    addFloatParameter (p, "vco2_shape", "VCO2 Shape", linear (0.0f, 1.0f), 0.0f, formatPercent);
    addFloatParameter (p, "xmod", "Cross Mod", linear (0.0f, 1.0f), 0.0f, formatPercent);
    addFloatParameter (p, "pitch_eg", "Pitch EG Int", linear (-48.0f, 48.0f), 0.0f, formatSemitones);
    addBoolParameter (p, "sync", "Sync");
    addBoolParameter (p, "ring", "Ring");
    addFloatParameter (p, "mix_vco1", "VCO1 Level", linear (0.0f, 1.0f), 0.8f, formatPercent);
    addFloatParameter (p, "mix_vco2", "VCO2 Level", linear (0.0f, 1.0f), 0.6f, formatPercent);
    addFloatParameter (p, "mix_noise", "Noise Level", linear (0.0f, 1.0f), 0.0f, formatPercent);
    addFloatParameter (p, "cutoff", "Cutoff", centred (20.0f, 20000.0f, 800.0f), 3500.0f, formatFrequency);
    addFloatParameter (p, "resonance", "Resonance", linear (0.0f, 1.0f), 0.25f, formatPercent);
    addFloatParameter (p, "filter_eg", "Filter EG Int", linear (-1.0f, 1.0f), 0.35f, formatSignedPercent);
    addChoiceParameter (p, "filter_poles", "Filter Type", { "2-Pole", "4-Pole" }, 1);
    addChoiceParameter (p, "key_track", "Key Track", { "0%", "50%", "100%" }, 1);
    addFloatParameter (p, "filter_vel", "Filter Velocity", linear (0.0f, 1.0f), 0.3f, formatPercent);
    addFloatParameter (p, "amp_a", "Amp Attack", timeRange (0.0005f, 8.0f), 0.004f, formatTime);
    addFloatParameter (p, "amp_d", "Amp Decay", timeRange (0.002f, 8.0f), 0.6f, formatTime);
    addFloatParameter (p, "amp_s", "Amp Sustain", linear (0.0f, 1.0f), 0.8f, formatPercent);
    addFloatParameter (p, "amp_r", "Amp Release", timeRange (0.002f, 10.0f), 0.35f, formatTime);
    addFloatParameter (p, "eg_a", "EG Attack", timeRange (0.0005f, 8.0f), 0.003f, formatTime);
    addFloatParameter (p, "eg_d", "EG Decay", timeRange (0.002f, 8.0f), 0.45f, formatTime);
    addFloatParameter (p, "eg_s", "EG Sustain", linear (0.0f, 1.0f), 0.25f, formatPercent);
    addFloatParameter (p, "eg_r", "EG Release", timeRange (0.002f, 10.0f), 0.35f, formatTime);
    addChoiceParameter (p, "lfo_wave", "LFO Wave", waves, 1);
    addFloatParameter (p, "lfo_rate", "LFO Rate", centred (0.05f, 40.0f, 3.0f), 4.5f, formatFrequency);
    addFloatParameter (p, "lfo_int", "LFO Int", linear (0.0f, 1.0f), 0.0f, formatPercent);
    addChoiceParameter (p, "lfo_target", "LFO Target", { "Cutoff", "Shape", "Pitch" }, 0);
    addBoolParameter (p, "lfo_sync", "LFO Key Sync");
    addFloatParameter (p, "delay_time", "Delay Time", timeRange (0.01f, 1.5f), 0.32f, formatTime);
    // Stops short of 1, the gain at which a feedback loop no longer dies away.
    addFloatParameter (p, "delay_fb", "Delay Feedback", linear (0.0f, 0.95f), 0.4f, formatPercent);
    addFloatParameter (p, "delay_hpf", "Delay Hi Pass", centred (20.0f, 4000.0f, 300.0f), 250.0f, formatFrequency);
    addFloatParameter (p, "delay_mix", "Delay Mix", linear (0.0f, 1.0f), 0.0f, formatPercent);
    addFloatParameter (p, "reverb_mix", "Reverb Mix", linear (0.0f, 1.0f), 0.0f, formatPercent);
    addChoiceParameter (p, "voice_mode", "Voice Mode", { "Poly", "Duo", "Unison", "Mono" }, 0);
    addFloatParameter (p, "voice_depth", "Voice Mode Depth", linear (0.0f, 1.0f), 0.3f, formatPercent);
    addFloatParameter (p, "portamento", "Portamento", linear (0.0f, 1.0f), 0.0f, formatPercent);
    addFloatParameter (p, "drift", "Analog Drift", linear (0.0f, 1.0f), 0.2f, formatPercent);
    addFloatParameter (p, "vel_amp", "Amp Velocity", linear (0.0f, 1.0f), 0.5f, formatPercent);
    // A true integer parameter with steps 1 to 12 and default 2, so it needs neither a float range
    // nor a formatter.
    p.push_back (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "bend_range", 1 }, "Bend Range", 1, 12, 2));
    addFloatParameter (p, "master", "Master", linear (0.0f, 1.0f), 0.7f, formatPercent);

    // The list owns its parameters through unique_ptr, which cannot be copied; the move iterators
    // hand ownership to the layout and leave p holding null pointers.
    return { std::make_move_iterator (p.begin()), std::make_move_iterator (p.end()) };
}
