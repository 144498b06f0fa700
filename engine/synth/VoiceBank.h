#pragma once

#include "engine/synth/EngineRecords.h"

#include <cstdint>

// The sounding voices of one renderBlock call laid out side by side, one lane per voice, so
// their per-sample work runs in vector registers. Loaded from the voices at the start of a
// call (no voice starts within a call) and stored back at its end. A lane whose amplitude
// envelope has reached Idle keeps its state untouched from the next sample on, exactly as
// a voice that is no longer rendered.
struct VoiceBank
{
    static constexpr int capacity = 8;

    template <typename T>
    struct alignas (32) Row
    {
        T at[capacity];
    };

    int count = 0;
    SynthVoice* voices[capacity] {};

    // Fixed for the call.
    Row<float> targetPitch, detune, velocity, cutoffOffset, gain;
    Row<float> ampAttack, ampDecay, ampRelease, ampSustain;
    Row<float> modAttack, modDecay, modRelease, modSustain;

    // Running state.
    Row<int> active, ampStage, modStage, driftCountdown;
    Row<uint32_t> seed;
    Row<float> ampLevel, modLevel, pitch, lfoPhase;
    Row<float> drift1, drift2, driftTarget1, driftTarget2;
    Row<float> phase1, phase2, subPhase, lastOsc1;
    Row<float> s1, s2, s3, s4, ic1, ic2;

    // The last filter coefficients of each lane and what they were computed from.
    struct FilterCache
    {
        Row<float> exponent, cutoff, resonance;
        Row<float> onePlusG, G, G2, G4, feedbackDivisor, a1, a2, a3;
    };

    FilterCache filterCache;

    // The last increment of each lane's oscillator and the pitch it was computed from.
    struct IncrementCache
    {
        Row<float> semitones, increment;
    };

    IncrementCache increment1, increment2;

    // This sample's output of each lane.
    Row<float> out;
};

// Takes the given voices (at most capacity) into the bank, in order.
void loadVoiceBank (VoiceBank& bank, SynthVoice* const* voices, int count);

// Hands the lanes' state back to their voices.
void storeVoiceBank (const VoiceBank& bank);

// Renders one sample of every lane that is still sounding into bank.out; a lane that is
// not sounding gets 0. Uses eight-wide registers where the processor has them; the
// four-wide form gives identical results and is reachable directly for comparison.
void renderVoiceBankSample (VoiceBank& bank, const VoiceContext& c);
void renderVoiceBankSampleNarrow (VoiceBank& bank, const VoiceContext& c);

// Renders numSamples samples of a bank holding one voice into out, for a context that changes
// from sample to sample only in its global LFO value and vibrato (given per sample); gives the
// same samples and state as rendering them one at a time. Samples after the voice falls
// silent are 0.
void renderOneVoiceStretch (VoiceBank& bank, const VoiceContext& c, const float* lfoValue, const float* vibrato,
                            float* out, int numSamples);
