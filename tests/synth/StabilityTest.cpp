/*
 * Drives the engine with extreme and random settings and checks that every output sample is finite
 * and within +-1. The preset functions build on one another: darkest and fastest start from
 * loudest, and slowest starts from darkest, so a change to loudest reaches all four. Each preset
 * or random patch gets its own engine, and expectBounded plays the same gesture on it.
 */
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
    void loudest (EngineParams& p)
    {
        // Full resonance gives the four-pole filter a feedback of 4.15, past the 4 at which such a
        // ladder oscillates by itself.
        p.resonance = 1.0f;
        p.cutoff = 20000.0f;
        p.filter_eg = 1.0f;
        p.filter_vel = 1.0f;
        p.key_track = 2;
        p.xmod = 1.0f;
        p.sync = true;
        p.ring = true;
        p.mix_vco1 = p.mix_vco2 = p.mix_noise = 1.0f;
        p.drift = 1.0f;
        p.pitch_eg = 48.0f;
        p.eg_s = 1.0f;
        p.lfo_target = 2;
        p.lfo_int = 1.0f;
        p.lfo_rate = 40.0f;
        p.delay_mix = 1.0f;
        p.delay_fb = 0.95f;
        p.delay_hpf = 20.0f;
        // Echoes 10 ms apart at 0.95 feedback go round many times within one run, so any build-up
        // shows.
        p.delay_time = 0.01f;
        p.reverb_mix = 1.0f;
        p.voice_depth = 1.0f;
        p.master = 1.0f;
        p.vel_amp = 0.0f;
    }

    void darkest (EngineParams& p)
    {
        // This must come first, since the lines below overwrite part of what it sets.
        loudest (p);
        p.filter_poles = 0;
        p.cutoff = 20.0f;
        p.filter_eg = -1.0f;
        p.pitch_eg = -48.0f;
        p.lfo_target = 1;
        p.vco1_wave = 1;
        p.vco2_wave = 2;
        p.vco1_shape = p.vco2_shape = 1.0f;
        // Octave 0 and -1200 cents put oscillator 1 two octaves below the note, while octave 3 and
        // +1200 cents put oscillator 2 three octaves above it.
        p.vco1_oct = 0;
        p.vco2_oct = 3;
        p.vco1_pitch = -1200.0f;
        p.vco2_pitch = 1200.0f;
        p.bend_range = 12;
        p.portamento = 1.0f;
        p.delay_time = 1.5f;
    }

    void fastest (EngineParams& p)
    {
        loudest (p);
        p.amp_a = p.eg_a = 0.0005f;
        p.amp_d = p.eg_d = p.amp_r = p.eg_r = 0.002f;
        // With sustain 0 the level keeps shrinking in the decay stage without going idle, down
        // into denormal range.
        p.amp_s = 0.0f;
        p.vco1_wave = 2;
        p.vco1_oct = 3;
        p.vco2_oct = 3;
        p.lfo_target = 0;
    }

    void slowest (EngineParams& p)
    {
        darkest (p);
        // The keys are held for 24000 samples, 0.54 s at 44100 Hz, so an 8 s attack is still
        // rising at release.
        p.amp_a = p.eg_a = p.amp_d = p.eg_d = 8.0f;
        p.amp_r = p.eg_r = 10.0f;
        p.resonance = 1.0f;
        p.filter_poles = 1;
        p.lfo_sync = true;
        p.lfo_wave = 0;
    }

    void randomised (EngineParams& p, juce::Random& r)
    {
        auto pick = [&r] (float low, float high) { return low + (high - low) * r.nextFloat(); };
        // Spreads values evenly by ratio instead of by difference: a draw of 0.5 between 20 and
        // 20000 gives about 632, not 10010.
        auto time = [&] (float low, float high) { return low * std::pow (high / low, r.nextFloat()); };
        // The draws share one generator, so adding, removing or moving one changes every value
        // after it, in this patch and in later ones.
        p.vco1_wave = r.nextInt (3);
        p.vco2_wave = r.nextInt (3);
        p.vco1_oct = r.nextInt (4);
        p.vco2_oct = r.nextInt (4);
        p.vco1_pitch = pick (-1200.0f, 1200.0f);
        p.vco2_pitch = pick (-1200.0f, 1200.0f);
        p.vco1_shape = r.nextFloat();
        p.vco2_shape = r.nextFloat();
        p.xmod = r.nextFloat();
        p.pitch_eg = pick (-48.0f, 48.0f);
        p.sync = r.nextBool();
        p.ring = r.nextBool();
        p.mix_vco1 = r.nextFloat();
        p.mix_vco2 = r.nextFloat();
        p.mix_noise = r.nextFloat();
        p.cutoff = time (20.0f, 20000.0f);
        p.resonance = r.nextFloat();
        p.filter_eg = pick (-1.0f, 1.0f);
        p.filter_vel = r.nextFloat();
        p.filter_poles = r.nextInt (2);
        p.key_track = r.nextInt (3);
        p.amp_a = time (0.0005f, 8.0f);
        p.amp_d = time (0.002f, 8.0f);
        p.amp_s = r.nextFloat();
        p.amp_r = time (0.002f, 10.0f);
        p.eg_a = time (0.0005f, 8.0f);
        p.eg_d = time (0.002f, 8.0f);
        p.eg_s = r.nextFloat();
        p.eg_r = time (0.002f, 10.0f);
        p.lfo_wave = r.nextInt (3);
        p.lfo_target = r.nextInt (3);
        p.lfo_sync = r.nextBool();
        p.lfo_rate = time (0.05f, 40.0f);
        p.lfo_int = r.nextFloat();
        p.delay_time = time (0.01f, 1.5f);
        p.delay_fb = pick (0.0f, 0.95f);
        p.delay_hpf = time (20.0f, 4000.0f);
        p.delay_mix = r.nextFloat();
        p.reverb_mix = r.nextFloat();
        p.voice_depth = r.nextFloat();
        p.portamento = r.nextFloat();
        p.drift = r.nextFloat();
        p.vel_amp = r.nextFloat();
        p.bend_range = 1 + r.nextInt (12);
        p.master = r.nextFloat();
    }

    // Plays extreme notes, wheels and pressure; every sample must be finite and within +-1.
    void expectBounded (EngineFixture& f, const std::string& what)
    {
        // Nine notes are one more than the eight voices, and step 8 plays the last one.
        const int notes[] = { 0, 127, 24, 36, 96, 108, 60, 61, 62 };

        f.midi (juce::MidiMessage::pitchWheel (1, 16383));
        f.controller (1, 127);
        f.midi (juce::MidiMessage::channelPressureChange (1, 127));

        for (int step = 0; step < 12; ++step)
        {
            if (step < 9)
                f.noteOn (notes[step], 127);

            // The wheel jumps from full up to full down while notes are held, the largest bend
            // there is.
            if (step == 6)
                f.midi (juce::MidiMessage::pitchWheel (1, 0));

            // Steps 10 and 11 then render only releases and effect tails.
            if (step == 10)
                for (const auto note : notes)
                    f.noteOff (note);

            // Blocks of 97 don't divide 2400: 24 full blocks are followed by one of 72 samples.
            const auto out = f.render (2400, 97);

            for (size_t i = 0; i < out.left.size(); ++i)
            {
                for (const auto x : { out.left[i], out.right[i] })
                {
                    // A failed ASSERT leaves only this function, so the caller still goes on to
                    // its next setting.
                    ASSERT_TRUE (std::isfinite (x)) << what << " step " << step << " sample " << i;
                    // The limit includes 1 because the final soft clip returns exactly 1 for
                    // inputs of 3 and more.
                    ASSERT_LE (std::abs (x), 1.0f) << what << " step " << step << " sample " << i;
                }
            }
        }
    }
}

TEST (Stability, ExtremeSettingsStayFiniteAndBounded)
{
    const std::pair<const char*, std::function<void (EngineParams&)>> settings[] = {
        { "loudest", loudest }, { "darkest", darkest }, { "fastest", fastest }, { "slowest", slowest },
    };

    for (const auto rate : { 44100.0, 96000.0 })
    {
        for (const auto& [name, apply] : settings)
        {
            for (const auto mode : { 0, 1, 2, 3 })
            {
                EngineParams p;
                apply (p);
                // The mode is set after the preset so that no preset can override it.
                p.voice_mode = mode;
                EngineFixture f (rate, p);
                expectBounded (f, std::string (name) + " mode " + std::to_string (mode) + " at " + std::to_string ((int) rate));
            }
        }
    }
}

TEST (Stability, RandomPatchesStayFiniteAndBounded)
{
    // A fixed seed gives the same 24 patches on each run, so a failing patch number can be
    // reproduced.
    juce::Random random (20240611);

    for (int patch = 0; patch < 24; ++patch)
    {
        EngineParams p;
        randomised (p, random);
        // randomised leaves the mode alone; this gives each of the four modes six patches.
        p.voice_mode = patch % 4;
        EngineFixture f (48000.0, p);
        expectBounded (f, "patch " + std::to_string (patch));
    }
}
