#pragma once

#include "engine/synth/EngineRecords.h"
#include "engine/synth/LaneMath.h"

#include <cmath>
#include <cstdint>

// Per-sample building blocks of one voice. None allocates; none has side effects beyond
// the state passed in. The small ones are inline because they run per sample and voice.

inline float softClip (float x) { return Lanes::softClip (x); }
inline float polyBlepSaw (float t, float dt) { return Lanes::polyBlepSaw (t, dt); }
inline float polyBlepPulse (float t, float dt, float width) { return Lanes::polyBlepPulse (t, dt, width); }

float renderOscillator (int wave, float phase, float dt, float shape);

inline float advanceEnvelope (EnvelopeState& e)
{
    switch (e.stage)
    {
        case Attack:
            e.level = e.level + (1.3f - e.level) * e.attackCoef;

            if (e.level >= 1.0f)
            {
                e.level = 1.0f;
                e.stage = Decay;
            }
            break;

        case Decay:
            e.level = e.sustain + (e.level - e.sustain) * e.decayCoef;
            break;

        case Release:
            e.level = e.level * e.releaseCoef;

            if (e.level < 0.00005f)
            {
                e.stage = Idle;
                e.level = 0.0f;
            }
            break;

        default:
            break;
    }

    return e.level;
}

inline float lfoShape (int wave, float phase) { return Lanes::lfoShape (wave, phase); }

inline float voiceRandom (uint32_t& seed)
{
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return (float) (seed & 0xffffffu) * (1.0f / 16777216.0f);
}

// Steps a sounding voice (amplitude envelope not Idle) by one sample and returns it; a voice
// that is Idle is left as it is and gives 0.
float renderVoiceSample (SynthVoice& v, const VoiceContext& c);
