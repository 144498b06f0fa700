/*
 * Renders the same notes through the engine and through a scalar reference, and demands equal
 * floats, not close ones. refVoiceSample mirrors one voice for one sample, and refRenderBlock
 * wraps it with smoothing, modulation, delay, reverb and clipping. The first test compares single
 * voices on a shared context; the others run TwinEngines, two engines fed the same events and
 * settings, one of them rendered by the reference. Because float sums depend on grouping, the
 * order of operations in the reference is part of what is tested and can't be tidied freely.
 */
#include "EngineFixture.h"
#include "engine/synth/LaneMath.h"
#include "engine/synth/VoiceDsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// A plain, one-step-at-a-time voice and block renderer written straight from the design,
// using the engine's own 2^x and tangent. The engine's vectorised paths must match it bit
// for bit, which pins the order of random draws, the comparisons and the per-call versus
// per-sample work.
namespace
{
    float frac (float x) { return x - std::floor (x); }

    // The curve reaches exactly 1 at 3, as 3 x 36 / 108, so the limits join it without a step;
    // past 3 the formula would grow again. An input of 1 gives 28 / 36, about 0.78. NaN fails both
    // comparisons and passes through, to be caught by the isfinite test in refVoiceSample.
    float refSoftClip (float x)
    {
        if (x > 3.0f)
            return 1.0f;

        if (x < -3.0f)
            return -1.0f;

        return x * (x * x + 27.0f) / (9.0f * (x * x) + 27.0f);
    }

    // Rounds off a jump at phase 0 over one sample on each side. With dt 0.01, phase 0.005 gives
    // -0.25 and phase 0.995 gives 0.25; elsewhere the result is 0. Increments are held to 0.49 at
    // most so that the two windows can't overlap, and a dt of 0 enters neither, so nothing is
    // divided by zero.
    float refBlep (float t, float dt)
    {
        if (t < dt)
        {
            const auto u = t / dt;
            return 2.0f * u - u * u - 1.0f;
        }

        if (t > 1.0f - dt)
        {
            const auto u = (t - 1.0f) / dt;
            return u * u + 2.0f * u + 1.0f;
        }

        return 0.0f;
    }

    // The raw ramp falls from 1 to -1 at the wrap. The correction is 1 just before it and -1 at
    // it, so both sides meet at 0.
    float refSaw (float t, float dt) { return (2.0f * t - 1.0f) - refBlep (t, dt); }

    float refPulse (float t, float dt, float w)
    {
        // The pulse rises at phase 0 and falls at phase w. Adding 1 - w moves the falling edge to
        // phase 0, where the same correction can serve it with the opposite sign.
        return (t < w ? 1.0f : -1.0f) + refBlep (t, dt) - refBlep (frac (t + 1.0f - w), dt) + (2.0f * w - 1.0f);
    }

    float refOscillator (int wave, float t, float dt, float s)
    {
        // Shape mixes in a second, inverted saw whose offset moves from 0.25 to 0.45 of a cycle.
        // At shape 0 it has no weight and the plain saw remains.
        if (wave == 0)
            return (refSaw (t, dt) - 0.9f * s * refSaw (frac (t + 0.25f + 0.2f * s), dt)) / (1.0f + 0.35f * s);

        if (wave == 1)
        {
            auto x = (std::fabs (t - 0.5f) * 4.0f - 1.0f) * (1.0f + 3.2f * s);

            // Shape drives the triangle up to 4.2 times past its range, and each pass reflects it
            // at +-1. The peak of 4.2 goes to -2.2 and then to 0.2, so two folds are enough and
            // the limit of six is never reached for shapes from 0 to 1.
            for (int i = 0; i < 6; ++i)
            {
                if (x > 1.0f)
                    x = 2.0f - x;
                else if (x < -1.0f)
                    x = -2.0f - x;
                else
                    break;
            }

            return x;
        }

        // The width runs from 0.5 at shape 0 to 0.04 at shape 1, so the pulse never closes
        // completely.
        return refPulse (t, dt, 0.5f - 0.46f * s) * 0.85f;
    }

    float refEnvelope (EnvelopeState& e)
    {
        if (e.stage == Attack)
        {
            // Aiming at 1.3 instead of 1 lets the level cross 1 in finite time; a curve aimed at 1
            // would only creep towards it.
            e.level = e.level + (1.3f - e.level) * e.attackCoef;

            if (e.level >= 1.0f)
            {
                e.level = 1.0f;
                e.stage = Decay;
            }
        }
        else if (e.stage == Decay)
        {
            // Decay has no end of its own. The level settles on the sustain value and stays in
            // this stage until something else changes it.
            e.level = e.sustain + (e.level - e.sustain) * e.decayCoef;
        }
        else if (e.stage == Release)
        {
            e.level = e.level * e.releaseCoef;

            // A decaying product would take very long to reach zero, so the cut at 0.00005 ends
            // the voice. From full level, with a release coefficient of exp (-6.9 / n), that comes
            // after about 1.44 n samples. Idle is what makes the renderer skip the voice.
            if (e.level < 0.00005f)
            {
                e.stage = Idle;
                e.level = 0.0f;
            }
        }

        return e.level;
    }

    // For a phase from 0 to 1, wave 0 falls from 1 to -1, wave 1 is a triangle that starts at 1,
    // and other values give a square.
    float refLfo (int wave, float p)
    {
        if (wave == 0)
            return 1.0f - 2.0f * p;

        if (wave == 1)
            return std::fabs (p - 0.5f) * 4.0f - 1.0f;

        return p < 0.5f ? 1.0f : -1.0f;
    }

    // An xorshift step. The low 24 bits divided by 2^24 fit a float exactly, so the result is at
    // least 0 and below 1. A seed of 1 becomes 270369 and returns about 0.016. Each call moves the
    // seed, so the number and order of calls must match the engine's.
    float refRandom (uint32_t& seed)
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return (float) (seed & 0xffffffu) / 16777216.0f;
    }

    float refVoiceSample (SynthVoice& v, const VoiceContext& c)
    {
        // When the countdown runs out, three numbers are drawn in a fixed order: the next
        // interval, then the two targets. The interval is 0.15 to 0.45 s, 7200 to 21600 samples at
        // 48000 Hz. The noise draw further down uses the same seed, so it has to stay after these.
        if (--v.driftCountdown <= 0)
        {
            const auto r = refRandom (v.seed);
            v.driftCountdown = (int) ((0.3f * r + 0.15f) * c.sampleRate);
            v.driftTarget1 = 2.0f * refRandom (v.seed) - 1.0f;
            v.driftTarget2 = 2.0f * refRandom (v.seed) - 1.0f;
        }

        v.drift1 += (v.driftTarget1 - v.drift1) * 0.00008f;
        v.drift2 += (v.driftTarget2 - v.drift2) * 0.00008f;
        // A glideCoef of 1 takes the pitch to its target in one step, which is how portamento is
        // switched off.
        v.pitch += (v.targetPitch - v.pitch) * c.glideCoef;

        const auto modLevel = refEnvelope (v.modEnv);
        const auto ampLevel = refEnvelope (v.ampEnv);

        auto lfo = c.lfoValue;

        // With lfo_sync on, the voice runs on its own phase; otherwise every voice reads the value
        // the block renderer computed for this sample.
        if (c.lfo_sync)
        {
            v.lfoPhase += c.lfo_rate * c.invSampleRate;

            if (v.lfoPhase >= 1.0f)
                v.lfoPhase -= 1.0f;

            lfo = refLfo (c.lfo_wave, v.lfoPhase);
        }

        const auto amount = c.lfo_int * lfo;
        auto po = c.vibrato + c.bend + v.detune;
        auto lfoOctaves = 0.0f, shapeAdd = 0.0f;

        // Full depth moves the cutoff by 4 octaves or the pitch by 12 semitones either way. For
        // pitch the depth counts twice, since amount already holds it: a depth of 0.5 gives 12 x
        // 0.5 x 0.5 = 3 semitones.
        if (c.lfo_target == 0)
            lfoOctaves = 4.0f * amount;
        else if (c.lfo_target == 1)
            shapeAdd = amount;
        else
            po += 12.0f * c.lfo_int * amount;

        // Pitches are counted in semitones from note 69, the A at 440 Hz, ready for the 440 x
        // 2^(st / 12) below.
        const auto base = v.pitch - 69.0f + po;
        // Octave setting 1 is the neutral one, 0 is an octave lower and 3 two octaves higher. Full
        // drift moves the pitch by at most 0.07 semitones. The pitch envelope is added only to
        // oscillator 2.
        const auto st1 = (12.0f * (float) c.vco1_oct - 12.0f) + base + c.vco1_pitch * 0.01f + 0.07f * c.drift * v.drift1;
        const auto st2 = (12.0f * (float) c.vco2_oct - 12.0f) + base + c.vco2_pitch * 0.01f + 0.07f * c.drift * v.drift2
                         + modLevel * c.pitch_eg;
        const auto f1 = 440.0f * Lanes::exp2 (st1 * (1.0f / 12.0f));
        const auto f2 = 440.0f * Lanes::exp2 (st2 * (1.0f / 12.0f));

        // An increment of at most 0.49 stays below half a cycle per sample, even for high notes
        // shifted up by octaves.
        const auto dt1 = std::clamp (f1 * c.invSampleRate, 0.0f, 0.49f);
        const auto dtB = std::clamp (f2 * c.invSampleRate, 0.0f, 0.49f);
        const auto shape1 = std::clamp (c.vco1_shape + shapeAdd, 0.0f, 1.0f);
        const auto shape2 = std::clamp (c.vco2_shape + shapeAdd, 0.0f, 1.0f);

        // The oscillator is read before its phase moves, so a phase of 0 is heard before the first
        // step.
        const auto osc1 = refOscillator (c.vco1_wave, v.phase1, dt1, shape1);
        v.phase1 += dt1;
        bool wrapped = false;
        auto wrapFraction = 0.0f;

        if (v.phase1 >= 1.0f)
        {
            v.phase1 -= 1.0f;
            wrapped = true;
            // Tells how much of a sample has passed since the wrap. With dt1 0.05, a phase of 0.98
            // becomes 0.03, so the wrap was 0.6 of a sample ago.
            wrapFraction = dt1 > 0.0f ? v.phase1 / dt1 : 0.0f;
        }

        // Cross-modulation uses oscillator 1 from the previous sample. At full depth the factor
        // runs from about -2.5 to 4.5 for values of +-1, so the phase can go backwards. The
        // increment for the edge correction therefore takes the absolute value, with a floor that
        // keeps the division valid, and frac brings a negative phase back into range.
        const auto inc2 = (1.0f + c.xmod * 3.5f * v.lastOsc1) * dtB;
        const auto dt2 = std::clamp (std::fabs (inc2), 0.00001f, 0.49f);
        auto osc2 = refOscillator (c.vco2_wave, v.phase2, dt2, shape2);
        v.phase2 = frac (v.phase2 + inc2);

        // Sync restarts oscillator 2 after its output was taken, so it is heard from the next
        // sample. The new phase covers the part of a sample since the wrap, at the unmodulated
        // rate.
        if (c.sync && wrapped)
            v.phase2 = dtB * wrapFraction;

        if (c.ring)
            osc2 = osc2 * osc1;

        // Stored only after the cross-modulation above has read the old value.
        v.lastOsc1 = osc1;

        auto sub = 0.0f;

        if (c.subLevel > 0.0f)
        {
            // Half the increment of oscillator 1 puts this an octave below it. Its phase moves
            // before it is read, unlike the main oscillators, and stands still while subLevel is
            // 0.
            const auto half = dt1 * 0.5f;
            v.subPhase += half;

            if (v.subPhase >= 1.0f)
                v.subPhase -= 1.0f;

            sub = refPulse (v.subPhase, half, 0.5f) * c.subLevel;
        }

        // The draw happens even when the noise level is 0. Skipping it would leave the seed behind
        // and change every later drift target.
        const auto noise = (2.0f * refRandom (v.seed) - 1.0f) * c.mix_noise * 0.7f;
        const auto x = (noise + (osc2 * c.mix_vco2 + osc1 * c.mix_vco1) + sub) * 0.5f;

        // Everything that moves the cutoff is added up in octaves. Tracking is neutral at note 60
        // and velocity at 0.6; the full envelope spans 7 octaves. With keyTrack 1, pitch 72 adds
        // exactly one octave.
        const auto e = (v.pitch - 60.0f) * c.keyTrack / 12.0f + (modLevel * c.filter_eg * 7.0f + lfoOctaves)
                       + (v.velocity - 0.6f) * c.filter_vel * 3.0f + c.pressure * 1.5f + v.cutoffOffset;
        auto fc = c.cutoff * Lanes::exp2 (e);
        // The upper limit, 22080 Hz at 48000 Hz, keeps the tangent's argument below about 1.45,
        // short of the pole at half pi.
        fc = fc < 15.0f ? 15.0f : std::min (fc, 0.46f * c.sampleRate);
        const auto g = Lanes::tanUpToHalfPi (3.14159265358979f * fc * c.invSampleRate);

        float y;

        if (c.fourPole)
        {
            const auto k = 4.15f * c.resonance;
            const auto G = g / (1.0f + g);
            const auto G2 = G * G;
            const auto G4 = G2 * G2;
            const auto in = (1.0f + 0.7f * k) * x;
            // S gathers what the four stage states already contribute to the output. With it the
            // feedback loop can be solved for the current sample instead of using the previous
            // output, and the soft clip then limits what enters the first stage.
            const auto S = (v.s1 * G2 * G + v.s2 * G2 + v.s3 * G + v.s4) / (1.0f + g);
            auto a = refSoftClip (in - k * (S + G4 * in) / (1.0f + k * G4));

            // Each stage feeds the next through a, and its state must be updated from its own
            // output before moving on.
            for (auto* s : { &v.s1, &v.s2, &v.s3, &v.s4 })
            {
                const auto w = (a - *s) * G;
                const auto out = w + *s;
                *s = out + w;
                a = out;
            }

            y = a;
        }
        else
        {
            // Damping falls from 2 to 0.04 and never reaches 0, so even full resonance keeps a
            // little loss.
            const auto kk = 2.0f - 1.96f * c.resonance;
            const auto a1 = 1.0f / (1.0f + g * (g + kk));
            const auto a2 = g * a1;
            const auto a3 = g * a2;
            const auto xs = refSoftClip (1.1f * x);
            const auto d = xs - v.ic2;
            const auto band = a1 * v.ic1 + a2 * d;
            const auto low = v.ic2 + a2 * v.ic1 + a3 * d;
            // Clipping this state limits how far a resonant peak can ring up. The second state
            // isn't clipped.
            v.ic1 = refSoftClip (2.0f * band - v.ic1);
            v.ic2 = 2.0f * low - v.ic2;
            y = low;
        }

        // A single NaN or infinity in a state would feed back into every later sample. Clearing
        // both filters' states lets the voice recover on the next one.
        if (! std::isfinite (y))
        {
            v.s1 = v.s2 = v.s3 = v.s4 = v.ic1 = v.ic2 = 0.0f;
            y = 0.0f;
        }

        // With vel_amp 0 the velocity has no effect on loudness; with 1 it scales the voice
        // directly. The envelope is applied after the filter, so filter ringing fades with it.
        return (c.vel_amp * v.velocity + (1.0f - c.vel_amp)) * (y * ampLevel) * v.gain;
    }
}

namespace
{
    float refReadDelay (const StereoDelay& d, const std::vector<float>& line, float delaySamples)
    {
        // With writePos 10, a delay of 12.25 and length 100 the position is -2.25, wrapped to
        // 97.75: one quarter of sample 97 and three quarters of sample 98. Double precision keeps
        // the fraction exact enough deep into a long line.
        double pos = (double) d.writePos - (double) delaySamples;

        if (pos < 0.0)
            pos += d.length;

        auto i = (int) pos;

        if (i < 0 || i >= d.length)
            i = 0;

        const auto f = (float) (pos - i);
        const auto a = line[(size_t) i];
        const auto b = line[(size_t) ((i + 1) % d.length)];
        return a + (b - a) * f;
    }

    // y = x - previous x + coefficient x previous y; an output below 1e-8 is stored as 0.
    float refBlockDc (DcBlocker& b, float x)
    {
        auto y = x - b.lastInput + b.coefficient * b.lastOutput;

        // Without this cut the feedback would pass ever smaller values on; with it, silence
        // becomes exactly 0.
        if (std::fabs (y) < 1.0e-8f)
            y = 0.0f;

        b.lastInput = x;
        b.lastOutput = y;
        return y;
    }

    void refRenderBlock (SynthEngine& e, float* left, float* right, int startSample, int numSamples)
    {
        const juce::ScopedNoDenormals noDenormals;
        const auto& p = e.params;

        // Fields set here hold for the whole call. Those filled in the sample loop follow the
        // smoothers, so the split between the two places is part of what must match.
        VoiceContext c;
        c.vco1_wave = p.vco1_wave;
        c.vco2_wave = p.vco2_wave;
        c.vco1_oct = p.vco1_oct;
        c.vco2_oct = p.vco2_oct;
        c.sync = p.sync;
        c.ring = p.ring;
        c.filter_vel = p.filter_vel;
        c.lfo_wave = p.lfo_wave;
        c.lfo_target = p.lfo_target;
        c.lfo_sync = p.lfo_sync;
        c.lfo_rate = p.lfo_rate;
        c.drift = p.drift;
        c.vel_amp = p.vel_amp;
        // Settings 0, 1 and 2 mean no, half and full tracking.
        c.keyTrack = (float) p.key_track * 0.5f;
        c.fourPole = p.filter_poles == 1;
        c.subLevel = p.voice_mode == 3 ? p.voice_depth * 0.8f : 0.0f;
        c.pressure = e.pressure;
        c.sampleRate = e.sampleRate;
        c.invSampleRate = e.invSampleRate;

        // Squaring gives finer control at short times: 0.4 means a time constant of 0.32 s.
        // Settings under about 0.016 fall below the limit and switch the glide off.
        const auto q = 2.0f * (p.portamento * p.portamento);
        c.glideCoef = q < 0.0005f ? 1.0f : 1.0f - std::exp (-1.0f / (q * e.sampleRate));
        const auto hpCoef = 1.0f - std::exp (p.delay_hpf * -6.2831855f * e.invSampleRate);
        // The delay time slides with an 80 ms time constant, so a new setting is reached gradually
        // instead of in one jump.
        const auto dCoef = 1.0f - std::exp (-1.0f / (e.sampleRate * 0.08f));
        auto& d = e.delay;

        for (int i = startSample; i < startSample + numSamples; ++i)
        {
            // All smoothers step before any is read, so each value used in this sample has already
            // moved.
            for (auto& s : e.smoothers)
                s.current += (s.target - s.current) * e.smoothingCoef;

            e.bendSmoothed += (e.pitchBend - e.bendSmoothed) * e.smoothingCoef;

            const auto value = [&e] (int k) { return e.smoothers[(size_t) k].current; };
            // The cutoff is smoothed as a base 2 logarithm and turned into Hz here, so a sweep
            // covers equal octaves in equal time.
            c.cutoff = Lanes::exp2 (value (0));
            c.resonance = value (1);
            c.vco1_shape = value (2);
            c.vco2_shape = value (3);
            c.xmod = value (4);
            c.mix_vco1 = value (5);
            c.mix_vco2 = value (6);
            c.mix_noise = value (7);
            c.filter_eg = value (8);
            c.vco1_pitch = value (9);
            c.vco2_pitch = value (10);
            c.lfo_int = value (11);
            c.pitch_eg = value (14);
            c.bend = (float) p.bend_range * e.bendSmoothed;

            // These phases run on without a sounding voice, so a note joins the shared LFO
            // wherever it happens to be.
            e.lfoPhase += e.invSampleRate * p.lfo_rate;

            if (e.lfoPhase >= 1.0f)
                e.lfoPhase -= 1.0f;

            c.lfoValue = refLfo (p.lfo_wave, e.lfoPhase);

            e.vibratoPhase += e.invSampleRate * 5.6f;

            if (e.vibratoPhase >= 1.0f)
                e.vibratoPhase -= 1.0f;

            c.vibrato = (std::fabs (e.vibratoPhase - 0.5f) * 4.0f - 1.0f) * e.modWheel * 0.6f;

            float sumL = 0.0f, sumR = 0.0f;

            for (auto& v : e.voices)
            {
                // An idle voice is skipped completely: its seed, drift and phases stand still
                // until it sounds again.
                if (v.ampEnv.stage == Idle)
                    continue;

                const auto s = refVoiceSample (v, c);
                sumL += s * v.panL;
                sumR += s * v.panR;
            }

            sumL = refBlockDc (e.dcBlockerL, sumL);
            sumR = refBlockDc (e.dcBlockerR, sumR);

            const auto mix = value (13), fb = value (15);
            d.delaySamples += (d.delaySamplesTarget - d.delaySamples) * dCoef;

            // Compares the smoothed mix, not the setting. After the mix falls to the threshold the
            // delay runs on for the 12 s set below, and when the tail is used up the lines and the
            // write position stand still.
            if (mix > 0.0005f || e.delayTail > 0)
            {
                // At least one sample of delay keeps the read behind the slot that is about to be
                // overwritten.
                const auto time = std::clamp (d.delaySamples, 1.0f, (float) (d.length - 2));
                const auto rL = refReadDelay (d, d.lineL, time);
                const auto rR = refReadDelay (d, d.lineR, time);
                // hpL follows the low end of the echo, and subtracting it leaves the highs; dampL
                // then softens those. Only the feedback path goes through both filters.
                d.hpL += (rL - d.hpL) * hpCoef;
                d.hpR += (rR - d.hpR) * hpCoef;
                d.dampL += ((rL - d.hpL) - d.dampL) * 0.45f;
                d.dampR += ((rR - d.hpR) - d.dampR) * 0.45f;
                // The dry sum enters the left line only and the feedback crosses over, so echoes
                // alternate: left first, then right. The clip keeps each stored sample within +-1
                // however long the feedback runs.
                d.lineL[(size_t) d.writePos] = refSoftClip ((sumL + sumR) * 0.5f + fb * d.dampR);
                d.lineR[(size_t) d.writePos] = refSoftClip (fb * d.dampL);

                if (++d.writePos >= d.length)
                    d.writePos = 0;

                // The output gets the raw echo, before filtering, and after the dry sum was
                // written, so it isn't fed back a second time.
                sumL += rL * mix;
                sumR += rR * mix;

                if (mix > 0.0005f)
                    e.delayTail = (int) (e.sampleRate * 12.0f);
                else
                    e.delayTail -= 1;
            }

            const auto m = value (12);
            // A squared control: 0.5 gives 0.45 and 1 gives 1.8, which the clip at the end has to
            // absorb.
            const auto gain = m * m * 1.8f;
            left[i] = sumL * gain;
            right[i] = sumR * gain;
        }

        // The reverb gets the whole call at once, and its tail drops by numSamples in one step,
        // stopping at 0. It is the engine's own reverb, so what is compared is how it is called
        // and for how long, not its arithmetic.
        if (e.reverbActive)
        {
            e.reverb.processStereo (left + startSample, right + startSample, numSamples);
            e.reverbTail = p.reverb_mix > 0.0005f ? (int) (e.sampleRate * 15.0f)
                                                  : std::max (0, e.reverbTail - numSamples);
        }

        // The clip has to be a second pass because the reverb adds to the samples after the master
        // gain.
        for (int i = startSample; i < startSample + numSamples; ++i)
        {
            left[i] = refSoftClip (left[i]);
            right[i] = refSoftClip (right[i]);
        }
    }

    void expectSameVoiceState (const SynthVoice& a, const SynthVoice& b, const std::string& what)
    {
        // Both lists must keep the same order, since a failure names only the index: field 10 is
        // s1, field 16 the amp envelope's level.
        const float fieldsA[] = { a.pitch, a.drift1, a.drift2, a.driftTarget1, a.driftTarget2, a.phase1, a.phase2,
                                  a.subPhase, a.lastOsc1, a.lfoPhase, a.s1, a.s2, a.s3, a.s4, a.ic1, a.ic2,
                                  a.ampEnv.level, a.modEnv.level };
        const float fieldsB[] = { b.pitch, b.drift1, b.drift2, b.driftTarget1, b.driftTarget2, b.phase1, b.phase2,
                                  b.subPhase, b.lastOsc1, b.lfoPhase, b.s1, b.s2, b.s3, b.s4, b.ic1, b.ic2,
                                  b.ampEnv.level, b.modEnv.level };

        for (size_t i = 0; i < std::size (fieldsA); ++i)
            EXPECT_EQ (fieldsA[i], fieldsB[i]) << what << " field " << i;

        EXPECT_EQ (a.seed, b.seed) << what;
        EXPECT_EQ (a.driftCountdown, b.driftCountdown) << what;
        EXPECT_EQ (a.ampEnv.stage, b.ampEnv.stage) << what;
        EXPECT_EQ (a.modEnv.stage, b.modEnv.stage) << what;
    }
}

namespace
{
    using Setting = std::pair<const char*, std::function<void (EngineParams&)>>;

    // Sounds that reach every branch of the voice.
    const std::vector<Setting> voiceSettings = {
        { "default", [] (EngineParams&) {} },
        { "cross-modulated, synced, ring, pitch envelope", [] (EngineParams& p)
          { p.xmod = 0.9f; p.sync = true; p.ring = true; p.vco2_oct = 2; p.pitch_eg = 7.0f; p.vco1_pitch = -30.0f; } },
        { "triangle and square, shape LFO with key sync", [] (EngineParams& p)
          { p.vco1_wave = 1; p.vco2_wave = 2; p.vco1_shape = 0.7f; p.vco2_shape = 0.3f; p.lfo_target = 1;
            p.lfo_int = 0.6f; p.lfo_sync = true; p.lfo_rate = 9.0f; p.lfo_wave = 2; } },
        { "2-pole, noise, full drift, pitch LFO", [] (EngineParams& p)
          { p.filter_poles = 0; p.resonance = 0.9f; p.mix_noise = 0.5f; p.drift = 1.0f; p.lfo_target = 2;
            p.lfo_int = 0.4f; p.lfo_wave = 0; p.key_track = 2; } },
        { "mono sub-oscillator with glide", [] (EngineParams& p)
          { p.voice_mode = 3; p.voice_depth = 0.9f; p.portamento = 0.4f; p.vco1_oct = 0; } },
        { "resonant ladder, cutoff LFO, velocity and pressure", [] (EngineParams& p)
          { p.resonance = 1.0f; p.cutoff = 400.0f; p.lfo_int = 0.8f; p.filter_vel = 1.0f; p.filter_eg = -1.0f;
            // With the envelope at full, filter_eg -1 lowers the 400 Hz cutoff by seven octaves to
            // about 3 Hz, which brings the 15 Hz floor into play.
            p.vel_amp = 1.0f; p.eg_d = 0.05f; p.eg_s = 0.0f; p.drift = 0.6f; } },
    };

}

TEST (StepOrder, VoiceSamplesMatchTheStepByStepVoice)
{
    for (const auto& [name, apply] : voiceSettings)
    {
        EngineParams p;
        apply (p);
        // Lets the released voices reach idle early in the comparison, after about 0.07 s, so the
        // end of a release is covered too.
        p.amp_r = 0.05f;
        EngineFixture f (48000.0, p);
        f.midi (juce::MidiMessage::channelPressureChange (1, 90));
        f.midi (juce::MidiMessage::pitchWheel (1, 12000));
        f.controller (1, 100);

        for (int n = 0; n < 8; ++n)
            f.noteOn (36 + 7 * n, 20 + 15 * n);

        f.render (600);
        f.noteOn (50, 127); // legato in Mono, a steal in Poly
        f.noteOff (36);
        f.noteOff (57);

        // The voices are copied after all events, so both sides start from equal state and no
        // later event can separate them.
        auto reference = f.engine.voices;
        auto context = f.engine.makeBlockContext();
        auto smoothers = f.engine.loadSmoothers();

        // Long enough for every voice to draw new drift targets at least once.
        for (int sample = 0; sample < 30000; ++sample)
        {
            // Moves the context by one sample for both sides. They read the same context, so a
            // difference can only come from the voice itself.
            f.engine.advanceModulation (context, smoothers);

            for (size_t i = 0; i < reference.size(); ++i)
            {
                // The engine's voice is skipped along with its copy, as both must be called
                // equally often for seeds and phases to stay in step.
                if (reference[i].ampEnv.stage == Idle)
                    continue;

                const auto expected = refVoiceSample (reference[i], context);
                // Stops at the first difference; the states feed back, so every later sample would
                // differ as well.
                ASSERT_EQ (renderVoiceSample (f.engine.voices[i], context), expected)
                    << name << " voice " << i << " sample " << sample;
            }
        }

        // Finds state that has drifted apart without having reached the output yet.
        for (size_t i = 0; i < reference.size(); ++i)
            expectSameVoiceState (f.engine.voices[i], reference[i], std::string (name) + " voice " + std::to_string (i));
    }
}

namespace
{
    // The same engine twice: one renders through the engine, one through the reference.
    struct TwinEngines
    {
        EngineFixture engine, reference;
        size_t samplesCompared = 0;
        bool mismatched = false; // only the first difference is reported

        TwinEngines (double rate, const EngineParams& p) : engine (rate, p), reference (rate, p) {}

        template <typename Change>
        void change (Change&& apply)
        {
            // Changes only the snapshots. The engines see them when the next render applies them
            // at the start of a block.
            apply (engine.params);
            apply (reference.params);
        }

        void midi (const juce::MidiMessage& m)
        {
            engine.midi (m);
            reference.midi (m);
        }

        // Blocks of 128, each split into calls of callSize, as MIDI events split them.
        void render (int numSamples, int callSize)
        {
            // One block's worth of buffer, reused; the block length below never exceeds 128.
            std::vector<float> l1 (128), r1 (128), l2 (128), r2 (128);

            for (int done = 0; done < numSamples; done += 128)
            {
                const auto blockSize = std::min (128, numSamples - done);
                // Applied once per block, not per call. With callSize 37 a block becomes calls of
                // 37, 37, 37 and 17 samples, the later ones starting inside the buffer. callSize
                // must be above 0 or the inner loop never ends.
                engine.engine.applyParameters (engine.params);
                reference.engine.applyParameters (reference.params);

                for (int start = 0; start < blockSize; start += callSize)
                {
                    const auto count = std::min (callSize, blockSize - start);
                    engine.engine.renderBlock (l1.data(), r1.data(), start, count);
                    refRenderBlock (reference.engine, l2.data(), r2.data(), start, count);
                }

                // After the first difference both engines keep rendering but are no longer
                // compared.
                for (int i = 0; i < blockSize && ! mismatched; ++i)
                {
                    const auto k = (size_t) i;

                    if (l1[k] != l2[k] || r1[k] != r2[k])
                    {
                        mismatched = true;
                        ADD_FAILURE() << "sample " << samplesCompared + k << ": engine " << l1[k] << ", " << r1[k]
                                      << " against " << l2[k] << ", " << r2[k];
                    }
                }

                samplesCompared += (size_t) blockSize;
            }
        }

        // Effect state can differ while the output agrees, for instance when a mix is 0, so it is
        // compared separately at the end of a stretch.
        void expectSameEffectState() const
        {
            const auto& a = engine.engine;
            const auto& b = reference.engine;
            EXPECT_EQ (a.delay.writePos, b.delay.writePos);
            EXPECT_EQ (a.delay.delaySamples, b.delay.delaySamples);
            EXPECT_EQ (a.delay.hpL, b.delay.hpL);
            EXPECT_EQ (a.delay.dampR, b.delay.dampR);
            EXPECT_EQ (a.dcBlockerL.lastInput, b.dcBlockerL.lastInput);
            EXPECT_EQ (a.dcBlockerL.lastOutput, b.dcBlockerL.lastOutput);
            EXPECT_EQ (a.dcBlockerR.lastInput, b.dcBlockerR.lastInput);
            EXPECT_EQ (a.dcBlockerR.lastOutput, b.dcBlockerR.lastOutput);
            EXPECT_EQ (a.delayTail, b.delayTail);
            EXPECT_EQ (a.reverbTail, b.reverbTail);
            EXPECT_EQ (a.lfoPhase, b.lfoPhase);
            EXPECT_EQ (a.vibratoPhase, b.vibratoPhase);
            EXPECT_EQ (a.bendSmoothed, b.bendSmoothed);

            for (size_t k = 0; k < a.smoothers.size(); ++k)
                EXPECT_EQ (a.smoothers[k].current, b.smoothers[k].current) << "smoother " << k;
        }
    };
}

// Through every mode, both effects and their tails down to silence, with blocks split
// into calls of several sizes.
TEST (StepOrder, BlocksMatchTheStepByStepRenderer)
{
    EngineParams p;
    p.delay_mix = 0.5f;
    p.delay_time = 0.05f;
    p.delay_fb = 0.7f;
    p.reverb_mix = 0.4f;
    p.portamento = 0.3f;
    p.lfo_int = 0.3f;
    p.mix_noise = 0.2f;
    p.drift = 1.0f;
    p.amp_r = 0.2f;

    // A low rate keeps the 12 s and 15 s tails short in samples.
    TwinEngines twins (8000.0, p);

    for (const auto note : { 48, 55, 60, 64 })
        twins.midi (juce::MidiMessage::noteOn (1, note, (juce::uint8) (40 + note)));

    // Calls of 37 samples start at odd offsets, which exercises groupings that full blocks would
    // miss.
    twins.render (4000, 37);
    twins.midi (juce::MidiMessage::pitchWheel (1, 3000));
    twins.midi (juce::MidiMessage::controllerEvent (1, 1, 127));
    twins.midi (juce::MidiMessage::channelPressureChange (1, 64));
    twins.change ([] (EngineParams& q) { q.delay_time = 0.11f; q.cutoff = 900.0f; q.master = 1.0f; });
    // Single-sample calls while the delay time slides from 400 to 880 samples, so per-call and
    // per-sample work coincide here.
    twins.render (2000, 1);
    // The pedal holds the two notes released next until it comes up again after 3000 samples.
    twins.midi (juce::MidiMessage::controllerEvent (1, 64, 127));

    for (const auto note : { 48, 55 })
        twins.midi (juce::MidiMessage::noteOff (1, note));

    twins.render (3000, 128);
    twins.midi (juce::MidiMessage::controllerEvent (1, 64, 0));
    twins.midi (juce::MidiMessage::controllerEvent (1, 123, 0));
    twins.change ([] (EngineParams& q) { q.delay_mix = 0.0f; q.reverb_mix = 0.0f; });

    // Past both tails, into the silent stretch.
    twins.render (8000 * 16, 128);
    // The render above is 128000 samples, longer than the 96000 of the delay tail and the 120000
    // of the reverb tail.
    twins.expectSameEffectState();
    // Confirms that the silent stretch was really reached and not just assumed.
    EXPECT_EQ (twins.engine.engine.delayTail, 0);
    EXPECT_EQ (twins.engine.engine.reverbTail, 0);

    twins.change ([] (EngineParams& q) { q.voice_mode = 3; q.delay_mix = 0.3f; q.voice_depth = 0.7f; });
    twins.render (256, 128); // a change of voice mode silences the voices when it is applied

    for (const auto note : { 40, 47 })
        twins.midi (juce::MidiMessage::noteOn (1, note, (juce::uint8) 90));

    twins.render (3000, 50);
    twins.midi (juce::MidiMessage::noteOff (1, 47));
    twins.render (2000, 128);
    // Portamento 0 takes the branch where the glide coefficient is 1.
    twins.change ([] (EngineParams& q) { q.voice_mode = 2; q.reverb_mix = 0.2f; q.portamento = 0.0f; });
    // The new mode must be applied before the notes arrive, or it would cut them.
    twins.render (256, 128);

    for (const auto note : { 52, 59 })
        twins.midi (juce::MidiMessage::noteOn (1, note, (juce::uint8) 110));

    twins.render (3000, 64);
    twins.midi (juce::MidiMessage::controllerEvent (1, 121, 0));
    twins.midi (juce::MidiMessage::controllerEvent (1, 120, 0));
    twins.render (1000, 128);
    twins.expectSameEffectState();
}

// Held notes with nothing moving the pitch or cutoff settle into samples whose inputs repeat
// exactly; the engine may reuse work then, and must still match step for step when a
// setting moves again.
TEST (StepOrder, SettledHeldNotesMatchTheStepByStepRenderer)
{
    // One voice, some voices and all eight.
    for (const auto voices : { 1, 3, 8 })
    {
        EngineParams p;
        p.lfo_int = 0.0f;
        p.drift = 0.0f;
        p.delay_mix = 0.4f;
        p.delay_time = 0.02f;
        p.reverb_mix = 0.3f;
        TwinEngines twins (8000.0, p);

        for (int n = 0; n < voices; ++n)
            twins.midi (juce::MidiMessage::noteOn (1, 45 + 4 * n, (juce::uint8) (60 + 5 * n)));

        // Three seconds at this rate, far beyond the 20 sample time constant of the smoothers.
        twins.render (24000, 128);
        // Moves only the resonance, so pitch and cutoff still repeat while another filter input
        // changes.
        twins.change ([] (EngineParams& q) { q.resonance = 0.8f; });
        twins.render (3000, 100);
        twins.change ([] (EngineParams& q) { q.cutoff = 700.0f; q.delay_time = 0.03f; });
        twins.render (3000, 128);
        // The drift values keep moving while their depth is 0, so raising it now reveals whether
        // the engine kept them up to date.
        twins.change ([] (EngineParams& q) { q.filter_poles = 0; q.drift = 0.5f; });
        twins.render (3000, 128);
        twins.change ([] (EngineParams& q) { q.resonance = 0.1f; q.delay_mix = 0.0f; });
        twins.render (3000, 128);
        twins.expectSameEffectState();
        // The renders add up to 36000 samples; this guards against the comparison loop being cut
        // short.
        EXPECT_GT (twins.samplesCompared, 30000u);
    }
}

// A single sounding voice renders a stretch at a time once the smoothers have settled; in
// every sound it must still match step for step, through its release into silence.
TEST (StepOrder, OneVoiceMatchesTheStepByStepRendererInEverySound)
{
    for (const auto& [name, apply] : voiceSettings)
    {
        EngineParams p;
        apply (p);
        p.amp_r = 0.05f;
        p.delay_mix = 0.3f;
        // 80 samples at 8000 Hz, less than a block, so echoes of samples written early in a call
        // are read back later in the same call.
        p.delay_time = 0.01f;
        TwinEngines twins (8000.0, p);
        twins.render (256, 128);
        twins.midi (juce::MidiMessage::channelPressureChange (1, 70));
        twins.midi (juce::MidiMessage::controllerEvent (1, 1, 90));
        twins.midi (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100));
        twins.render (6000, 128);
        twins.midi (juce::MidiMessage::noteOff (1, 57));
        // A 0.05 s release goes idle after about 575 samples, so most of this stretch has no
        // voice.
        twins.render (3000, 100);
        // The note must have taken voice 0 and finished its release, or the return to silence was
        // never tested.
        EXPECT_EQ (twins.engine.engine.voices[0].ampEnv.stage, Idle) << name;
        twins.expectSameEffectState();
        EXPECT_FALSE (twins.mismatched) << name;
    }
}
