/*
 * Plain data records for the synth's settings and running state. They have no methods, so the code
 * using them must keep related fields in step. Settings arrive in EngineParams for a block and
 * reach the voices through VoiceContext, which also carries live values such as bend, vibrato and
 * pressure. SynthVoice holds what one note must remember between samples, including its two
 * envelopes.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

// One value per parameter, in engine units (cents, semitones, seconds, hertz, fractions,
// choice indexes). The processor fills it once per block; the initial values never reach
// the sound because a snapshot is applied in prepare and at the top of every block.
struct EngineParams
{
    // In the numbering of Lanes::oscillator, 0 is the saw, 1 the folded triangle and anything else
    // the pulse.
    int vco1_wave = 0, vco2_wave = 0;
    int vco1_oct = 1, vco2_oct = 1;
    float vco1_pitch = 0.0f, vco2_pitch = 0.0f;
    float vco1_shape = 0.0f, vco2_shape = 0.0f;
    float xmod = 0.0f;
    float pitch_eg = 0.0f;
    bool sync = false, ring = false;
    float mix_vco1 = 0.8f, mix_vco2 = 0.6f, mix_noise = 0.0f;
    float cutoff = 3000.0f;
    float resonance = 0.2f;
    float filter_eg = 0.3f;
    float filter_vel = 0.3f;
    int filter_poles = 1;
    int key_track = 1;
    float amp_a = 0.005f, amp_d = 0.5f, amp_s = 0.8f, amp_r = 0.3f;
    float eg_a = 0.005f, eg_d = 0.5f, eg_s = 0.3f, eg_r = 0.3f;
    // Lanes::lfoShape numbers differently: 0 is a falling ramp, 1 a triangle and anything else a
    // square.
    int lfo_wave = 1;
    int lfo_target = 0;
    bool lfo_sync = false;
    float lfo_rate = 4.0f;
    float lfo_int = 0.0f;
    float delay_time = 0.3f;
    float delay_fb = 0.4f;
    float delay_hpf = 250.0f;
    float delay_mix = 0.0f;
    float reverb_mix = 0.0f;
    int voice_mode = 0;
    float voice_depth = 0.3f;
    float portamento = 0.0f;
    float drift = 0.2f;
    float vel_amp = 0.5f;
    int bend_range = 2;
    float master = 0.7f;
};

enum EnvelopeStage : int
{
    Idle = 0,
    Attack = 1,
    Decay = 2,   // decays toward, then holds, the sustain level
    Release = 3
};

struct EnvelopeState
{
    // Held as a plain int, which the unscoped EnvelopeStage values convert to implicitly.
    int stage = Idle;
    float level = 0.0f;
    float attackCoef = 0.01f;
    float decayCoef = 0.999f;
    float releaseCoef = 0.999f;
    float sustain = 0.8f;
};

struct SynthVoice
{
    // -1 lies outside the MIDI range 0 to 127, so a fresh voice matches no real note.
    int note = -1;
    bool gate = false;
    float velocity = 1.0f;
    float pitch = 60.0f;
    float targetPitch = 60.0f;
    float detune = 0.0f;
    // Equal-power centre: 0.707 squared twice adds up to about 1.
    float panL = 0.707f, panR = 0.707f;
    float gain = 1.0f;
    float phase1 = 0.0f, phase2 = 0.0f, subPhase = 0.0f;
    float lfoPhase = 0.0f;
    float lastOsc1 = 0.0f;
    float drift1 = 0.0f, drift2 = 0.0f, driftTarget1 = 0.0f, driftTarget2 = 0.0f;
    float cutoffOffset = 0.0f;
    int driftCountdown = 0;
    uint32_t seed = 0x12345u;
    uint64_t startOrder = 0;
    EnvelopeState ampEnv, modEnv;
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
    float ic1 = 0.0f, ic2 = 0.0f;
};

// The per-sample settings that renderBlock hands to every voice.
struct VoiceContext
{
    // These defaults are not those of EngineParams (cutoff 1000 against 3000, oscillator mixes 0
    // against 0.8 and 0.6), so a context left unfilled is not the default patch.
    int vco1_wave = 0, vco2_wave = 0, vco1_oct = 1, vco2_oct = 1;
    float vco1_pitch = 0.0f, vco2_pitch = 0.0f;
    float vco1_shape = 0.0f, vco2_shape = 0.0f;
    float xmod = 0.0f, pitch_eg = 0.0f;
    bool sync = false, ring = false;
    float mix_vco1 = 0.0f, mix_vco2 = 0.0f, mix_noise = 0.0f;
    float cutoff = 1000.0f;
    float resonance = 0.0f, filter_eg = 0.0f;
    float filter_vel = 0.0f;
    float keyTrack = 0.0f;
    bool fourPole = true;
    int lfo_wave = 0, lfo_target = 0;
    bool lfo_sync = false;
    float lfo_rate = 1.0f;
    float lfo_int = 0.0f;
    float lfoValue = 0.0f;
    float bend = 0.0f, vibrato = 0.0f;
    float pressure = 0.0f;
    float drift = 0.0f, vel_amp = 0.0f;
    float subLevel = 0.0f;
    float glideCoef = 1.0f;
    // The inverse is computed only by this initialiser; assigning sampleRate later does not update
    // it, so set both together.
    float sampleRate = 48000.0f, invSampleRate = 1.0f / 48000.0f;
};

struct Smoother
{
    float current = 0.0f;
    float target = 0.0f;
};

struct StereoDelay
{
    // Both lines start empty with length 0 and share one writePos, so they need sizing alike
    // before any sample is read or written.
    std::vector<float> lineL, lineR;
    int writePos = 0;
    int length = 0;
    float hpL = 0.0f, hpR = 0.0f, dampL = 0.0f, dampR = 0.0f;
    float delaySamples = 0.0f;
    float delaySamplesTarget = 0.0f;
};
