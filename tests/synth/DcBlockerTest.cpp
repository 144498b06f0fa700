#include "EngineFixture.h"
#include "engine/synth/DcBlocker.h"
#include "engine/synth/VoiceDsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace
{
    constexpr double pi = 3.14159265358979323846;

    // Gain in dB of a blocker prepared at `rate` for a sine of `hz`, measured over whole
    // periods once the start-up transient has died away.
    double gainInDecibels (double rate, double hz)
    {
        DcBlocker blocker;
        blocker.prepare (rate);
        const auto settle = (int) rate;
        const auto periods = std::max (1.0, std::floor (hz));
        const auto length = (int) std::round (periods * rate / hz);
        double in = 0, out = 0;

        for (int i = 0; i < settle + length; ++i)
        {
            const auto x = (float) std::sin (2.0 * pi * hz * i / rate);
            const auto y = blocker.process (x);

            if (i >= settle)
            {
                in += (double) x * x;
                out += (double) y * y;
            }
        }

        return 10.0 * std::log10 (out / in);
    }

    struct Level
    {
        double mean, rms;
    };

    Level levelOf (const std::vector<float>& x, size_t from)
    {
        double sum = 0, energy = 0;

        for (auto i = from; i < x.size(); ++i)
        {
            sum += x[i];
            energy += (double) x[i] * x[i];
        }

        const auto n = (double) (x.size() - from);
        return { sum / n, std::sqrt (energy / n) };
    }

    // The level over the whole periods of `hz` that fit in the last `seconds` of x, so a
    // part period adds no mean of its own.
    Level levelOverPeriods (const std::vector<float>& x, double rate, double hz, double seconds)
    {
        const auto length = (size_t) std::round (std::floor (hz * seconds) * rate / hz);
        return levelOf (x, x.size() - length);
    }

    bool allZero (const std::vector<float>& x)
    {
        return std::all_of (x.begin(), x.end(), [] (float s) { return s == 0.0f; });
    }
}

TEST (DcBlocker, CornerNear3HzAndFlatFrom20HzAtEverySupportedRate)
{
    for (const auto rate : { 8000.0, 44100.0, 48000.0, 96000.0, 192000.0, 768000.0 })
    {
        SCOPED_TRACE (rate);
        EXPECT_NEAR (gainInDecibels (rate, 3.0), -3.0, 0.3);
        EXPECT_GT (gainInDecibels (rate, 20.0), -0.15);
        EXPECT_NEAR (gainInDecibels (rate, 1000.0), 0.0, 0.02);
        EXPECT_LT (gainInDecibels (rate, 0.3), -20.0);
    }
}

TEST (DcBlocker, ZerosAtRestStayZeroAndATailEndsInExactZeros)
{
    DcBlocker blocker;
    blocker.prepare (48000.0);

    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (blocker.process (0.0f), 0.0f);

    EXPECT_TRUE (blocker.isAtRest());

    // A held offset is removed, and once the input stops the fading tail reaches 0.
    float y = 0.0f;

    for (int i = 0; i < 48000; ++i)
        y = blocker.process (-0.25f);

    EXPECT_LT (std::abs (y), 1.0e-6f);

    int samplesToZero = 0;

    while (blocker.process (0.0f) != 0.0f && samplesToZero < 480000)
        ++samplesToZero;

    EXPECT_LT (samplesToZero, 48000) << "within a second";
    EXPECT_TRUE (blocker.isAtRest());

    blocker.process (0.5f);
    blocker.reset();
    EXPECT_TRUE (blocker.isAtRest());
    EXPECT_EQ (blocker.process (0.0f), 0.0f);
}

// The sounds whose voices carry an offset: the output keeps none of it. The level is read
// before the final soft clip, whose gentle curve bends these lopsided (but mean-free) waves
// into a mean of a few tenths of a percent of its own.
TEST (OutputDcBlocking, HeldOffsetsLeaveNoMeanInTheOutput)
{
    const std::pair<const char*, std::function<void (EngineParams&)>> sounds[] = {
        { "square at shape 0.8", [] (EngineParams& p) { p.vco1_wave = 2; p.vco1_shape = 0.8f; } },
        { "square at shape 0.4, resonant at 280 Hz", [] (EngineParams& p)
          { p.vco1_wave = 2; p.vco1_shape = 0.4f; p.resonance = 0.78f; p.cutoff = 280.0f; } },
        { "hard sync", [] (EngineParams& p)
          { p.mix_vco1 = 0.0f; p.mix_vco2 = 0.8f; p.sync = true; p.vco2_pitch = 700.0f; } },
    };

    for (const auto rate : { 44100.0, 96000.0 })
    {
        for (const auto& [name, apply] : sounds)
        {
            SCOPED_TRACE (std::string (name) + " at " + std::to_string ((int) rate));
            auto p = EngineFixture::plainOscillator1();
            apply (p);
            EngineFixture f (rate, p);
            f.noteOn (48);
            auto out = f.renderSeconds (2.0);

            for (auto* channel : { &out.left, &out.right })
                for (auto& x : *channel)
                    x = inverseSoftClip (x);

            const auto hz = 440.0 * std::pow (2.0, (48 - 69) / 12.0);

            for (const auto* channel : { &out.left, &out.right })
            {
                const auto level = levelOverPeriods (*channel, rate, hz, 1.0);
                EXPECT_GT (level.rms, 0.05);
                EXPECT_LT (std::abs (level.mean), 1.0e-3 * level.rms);
            }
        }
    }
}

// A 41 Hz triangle: the blocker leaves its level where the voice sum has it.
TEST (OutputDcBlocking, LowNotesKeepTheirLevel)
{
    auto p = EngineFixture::plainOscillator1();
    p.vco1_wave = 1;
    EngineFixture blocked (48000.0, p), open (48000.0, p);
    blocked.noteOn (28);
    open.noteOn (28);
    const auto out = blocked.renderSeconds (2.0);

    // The same voice stepped on its own, panned, scaled by the master gain and clipped as
    // the renderer does, without the blocker.
    std::vector<float> unblocked (out.left.size());
    auto context = open.engine.makeBlockContext();
    auto lanes = open.engine.loadSmoothers();
    auto& voice = open.engine.voices[0];
    ASSERT_NE (voice.ampEnv.stage, Idle);

    for (auto& sample : unblocked)
    {
        open.engine.advanceModulation (context, lanes);
        const auto m = lanes.current[12];
        sample = softClip (renderVoiceSample (voice, context) * voice.panL * (m * m * 1.8f));
    }

    const auto half = out.left.size() / 2;
    const auto blockedLevel = levelOf (out.left, half), openLevel = levelOf (unblocked, half);
    ASSERT_GT (openLevel.rms, 0.05);
    EXPECT_NEAR (20.0 * std::log10 (blockedLevel.rms / openLevel.rms), 0.0, 0.1);
}

// The blocker's tail after a note with an offset dies away into exact zeros; an engine
// reset silences it at once.
TEST (OutputDcBlocking, SilenceReturnsAsExactZeros)
{
    auto p = EngineFixture::plainOscillator1();
    p.vco1_wave = 2;
    p.vco1_shape = 0.8f;
    p.amp_r = 0.01f;
    EngineFixture released (48000.0, p), reset (48000.0, p);

    for (auto* f : { &released, &reset })
    {
        f->noteOn (48);
        f->renderSeconds (0.5);
    }

    released.noteOff (48);
    released.renderSeconds (0.2);
    ASSERT_EQ (released.engine.voices[0].ampEnv.stage, Idle);
    EXPECT_FALSE (allZero (released.render (128).left)) << "the blocker's tail still sounds";
    released.renderSeconds (1.5);
    const auto after = released.renderSeconds (0.5);
    EXPECT_TRUE (allZero (after.left));
    EXPECT_TRUE (allZero (after.right));
    EXPECT_TRUE (released.engine.dcBlockerL.isAtRest() && released.engine.dcBlockerR.isAtRest());

    reset.controller (120, 0);
    const auto silenced = reset.render (128);
    EXPECT_TRUE (allZero (silenced.left));
    EXPECT_TRUE (allZero (silenced.right));
}
