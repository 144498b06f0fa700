#include "engine/synth/SynthEngine.h"

#include "engine/synth/LaneMath.h"
#include "engine/synth/VoiceBank.h"
#include "engine/synth/VoiceDsp.h"

#include <cmath>
#include <cstring>
#include <limits>

// Eight-wide vectors pass only between inlined functions; the ABI note does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace
{
    constexpr float effectThreshold = 0.0005f;
    constexpr float vibratoRate = 5.6f;
    constexpr float vibratoDepth = 0.6f;

    template <typename Kind>
    LANE_INLINE void softClipRun (float* samples, int numSamples)
    {
        using Vector = typename Kind::Float;
        int i = 0;

        for (; i + Kind::width <= numSamples; i += Kind::width)
        {
            Vector x;
            std::memcpy (&x, samples + i, sizeof (x));
            x = Lanes::softClip (x);
            std::memcpy (samples + i, &x, sizeof (x));
        }

        for (; i < numSamples; ++i)
            samples[i] = softClip (samples[i]);
    }

    void softClipNarrow (float* samples, int numSamples) { softClipRun<Lanes::Narrow> (samples, numSamples); }

    __attribute__ ((target ("avx2"))) void softClipWide (float* samples, int numSamples)
    {
        softClipRun<Lanes::Wide> (samples, numSamples);
    }

    void softClipInPlace (float* samples, int numSamples)
    {
        if (Lanes::wideLanesAvailable)
            softClipWide (samples, numSamples);
        else
            softClipNarrow (samples, numSamples);
    }
}

namespace
{
    // Where a read `delaySamples` before the write position falls: a sample and the
    // fraction of the way to the next one. Both lines share it.
    struct DelayTap
    {
        size_t index, next;
        float frac;
    };

    DelayTap tapAt (const StereoDelay& delay, float delaySamples)
    {
        auto pos = (double) delay.writePos - (double) delaySamples;

        if (pos < 0.0)
            pos += delay.length;

        auto i = (int) pos;

        if (i < 0 || i >= delay.length)
            i = 0;

        return { (size_t) i, (size_t) (i + 1 < delay.length ? i + 1 : 0), (float) (pos - i) };
    }

    float readTap (const std::vector<float>& line, const DelayTap& tap)
    {
        const auto a = line[tap.index];
        const auto b = line[tap.next];
        return a + (b - a) * tap.frac;
    }
}

namespace
{
    // Interpolated reads of both lines for consecutive samples from ring position `index` on:
    // runs that do not reach the ring's last slot, then the one read that wraps to slot 0.
    void readLines (const float* lineL, const float* lineR, int length, int index, float frac, float* readL,
                    float* readR, int numSamples)
    {
        int done = 0;

        while (done < numSamples)
        {
            const auto run = std::min (numSamples - done, length - 1 - index);
            const float* __restrict l = lineL + index;
            const float* __restrict r = lineR + index;
            float* __restrict outL = readL + done;
            float* __restrict outR = readR + done;

            for (int i = 0; i < run; ++i)
            {
                outL[i] = l[i] + (l[i + 1] - l[i]) * frac;
                outR[i] = r[i] + (r[i + 1] - r[i]) * frac;
            }

            done += run;
            index += run;

            if (done < numSamples)
            {
                readL[done] = lineL[index] + (lineL[0] - lineL[index]) * frac;
                readR[done] = lineR[index] + (lineR[0] - lineR[index]) * frac;
                ++done;
                index = 0;
            }
        }
    }
}

float readDelayInterpolated (const StereoDelay& delay, const std::vector<float>& line, float delaySamples)
{
    return readTap (line, tapAt (delay, delaySamples));
}

namespace
{
    bool stepLeavesUnchanged (float current, float target, float coef)
    {
        const auto next = current + (target - current) * coef;
        return std::memcmp (&next, &current, sizeof (next)) == 0;
    }
}

SynthEngine::SmootherLanes SynthEngine::loadSmoothers() const
{
    SmootherLanes lanes;
    lanes.cutoffExponent = std::numeric_limits<float>::quiet_NaN();
    lanes.cutoff = 0.0f;

    lanes.settled = true;
    lanes.contextFilled = false;

    for (int k = 0; k < numSmoothers; ++k)
    {
        const auto& s = smoothers[(size_t) k];
        lanes.current[k] = s.current;
        lanes.target[k] = s.target;
        lanes.settled = lanes.settled && stepLeavesUnchanged (s.current, s.target, smoothingCoef);
    }

    // The target is fixed for the call, so once a step changes nothing no later step does.
    lanes.settled = lanes.settled && stepLeavesUnchanged (bendSmoothed, pitchBend, smoothingCoef);
    return lanes;
}

void SynthEngine::storeSmoothers (const SmootherLanes& lanes)
{
    for (int k = 0; k < numSmoothers; ++k)
        smoothers[(size_t) k].current = lanes.current[k];
}

VoiceContext SynthEngine::makeBlockContext() const
{
    VoiceContext c;
    c.vco1_wave = params.vco1_wave;
    c.vco2_wave = params.vco2_wave;
    c.vco1_oct = params.vco1_oct;
    c.vco2_oct = params.vco2_oct;
    c.sync = params.sync;
    c.ring = params.ring;
    c.filter_vel = params.filter_vel;
    c.lfo_wave = params.lfo_wave;
    c.lfo_target = params.lfo_target;
    c.lfo_sync = params.lfo_sync;
    c.lfo_rate = params.lfo_rate;
    c.drift = params.drift;
    c.vel_amp = params.vel_amp;
    c.keyTrack = (float) params.key_track * 0.5f;
    c.fourPole = params.filter_poles == 1;
    c.subLevel = params.voice_mode == 3 ? params.voice_depth * 0.8f : 0.0f;
    c.pressure = pressure;
    c.sampleRate = sampleRate;
    c.invSampleRate = invSampleRate;

    // Glide time constant in seconds: 2 s at full portamento.
    const auto q = 2.0f * params.portamento * params.portamento;
    c.glideCoef = q < 0.0005f ? 1.0f : 1.0f - std::exp (-1.0f / (q * sampleRate));
    return c;
}

// The per-sample state of the modulation sources: smoothers, bend, LFO and vibrato phases.
void SynthEngine::stepModulationState (SmootherLanes& lanes)
{
    using Four = Lanes::Narrow::Float;

    if (! lanes.settled)
    {
        for (int i = 0; i < numSmoothers; i += 4)
        {
            Four current, target;
            std::memcpy (&current, lanes.current + i, sizeof (current));
            std::memcpy (&target, lanes.target + i, sizeof (target));
            current = current + (target - current) * smoothingCoef;
            std::memcpy (lanes.current + i, &current, sizeof (current));
        }

        bendSmoothed += (pitchBend - bendSmoothed) * smoothingCoef;
    }

    lfoPhase += invSampleRate * params.lfo_rate;

    if (lfoPhase >= 1.0f)
        lfoPhase -= 1.0f;

    vibratoPhase += invSampleRate * vibratoRate;

    if (vibratoPhase >= 1.0f)
        vibratoPhase -= 1.0f;
}

void SynthEngine::advanceModulation (VoiceContext& c, SmootherLanes& lanes)
{
    stepModulationState (lanes);

    if (! lanes.settled || ! lanes.contextFilled)
        takeSmoothedValues (c, lanes);

    c.lfoValue = lfoShape (params.lfo_wave, lfoPhase);
    c.vibrato = (std::abs (vibratoPhase - 0.5f) * 4.0f - 1.0f) * modWheel * vibratoDepth;
}

void SynthEngine::takeSmoothedValues (VoiceContext& c, SmootherLanes& lanes) const
{
    const auto* current = lanes.current;

    if (current[0] != lanes.cutoffExponent)
    {
        lanes.cutoffExponent = current[0];
        lanes.cutoff = Lanes::exp2 (current[0]);
    }

    lanes.contextFilled = true;
    c.cutoff = lanes.cutoff;
    c.resonance = current[1];
    c.vco1_shape = current[2];
    c.vco2_shape = current[3];
    c.xmod = current[4];
    c.mix_vco1 = current[5];
    c.mix_vco2 = current[6];
    c.mix_noise = current[7];
    c.filter_eg = current[8];
    c.vco1_pitch = current[9];
    c.vco2_pitch = current[10];
    c.lfo_int = current[11];
    c.pitch_eg = current[14];
    c.bend = (float) params.bend_range * bendSmoothed;
}

SynthEngine::SettledDelayTap SynthEngine::findSettledDelayTap (float dCoef) const
{
    const auto& d = delay;
    const auto next = d.delaySamples + (d.delaySamplesTarget - d.delaySamples) * dCoef;

    if (std::memcmp (&next, &d.delaySamples, sizeof (next)) != 0 || d.length < 3)
        return {};

    const auto tap = tapAt (d, juce::jlimit (1.0f, (float) (d.length - 2), d.delaySamples));
    auto behind = d.writePos - (int) tap.index;

    if (behind < 0)
        behind += d.length;

    return { true, behind, tap.frac };
}

// Ping-pong: the mono sum enters the left line, the left line's filtered output feeds the
// right line, and the right line's returns into the left with the next input.
void SynthEngine::processDelay (float& sumL, float& sumR, float mix, float fb, float hpCoef, float dCoef,
                                const SettledDelayTap& settled)
{
    auto& d = delay;

    if (! settled.settled)
        d.delaySamples += (d.delaySamplesTarget - d.delaySamples) * dCoef;

    if (! (mix > effectThreshold || delayTail > 0))
        return;

    DelayTap tap;

    if (settled.settled)
    {
        auto i = d.writePos - settled.behind;

        if (i < 0)
            i += d.length;

        tap = { (size_t) i, (size_t) (i + 1 < d.length ? i + 1 : 0), settled.frac };
    }
    else
    {
        tap = tapAt (d, juce::jlimit (1.0f, (float) (d.length - 2), d.delaySamples));
    }

    const auto rL = readTap (d.lineL, tap);
    const auto rR = readTap (d.lineR, tap);

    d.hpL += (rL - d.hpL) * hpCoef;
    d.hpR += (rR - d.hpR) * hpCoef;
    d.dampL += ((rL - d.hpL) - d.dampL) * 0.45f;
    d.dampR += ((rR - d.hpR) - d.dampR) * 0.45f;

    d.lineL[(size_t) d.writePos] = softClip ((sumL + sumR) * 0.5f + fb * d.dampR);
    d.lineR[(size_t) d.writePos] = softClip (fb * d.dampL);

    if (++d.writePos >= d.length)
        d.writePos = 0;

    sumL += rL * mix;
    sumR += rR * mix;

    if (mix > effectThreshold)
        delayTail = (int) (sampleRate * 12.0f);
    else
        --delayTail;
}

void SynthEngine::advanceSilently (SmootherLanes& lanes, int numSamples, float dCoef)
{
    for (int i = 0; i < numSamples; ++i)
    {
        stepModulationState (lanes);
        delay.delaySamples += (delay.delaySamplesTarget - delay.delaySamples) * dCoef;
    }
}

void SynthEngine::renderBlock (float* left, float* right, int startSample, int numSamples)
{
    if (numSamples < 1)
        return;

    if (! prepared)
    {
        std::fill (left + startSample, left + startSample + numSamples, 0.0f);
        std::fill (right + startSample, right + startSample + numSamples, 0.0f);
        return;
    }

    const juce::ScopedNoDenormals noDenormals;

    auto context = makeBlockContext();
    const auto hpCoef = 1.0f - std::exp (params.delay_hpf * -6.2831855f * invSampleRate);
    const auto dCoef = 1.0f - std::exp (-1.0f / (sampleRate * 0.08f));

    auto* outL = left + startSample;
    auto* outR = right + startSample;

    // No voice starts within a call, so the voices sounding now are all this call renders.
    SynthVoice* sounding[numVoices];
    int count = 0;

    for (auto& v : voices)
        if (v.ampEnv.stage != Idle)
            sounding[count++] = &v;

    VoiceBank bank;
    loadVoiceBank (bank, sounding, count);

    auto lanes = loadSmoothers();
    const auto settledTap = findSettledDelayTap (dCoef);

    // With nothing sounding, the DC blockers at rest and neither effect running (the delay
    // mix cannot pass its threshold while both its value and its target are below it),
    // every output sample is 0: only the modulation state and the delay time move on.
    if (count == 0 && ! reverbActive && delayTail <= 0 && dcBlockerL.isAtRest() && dcBlockerR.isAtRest()
        && lanes.current[13] <= effectThreshold && lanes.target[13] <= effectThreshold)
    {
        advanceSilently (lanes, numSamples, dCoef);
        std::fill (outL, outL + numSamples, 0.0f);
        std::fill (outR, outR + numSamples, 0.0f);
        storeSmoothers (lanes);
        return;
    }

    if (count == 1 && lanes.settled)
    {
        renderOneVoice (bank, *sounding[0], context, lanes, outL, outR, numSamples, hpCoef, dCoef, settledTap);
        finishCall (bank, lanes, outL, outR, numSamples);
        return;
    }

    // With the smoothers settled the delay's settings and the master gain hold for the call,
    // so the delay runs over the whole call after the voices.
    const auto delayAfterVoices = lanes.settled;

    for (int i = 0; i < numSamples; ++i)
    {
        advanceModulation (context, lanes);

        if (count > 0)
            renderVoiceBankSample (bank, context);

        float sumL = 0.0f, sumR = 0.0f;

        for (int k = 0; k < count; ++k)
        {
            if (bank.active.at[k] == 0)
                continue;

            sumL += bank.out.at[k] * sounding[k]->panL;
            sumR += bank.out.at[k] * sounding[k]->panR;
        }

        if (delayAfterVoices)
        {
            outL[i] = dcBlockerL.process (sumL);
            outR[i] = dcBlockerR.process (sumR);
        }
        else
        {
            mixSample (sumL, sumR, lanes, hpCoef, dCoef, settledTap, outL[i], outR[i]);
        }
    }

    if (delayAfterVoices)
        runDelayOverCall (outL, outR, numSamples, lanes, hpCoef, dCoef, settledTap);

    finishCall (bank, lanes, outL, outR, numSamples);
}

// With the smoothers settled, the context moves only in its LFO value and vibrato: the one
// sounding voice renders a stretch at a time from those, then the stretch's sum passes the
// DC blockers, the delay and the master gain.
void SynthEngine::renderOneVoice (VoiceBank& bank, const SynthVoice& voice, VoiceContext& context,
                                  SmootherLanes& lanes, float* outL, float* outR, int numSamples, float hpCoef,
                                  float dCoef, const SettledDelayTap& settledTap)
{
    constexpr int stretch = 128;
    float lfoValues[stretch], vibratos[stretch], voiceOut[stretch];

    const auto panL = voice.panL, panR = voice.panR;
    auto dcL = dcBlockerL, dcR = dcBlockerR;

    for (int done = 0; done < numSamples; done += stretch)
    {
        const auto n = std::min (stretch, numSamples - done);

        if (! lanes.contextFilled)
            takeSmoothedValues (context, lanes);

        stepLfoAndVibrato (lfoValues, vibratos, n);

        renderOneVoiceStretch (bank, context, lfoValues, vibratos, voiceOut, n);

        for (int i = 0; i < n; ++i)
        {
            auto sumL = 0.0f, sumR = 0.0f;
            sumL += voiceOut[i] * panL;
            sumR += voiceOut[i] * panR;
            outL[done + i] = dcL.process (sumL);
            outR[done + i] = dcR.process (sumR);
        }

        runDelayOverCall (outL + done, outR + done, n, lanes, hpCoef, dCoef, settledTap);
    }

    dcBlockerL = dcL;
    dcBlockerR = dcR;
}

// The global LFO and the vibrato over a stretch, as advanceModulation steps them while the
// smoothers are settled.
void SynthEngine::stepLfoAndVibrato (float* lfoValues, float* vibratos, int numSamples)
{
    auto lfo = lfoPhase, vibrato = vibratoPhase;
    const auto lfoStep = invSampleRate * params.lfo_rate;
    const auto vibratoStep = invSampleRate * vibratoRate;
    const auto wave = params.lfo_wave;
    const auto wheel = modWheel;

    for (int i = 0; i < numSamples; ++i)
    {
        lfo += lfoStep;

        if (lfo >= 1.0f)
            lfo -= 1.0f;

        vibrato += vibratoStep;

        if (vibrato >= 1.0f)
            vibrato -= 1.0f;

        lfoValues[i] = lfoShape (wave, lfo);
        vibratos[i] = (std::abs (vibrato - 0.5f) * 4.0f - 1.0f) * wheel * vibratoDepth;
    }

    lfoPhase = lfo;
    vibratoPhase = vibrato;
}

// The delay and the master gain over a call whose smoothers are settled, in place on the
// DC-blocked voice sums.
void SynthEngine::runDelayOverCall (float* left, float* right, int numSamples, const SmootherLanes& lanes,
                                    float hpCoef, float dCoef, const SettledDelayTap& settledTap)
{
    const auto mix = lanes.current[13], fb = lanes.current[15], m = lanes.current[12];
    const auto gain = m * m * 1.8f;
    int i = 0;

    if (! settledTap.settled)
    {
        for (; i < numSamples; ++i)
        {
            processDelay (left[i], right[i], mix, fb, hpCoef, dCoef, settledTap);
            left[i] *= gain;
            right[i] *= gain;
        }

        return;
    }

    if (mix > effectThreshold || delayTail > 0)
        i = runSettledDelay (left, right, numSamples, mix, fb, hpCoef, settledTap, gain);

    for (; i < numSamples; ++i)
    {
        left[i] *= gain;
        right[i] *= gain;
    }
}

// processDelay's steps for a settled delay time, with the delay's state in locals; runs until
// the delay stops or the call ends and returns how many samples it rendered.
int SynthEngine::runSettledDelay (float* left, float* right, int numSamples, float mix, float fb, float hpCoef,
                                  const SettledDelayTap& settledTap, float gain)
{
    const auto running = mix > effectThreshold;
    const auto count = running ? numSamples : juce::jlimit (0, numSamples, delayTail);

    for (int done = 0; done < count; done += delayStretch)
    {
        const auto n = std::min (delayStretch, count - done);

        if (settledTap.behind > n)
            runDelayStretch (left + done, right + done, n, mix, fb, hpCoef, settledTap, gain);
        else
            runDelaySamples (left + done, right + done, n, mix, fb, hpCoef, settledTap, gain);
    }

    delayTail = running ? (int) (sampleRate * 12.0f) : delayTail - count;
    return count;
}

void SynthEngine::runDelaySamples (float* left, float* right, int numSamples, float mix, float fb, float hpCoef,
                                   const SettledDelayTap& settledTap, float gain)
{
    auto& d = delay;
    auto* lineL = d.lineL.data();
    auto* lineR = d.lineR.data();
    const auto length = d.length;
    auto writePos = d.writePos;
    auto hpL = d.hpL, hpR = d.hpR, dampL = d.dampL, dampR = d.dampR;

    for (int i = 0; i < numSamples; ++i)
    {
        auto index = writePos - settledTap.behind;

        if (index < 0)
            index += length;

        const auto next = index + 1 < length ? index + 1 : 0;
        const auto rL = lineL[index] + (lineL[next] - lineL[index]) * settledTap.frac;
        const auto rR = lineR[index] + (lineR[next] - lineR[index]) * settledTap.frac;

        hpL += (rL - hpL) * hpCoef;
        hpR += (rR - hpR) * hpCoef;
        dampL += ((rL - hpL) - dampL) * 0.45f;
        dampR += ((rR - hpR) - dampR) * 0.45f;

        auto sumL = left[i], sumR = right[i];
        lineL[writePos] = softClip ((sumL + sumR) * 0.5f + fb * dampR);
        lineR[writePos] = softClip (fb * dampL);

        if (++writePos >= length)
            writePos = 0;

        sumL += rL * mix;
        sumR += rR * mix;
        left[i] = sumL * gain;
        right[i] = sumR * gain;
    }

    d.writePos = writePos;
    d.hpL = hpL;
    d.hpR = hpR;
    d.dampL = dampL;
    d.dampR = dampR;
}

// When every read of a stretch lies further back than the stretch is long, no read meets a
// write of the same stretch: all reads first, then the filters sample by sample, then all
// writes, each sample's arithmetic as in runDelaySamples.
void SynthEngine::runDelayStretch (float* left, float* right, int numSamples, float mix, float fb, float hpCoef,
                                   const SettledDelayTap& settledTap, float gain)
{
    auto& d = delay;
    auto* lineL = d.lineL.data();
    auto* lineR = d.lineR.data();
    const auto length = d.length;
    float readL[delayStretch], readR[delayStretch], writeL[delayStretch], writeR[delayStretch];

    auto index = d.writePos - settledTap.behind;

    if (index < 0)
        index += length;

    readLines (lineL, lineR, length, index, settledTap.frac, readL, readR, numSamples);

    auto hpL = d.hpL, hpR = d.hpR, dampL = d.dampL, dampR = d.dampR;

    for (int i = 0; i < numSamples; ++i)
    {
        hpL += (readL[i] - hpL) * hpCoef;
        hpR += (readR[i] - hpR) * hpCoef;
        dampL += ((readL[i] - hpL) - dampL) * 0.45f;
        dampR += ((readR[i] - hpR) - dampR) * 0.45f;
        writeL[i] = (left[i] + right[i]) * 0.5f + fb * dampR;
        writeR[i] = fb * dampL;
    }

    d.hpL = hpL;
    d.hpR = hpR;
    d.dampL = dampL;
    d.dampR = dampR;

    softClipInPlace (writeL, numSamples);
    softClipInPlace (writeR, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = (left[i] + readL[i] * mix) * gain;
        right[i] = (right[i] + readR[i] * mix) * gain;
    }

    // Into the lines from the write position on, in at most two runs.
    const auto first = std::min (numSamples, length - d.writePos);
    std::memcpy (lineL + d.writePos, writeL, (size_t) first * sizeof (float));
    std::memcpy (lineR + d.writePos, writeR, (size_t) first * sizeof (float));
    std::memcpy (lineL, writeL + first, (size_t) (numSamples - first) * sizeof (float));
    std::memcpy (lineR, writeR + first, (size_t) (numSamples - first) * sizeof (float));
    d.writePos = first < numSamples ? numSamples - first : d.writePos + numSamples;

    if (d.writePos >= length)
        d.writePos = 0;
}

// One sample of the voice sum through the DC blockers, the delay and the master gain.
void SynthEngine::mixSample (float sumL, float sumR, const SmootherLanes& lanes, float hpCoef, float dCoef,
                             const SettledDelayTap& settledTap, float& left, float& right)
{
    sumL = dcBlockerL.process (sumL);
    sumR = dcBlockerR.process (sumR);
    processDelay (sumL, sumR, lanes.current[13], lanes.current[15], hpCoef, dCoef, settledTap);

    const auto m = lanes.current[12];
    const auto gain = m * m * 1.8f;
    left = sumL * gain;
    right = sumR * gain;
}

void SynthEngine::finishCall (VoiceBank& bank, const SmootherLanes& lanes, float* outL, float* outR, int numSamples)
{
    storeVoiceBank (bank);
    storeSmoothers (lanes);

    if (reverbActive)
    {
        reverb.processStereo (outL, outR, numSamples);
        reverbTail = params.reverb_mix > effectThreshold ? (int) (sampleRate * 15.0f)
                                                         : juce::jmax (0, reverbTail - numSamples);
    }

    softClipInPlace (outL, numSamples);
    softClipInPlace (outR, numSamples);
}
