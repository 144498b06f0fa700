/*
 * Pins what prepare and applyParameters leave in the engine's fields, mostly without rendering any
 * sound. Each test builds a fresh engine, bare or through EngineFixture, and compares its
 * coefficients, line lengths, seeds, smoothers and tails with fixed numbers. Order matters
 * throughout: prepare comes first, the first snapshot after it snaps the smoothed values, and a
 * block has to be rendered before tails or echoes exist.
 */
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (EngineSetup, PrepareSetsSmoothingAndDelayLinesForTheRate)
{
    struct Case
    {
        double rate;
        float smoothingCoef;
        int lineLength;
    };

    // The coefficients fit 1 - exp (-1 / (0.0025 x rate)), a time constant of 2.5 ms: at 8000 Hz
    // that is 20 samples, which gives 0.0487706. The lengths fit two seconds of samples cut to a
    // whole number, plus 4. The fractional rate tells the order of the cut: 44100.7 Hz gives 88201
    // + 4, while cutting the rate first would give 88204.
    const Case cases[] = {
        { 44100.0, 0.0090293f, 88204 },
        { 48000.0, 0.0082987f, 96004 },
        { 96000.0, 0.0041580f, 192004 },
        { 44100.7, 0.0090291f, 88205 },
        { 8000.0, 0.0487706f, 16004 },
    };

    for (const auto& c : cases)
    {
        SynthEngine engine;
        engine.prepare (c.rate);

        EXPECT_TRUE (engine.prepared);
        EXPECT_FLOAT_EQ (engine.sampleRate, (float) c.rate);
        EXPECT_NEAR (engine.smoothingCoef, c.smoothingCoef, 2.0e-7f) << c.rate;
        EXPECT_EQ (engine.delay.length, c.lineLength) << c.rate;
        EXPECT_EQ (engine.delay.lineL.size(), (size_t) c.lineLength);
        EXPECT_EQ (engine.delay.lineR.size(), (size_t) c.lineLength);
        EXPECT_EQ (engine.delay.writePos, 0);
    }
}

TEST (EngineSetup, SeedsAreTheSameOddSequenceForEveryPrepare)
{
    const uint32_t expected[] = { 1120982981u, 3911581779u, 1066994071u, 1621898237u,
                                  3583599929u, 369452855u, 2519997227u, 1191252097u };

    SynthEngine engine;

    for (const auto rate : { 48000.0, 44100.0, 48000.0 })
    {
        engine.prepare (rate);

        for (size_t i = 0; i < engine.voices.size(); ++i)
        {
            EXPECT_EQ (engine.voices[i].seed, expected[i]) << "voice " << i << " at " << rate;
            // An xorshift generator stays at zero forever once its state is zero; an odd seed
            // can't be zero.
            EXPECT_EQ (engine.voices[i].seed & 1u, 1u);
        }

        // Voices keep drawing between prepares; the next prepare starts them over.
        engine.voices[3].seed = 7u;
    }
}

TEST (EngineSetup, FirstSnapshotAfterPrepareSnapsEverySmoother)
{
    EngineParams p;
    p.cutoff = 800.0f;
    p.master = 0.9f;
    p.delay_time = 0.25f;
    p.delay_mix = 0.4f;
    EngineFixture f (48000.0, p);
    auto& e = f.engine;

    EXPECT_FLOAT_EQ (e.smoothers[0].current, std::log2 (800.0f));
    EXPECT_FLOAT_EQ (e.smoothers[12].current, 0.9f);
    EXPECT_FLOAT_EQ (e.smoothers[13].current, 0.4f);
    EXPECT_FLOAT_EQ (e.smoothers[15].current, p.delay_fb);
    EXPECT_FLOAT_EQ (e.delay.delaySamples, 0.25f * 48000.0f);
    EXPECT_FALSE (e.snapSmoothing);

    // Later snapshots only move the targets.
    f.params.master = 0.2f;
    f.params.delay_time = 1.0f;
    e.applyParameters (f.params);
    EXPECT_FLOAT_EQ (e.smoothers[12].current, 0.9f);
    EXPECT_FLOAT_EQ (e.smoothers[12].target, 0.2f);
    EXPECT_FLOAT_EQ (e.delay.delaySamples, 0.25f * 48000.0f);
    EXPECT_FLOAT_EQ (e.delay.delaySamplesTarget, 48000.0f);

    // A new prepare snaps again.
    f.prepare (48000.0);
    EXPECT_FLOAT_EQ (e.smoothers[12].current, 0.2f);
}

TEST (EngineSetup, EnvelopeCoefficientsFollowTheTimes)
{
    EngineParams p;
    p.amp_a = 0.0005f;
    p.amp_d = 0.5f;
    p.amp_r = 0.3f;
    p.amp_s = 0.6f;
    p.eg_a = 0.1f;
    p.eg_s = 0.1f;
    EngineFixture f (48000.0, p);

    for (const auto& v : f.engine.voices)
    {
        // A 0.0005 s attack is 24 samples and fits 1 - exp (-1.466 / 24), where 1.466 is ln (1.3 /
        // 0.3): a curve aimed at 1.3 then reaches 1 after the set time. Decay fits exp (-4.6 /
        // 24000) and release exp (-6.9 / 14400), leaving about 1 % and 0.1 % of the way.
        EXPECT_NEAR (v.ampEnv.attackCoef, 0.059255f, 1.0e-6f);
        EXPECT_NEAR (v.ampEnv.decayCoef, 0.99980835f, 1.0e-7f);
        EXPECT_NEAR (v.ampEnv.releaseCoef, 0.99952095f, 1.0e-7f);
        EXPECT_FLOAT_EQ (v.ampEnv.sustain, 0.6f);
        EXPECT_NEAR (v.modEnv.attackCoef, 1.0f - std::exp (-1.466f / 4800.0f), 1.0e-7f);
        EXPECT_FLOAT_EQ (v.modEnv.sustain, 0.1f);
    }
}

TEST (EngineSetup, ReverbSwitchesOnStrictlyAboveThreshold)
{
    EngineFixture f;

    for (const auto& [mix, active] : { std::pair { 0.0f, false }, { 0.0005f, false }, { 0.00051f, true } })
    {
        f.params.reverb_mix = mix;
        f.engine.applyParameters (f.params);
        EXPECT_EQ (f.engine.reverbActive, active) << mix;
    }

    // A running tail keeps it on after the mix returns to zero.
    f.render (128);
    f.params.reverb_mix = 0.0f;
    f.engine.applyParameters (f.params);
    EXPECT_TRUE (f.engine.reverbActive);
    // The rendered block set the tail to its full 15 s, and applying a snapshot doesn't count it
    // down.
    EXPECT_EQ (f.engine.reverbTail, 15 * 48000);
}

TEST (EngineSetup, VoiceModeChangeCutsVoicesAndEchoes)
{
    EngineFixture f;
    f.params.delay_mix = 0.5f;
    f.noteOn (60);
    f.noteOn (64);
    f.render (4800);

    f.params.voice_mode = 3;
    f.engine.applyParameters (f.params);

    for (const auto& v : f.engine.voices)
    {
        EXPECT_EQ (v.ampEnv.stage, Idle);
        EXPECT_EQ (v.ampEnv.level, 0.0f);
        EXPECT_EQ (v.note, -1);
    }

    // The left line is the one the voices feed directly. ASSERT stops at the first leftover sample
    // instead of reporting thousands.
    for (const auto sample : f.engine.delay.lineL)
        ASSERT_EQ (sample, 0.0f);

    EXPECT_EQ (f.engine.lastVoiceMode, 3);
}
