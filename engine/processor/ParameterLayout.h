#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace ParameterIds
{
    constexpr int count = 46;

    // Position of each parameter in the layout (and in rawParams).
    enum Index : int
    {
        vco1_wave, vco1_oct, vco1_pitch, vco1_shape, vco2_wave, vco2_oct,
        vco2_pitch, vco2_shape, xmod, pitch_eg, sync, ring,
        mix_vco1, mix_vco2, mix_noise, cutoff, resonance, filter_eg,
        filter_poles, key_track, filter_vel, amp_a, amp_d, amp_s,
        amp_r, eg_a, eg_d, eg_s, eg_r, lfo_wave,
        lfo_rate, lfo_int, lfo_target, lfo_sync, delay_time, delay_fb,
        delay_hpf, delay_mix, reverb_mix, voice_mode, voice_depth, portamento,
        drift, vel_amp, bend_range, master,
    };


    // Every parameter id in layout order; the index is the parameter's place in rawParams.
    extern const std::array<const char*, count> inLayoutOrder;
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// Remap functions of the zero-snap range; the threshold is bound by the range's lambdas.
float zeroSnapFrom0to1 (float rangeStart, float rangeEnd, float proportion, float threshold);
float linearTo0to1 (float rangeStart, float rangeEnd, float value);
float zeroSnapLegalValue (float rangeStart, float rangeEnd, float value, float threshold);

// Time ranges land their normalised midpoint at start + 6 % of the span.
float getTimeSkew();
