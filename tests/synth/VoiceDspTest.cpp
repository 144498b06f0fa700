/*
 * Pins the building blocks of a voice to known numbers: the clipper, band-limited oscillators, LFO
 * shapes, random generator and envelope step. The stateless functions go through a table of
 * deferred calls and expected results. The generator and the envelope change what they are given,
 * so their tests check both the returned value and the state left behind. Long runs then cover
 * what single steps cannot show: the random range, and a decay that stays in its stage.
 */
#include "engine/synth/VoiceDsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
    struct Reference
    {
        const char* what;
        std::function<float()> compute;
        float expected;
    };

    // Saw, shape 0, from the note's own octave.
    constexpr int saw = 0, triangle = 1, square = 2;
}

TEST (VoiceDsp, FreeFunctionsMatchTheirReferenceValues)
{
    // Several expected values follow by hand. Saw at 0.995 with step 0.01: the ramp gives 2 x
    // 0.995 - 1 = 0.99, and the correction half a step before the jump takes off 0.25, leaving
    // 0.74. Pulse width 0.04 shifts the levels +1 and -1 by 2 x 0.04 - 1 = -0.92, giving 0.08 and
    // -1.92; square shape 1 is that pulse times 0.85. The triangle fold reflects 4.2 at 1 to -2.2,
    // then at -1 to 0.2.
    const Reference cases[] = {
        { "softClip 3", [] { return softClip (3.0f); }, 1.0f },
        { "softClip 1", [] { return softClip (1.0f); }, 28.0f / 36.0f },
        { "softClip 0.5", [] { return softClip (0.5f); }, 0.46581f },
        { "softClip -4", [] { return softClip (-4.0f); }, -1.0f },
        { "softClip -3", [] { return softClip (-3.0f); }, -1.0f },
        { "softClip 0", [] { return softClip (0.0f); }, 0.0f },
        { "saw at its jump", [] { return polyBlepSaw (0.0f, 0.01f); }, 0.0f },
        { "saw mid-ramp", [] { return polyBlepSaw (0.5f, 0.01f); }, 0.0f },
        { "saw just before its jump", [] { return polyBlepSaw (0.995f, 0.01f); }, 0.74f },
        { "pulse 0.5 away from edges", [] { return polyBlepPulse (0.25f, 0.01f, 0.5f); }, 1.0f },
        { "pulse 0.04 inside", [] { return polyBlepPulse (0.02f, 0.01f, 0.04f); }, 0.08f },
        { "pulse 0.04 outside", [] { return polyBlepPulse (0.5f, 0.01f, 0.04f); }, -1.92f },
        { "square shape 1 inside", [] { return renderOscillator (square, 0.02f, 0.01f, 1.0f); }, 0.068f },
        { "square shape 1 outside", [] { return renderOscillator (square, 0.5f, 0.01f, 1.0f); }, -1.632f },
        { "triangle shape 0 phase 0", [] { return renderOscillator (triangle, 0.0f, 0.01f, 0.0f); }, 1.0f },
        { "triangle shape 0 phase 0.5", [] { return renderOscillator (triangle, 0.5f, 0.01f, 0.0f); }, -1.0f },
        { "triangle shape 1 folds 4.2 twice", [] { return renderOscillator (triangle, 0.0f, 0.01f, 1.0f); }, 0.2f },
        { "saw shape 0 mid-ramp", [] { return renderOscillator (saw, 0.5f, 0.01f, 0.0f); }, 0.0f },
        // Shape 1: (0 - 0.9 x saw (0.95)) / 1.35 = -0.9 x 0.9 / 1.35.
        { "saw shape 1 mid-ramp", [] { return renderOscillator (saw, 0.5f, 0.01f, 1.0f); }, -0.6f },
        { "lfo saw phase 0", [] { return lfoShape (0, 0.0f); }, 1.0f },
        { "lfo saw phase 0.75", [] { return lfoShape (0, 0.75f); }, -0.5f },
        { "lfo triangle phase 0", [] { return lfoShape (1, 0.0f); }, 1.0f },
        { "lfo triangle phase 0.5", [] { return lfoShape (1, 0.5f); }, -1.0f },
        { "lfo square phase 0.49", [] { return lfoShape (2, 0.49f); }, 1.0f },
        { "lfo square phase 0.5", [] { return lfoShape (2, 0.5f); }, -1.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (c.compute(), c.expected, 2.0e-5f) << c.what;
}

// The result is the low 24 bits of the new state divided by 2^24. For state 67634689 those bits
// are 525825, which gives 0.03134. A float holds 24 bits exactly, so the largest result stays
// below 1 instead of rounding up to it. The seed has to start nonzero, because xorshift maps zero
// to zero.
TEST (VoiceDsp, VoiceRandomIsXorshift32ScaledTo24Bits)
{
    uint32_t seed = 1;
    const std::pair<uint32_t, float> expected[] = { { 270369u, 0.0161152482f },
                                                    { 67634689u, 0.0313416123f },
                                                    { 2647435461u, 0.7994502187f } };

    for (const auto& [state, value] : expected)
    {
        EXPECT_FLOAT_EQ (voiceRandom (seed), value);
        EXPECT_EQ (seed, state);
    }

    for (int i = 0; i < 100000; ++i)
    {
        const auto r = voiceRandom (seed);
        ASSERT_GE (r, 0.0f);
        ASSERT_LT (r, 1.0f);
    }
}

// The coefficients run in opposite senses. Attack covers a fraction of the way to 1.3: 0.9 + 0.5 x
// (1.3 - 0.9) = 1.1, which is cut to 1 and starts the decay. Decay and release coefficients are
// the part that remains: 0.25 + 0.5 x (1 - 0.25) = 0.625.
TEST (VoiceDsp, EnvelopeStepsEachStage)
{
    struct Case
    {
        const char* what;
        EnvelopeState before;
        int stageAfter;
        float levelAfter;
    };

    // { stage, level, attackCoef, decayCoef, releaseCoef, sustain }
    const Case cases[] = {
        { "attack aims at 1.3", { Attack, 0.0f, 0.1f, 0.9f, 0.9f, 0.5f }, Attack, 0.13f },
        { "attack stops at 1", { Attack, 0.9f, 0.5f, 0.9f, 0.9f, 0.5f }, Decay, 1.0f },
        { "decay toward sustain", { Decay, 1.0f, 0.1f, 0.5f, 0.9f, 0.25f }, Decay, 0.625f },
        { "release scales the level", { Release, 0.5f, 0.1f, 0.9f, 0.5f, 0.25f }, Release, 0.25f },
        { "release ends below 0.00005", { Release, 0.0001f, 0.1f, 0.9f, 0.4f, 0.25f }, Idle, 0.0f },
        { "release at the threshold goes on", { Release, 0.0001f, 0.1f, 0.9f, 0.5f, 0.25f }, Release, 0.00005f },
        { "idle stays", { Idle, 0.0f, 0.1f, 0.9f, 0.5f, 0.25f }, Idle, 0.0f },
    };

    for (const auto& c : cases)
    {
        // Stepping changes the state in place, so it works on a copy of the const case.
        auto e = c.before;
        EXPECT_FLOAT_EQ (advanceEnvelope (e), c.levelAfter) << c.what;
        EXPECT_EQ (e.stage, c.stageAfter) << c.what;
        EXPECT_FLOAT_EQ (e.level, c.levelAfter) << c.what;
    }
}

TEST (VoiceDsp, DecayHoldsSustainAndNeverEndsTheVoice)
{
    // With sustain 0 the level sinks far below 0.00005, the point where a release would go idle,
    // yet a held note has to stay in Decay.
    for (const auto sustain : { 0.25f, 0.0f })
    {
        EnvelopeState e { Decay, 1.0f, 0.1f, 0.999f, 0.999f, sustain };

        for (int i = 0; i < 200000; ++i)
            advanceEnvelope (e);

        EXPECT_EQ (e.stage, Decay);
        EXPECT_NEAR (e.level, sustain, 1.0e-4f);
    }
}
