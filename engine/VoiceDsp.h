#pragma once

#include "engine/EngineRecords.h"

#include <cstdint>

// Per-sample building blocks of one voice. None allocates; none has side effects beyond
// the state passed in.
float softClip (float x);
float polyBlepSaw (float t, float dt);
float polyBlepPulse (float t, float dt, float width);
float renderOscillator (int wave, float phase, float dt, float shape);
float advanceEnvelope (EnvelopeState& e);
float lfoShape (int wave, float phase);
float voiceRandom (uint32_t& seed);
float renderVoiceSample (SynthVoice& v, const VoiceContext& c);
