/*
 * Checks that voices rendered in a bank match voices rendered one at a time, bit for bit, and that
 * a broken filter state recovers. An engine plays notes to reach a realistic state, its voices are
 * copied three ways, and the copies advance in step under one shared modulation context. Outputs
 * are compared per sample. The banks are then stored back into their voices, so that the internal
 * states can be compared too.
 */
#include "EngineFixture.h"
#include "engine/synth/VoiceBank.h"
#include "engine/synth/VoiceDsp.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

namespace
{
    using Voices = std::array<SynthVoice, 8>;

    // Ties a bank to the voices it was loaded from. Those voices must outlive this object, because
    // storeVoiceBank receives only the bank and still has to reach them.
    struct LoadedBank
    {
        VoiceBank bank;
        std::array<SynthVoice*, 8> pointers {};

        explicit LoadedBank (Voices& voices)
        {
            for (size_t i = 0; i < voices.size(); ++i)
                pointers[i] = &voices[i];

            loadVoiceBank (bank, pointers.data(), (int) voices.size());
        }
    };

    // Compares floats exactly, without a tolerance, so a NaN on either side fails as well. The two
    // lists must keep the same order, since a failure names only the position: field 8 is s1,
    // field 14 the amp envelope level.
    void expectSameVoice (const SynthVoice& a, const SynthVoice& b, const std::string& what)
    {
        const float fieldsA[] = { a.pitch, a.drift1, a.drift2, a.phase1, a.phase2, a.subPhase, a.lastOsc1, a.lfoPhase,
                                  a.s1, a.s2, a.s3, a.s4, a.ic1, a.ic2, a.ampEnv.level, a.modEnv.level };
        const float fieldsB[] = { b.pitch, b.drift1, b.drift2, b.phase1, b.phase2, b.subPhase, b.lastOsc1, b.lfoPhase,
                                  b.s1, b.s2, b.s3, b.s4, b.ic1, b.ic2, b.ampEnv.level, b.modEnv.level };

        for (size_t i = 0; i < std::size (fieldsA); ++i)
            EXPECT_EQ (fieldsA[i], fieldsB[i]) << what << " field " << i;

        EXPECT_EQ (a.seed, b.seed) << what;
        EXPECT_EQ (a.driftCountdown, b.driftCountdown) << what;
        EXPECT_EQ (a.ampEnv.stage, b.ampEnv.stage) << what;
    }
}

// The eight-wide, four-wide and one-voice forms of the voice path must sound identical.
TEST (VoiceLanes, EveryWidthRendersBitIdenticalVoices)
{
    const std::pair<const char*, std::function<void (EngineParams&)>> settings[] = {
        { "default", [] (EngineParams&) {} },
        { "cross-modulated, synced, ring", [] (EngineParams& p) { p.xmod = 0.8f; p.sync = true; p.ring = true; p.vco2_oct = 2; } },
        { "triangle and square, shape LFO", [] (EngineParams& p)
          { p.vco1_wave = 1; p.vco2_wave = 2; p.vco1_shape = 0.7f; p.lfo_target = 1; p.lfo_int = 0.6f; p.lfo_sync = true; p.lfo_rate = 9.0f; } },
        { "2-pole, noise, drift, pitch LFO", [] (EngineParams& p)
          { p.filter_poles = 0; p.resonance = 0.9f; p.mix_noise = 0.5f; p.drift = 1.0f; p.lfo_target = 2; p.lfo_int = 0.4f; p.lfo_wave = 0; } },
        { "mono sub-oscillator", [] (EngineParams& p) { p.voice_mode = 3; p.voice_depth = 0.9f; p.portamento = 0.4f; } },
    };

    for (const auto& [name, apply] : settings)
    {
        EngineParams p;
        apply (p);
        // Set after the case's own changes so that it holds for all settings. A release this short
        // goes idle after roughly 700 samples, well inside the 2000 compared below.
        p.amp_r = 0.01f;
        EngineFixture f (48000.0, p);

        for (int n = 0; n < 8; ++n)
            f.noteOn (40 + 5 * n, 30 + 12 * n);

        f.render (1000);

        // Some voices release and fall silent during the comparison.
        for (const auto note : { 45, 60 })
            f.noteOff (note);

        // All three start from the same snapshot, taken after the note-offs, so any later
        // difference comes from the rendering path.
        Voices wide, narrow, single;

        for (size_t i = 0; i < 8; ++i)
            wide[i] = narrow[i] = single[i] = f.engine.voices[i];

        LoadedBank wideLanes (wide), narrowLanes (narrow);
        auto context = f.engine.makeBlockContext();
        auto smoothers = f.engine.loadSmoothers();

        for (int sample = 0; sample < 2000; ++sample)
        {
            // Runs once per sample, ahead of all three renderers. Advancing it separately for each
            // would move the smoothers on and give them different inputs.
            f.engine.advanceModulation (context, smoothers);
            renderVoiceBankSample (wideLanes.bank, context);
            renderVoiceBankSampleNarrow (narrowLanes.bank, context);

            for (size_t i = 0; i < 8; ++i)
            {
                // Read before rendering, because the call itself may end the voice. An idle single
                // voice is no longer touched, so its phases, seed and filter state freeze. The
                // bank lanes have to output exact zeros and freeze at the same sample, or the
                // state comparison at the end fails.
                const auto sounding = single[i].ampEnv.stage != Idle;
                const auto one = sounding ? renderVoiceSample (single[i], context) : 0.0f;
                ASSERT_EQ (wideLanes.bank.out.at[i], one) << name << " voice " << i << " sample " << sample;
                ASSERT_EQ (narrowLanes.bank.out.at[i], one) << name << " voice " << i << " sample " << sample;
            }
        }

        // Writes the lanes back to the voice arrays; the comparison below reads those arrays, not
        // the banks.
        storeVoiceBank (wideLanes.bank);
        storeVoiceBank (narrowLanes.bank);

        for (size_t i = 0; i < 8; ++i)
        {
            expectSameVoice (wide[i], single[i], std::string (name) + " wide voice " + std::to_string (i));
            expectSameVoice (narrow[i], single[i], std::string (name) + " narrow voice " + std::to_string (i));
        }

        // Guards the test itself: without a voice that went idle, the silent-lane path would not
        // have been compared.
        EXPECT_EQ (single[1].ampEnv.stage, Idle) << name << ": a released voice fell silent";
    }
}

// A NaN in a recursive filter feeds back into later samples, so the voice has to drop its filter
// memory to recover. The NaN goes into s2 for the four-pole setting and ic2 for the two-pole one.
// The sample that meets it must return 0 and leave all four checked states at zero, while the
// envelope keeps running.
TEST (VoiceLanes, NonFiniteFilterCostsOneSilentSampleAndClearsTheFilter)
{
    for (const auto fourPole : { true, false })
    {
        EngineParams p;
        p.filter_poles = fourPole ? 1 : 0;
        EngineFixture f (48000.0, p);
        f.noteOn (60);
        f.render (480);

        auto& v = f.engine.voices[0];
        (fourPole ? v.s2 : v.ic2) = std::numeric_limits<float>::quiet_NaN();

        auto context = f.engine.makeBlockContext();
        auto smoothers = f.engine.loadSmoothers();
        f.engine.advanceModulation (context, smoothers);

        EXPECT_EQ (renderVoiceSample (v, context), 0.0f);
        EXPECT_EQ (v.s1, 0.0f);
        EXPECT_EQ (v.s2, 0.0f);
        EXPECT_EQ (v.ic1, 0.0f);
        EXPECT_EQ (v.ic2, 0.0f);
        EXPECT_NE (v.ampEnv.stage, Idle);

        // The voice reference points into the engine, so this render continues from the state that
        // was just cleared.
        const auto out = f.render (480);
        EXPECT_GT (peakOf (out.left, 0, out.left.size()), 0.01f) << "the voice plays on";
    }
}
