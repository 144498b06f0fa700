/*
 * Ties MIDI controller numbers to parameter ids. The processor's constructor walks the table once
 * and stores each resolved parameter under its controller number, so incoming messages need an
 * index, not a search.
 */
#pragma once

#include <array>

struct ControllerMapping
{
    // Used directly as an index into ccParams, so it must lie within that array; of two entries
    // with one number, the later would win.
    int controller;
    // Must match an id in the parameter layout, or the lookup yields null and the controller is
    // ignored.
    const char* parameterId;
};

// The 39 MIDI controllers that move a parameter, in ascending controller order. The engine
// itself answers 1, 64, 120, 121 and 123; those are not here.
inline constexpr std::array<ControllerMapping, 39> ccParameterMap { {
    { 5, "portamento" },   { 7, "master" },       { 16, "amp_a" },       { 17, "amp_d" },
    { 18, "amp_s" },       { 19, "amp_r" },       { 20, "eg_a" },        { 21, "eg_d" },
    { 22, "eg_s" },        { 23, "eg_r" },        { 24, "lfo_rate" },    { 26, "lfo_int" },
    { 27, "voice_depth" }, { 29, "delay_hpf" },   { 30, "delay_time" },  { 31, "delay_fb" },
    { 33, "mix_noise" },   { 34, "vco1_pitch" },  { 35, "vco2_pitch" },  { 36, "vco1_shape" },
    { 37, "vco2_shape" },  { 39, "mix_vco1" },    { 40, "mix_vco2" },    { 41, "xmod" },
    { 42, "pitch_eg" },    { 43, "cutoff" },      { 44, "resonance" },   { 45, "filter_eg" },
    { 48, "vco1_oct" },    { 49, "vco2_oct" },    { 50, "vco1_wave" },   { 51, "vco2_wave" },
    { 56, "lfo_target" },  { 57, "lfo_wave" },    { 80, "sync" },        { 81, "ring" },
    { 84, "filter_poles" },{ 91, "reverb_mix" },  { 94, "delay_mix" }
} };
