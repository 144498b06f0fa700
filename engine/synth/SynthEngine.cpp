#include "engine/synth/SynthEngine.h"

#include <cmath>

namespace
{
    std::array<float, SynthEngine::numSmoothers> smootherValues (const EngineParams& p)
    {
        return { std::log2 (p.cutoff), p.resonance, p.vco1_shape, p.vco2_shape,
                 p.xmod, p.mix_vco1, p.mix_vco2, p.mix_noise,
                 p.filter_eg, p.vco1_pitch, p.vco2_pitch, p.lfo_int,
                 p.master, p.delay_mix, p.pitch_eg, p.delay_fb };
    }

    // Attack aims at 1.3 and stops at 1, which it reaches after about the attack time;
    // decay leaves 1 % of its distance after its time, release 0.1 % of its level.
    EnvelopeState envelopeTimes (float sampleRate, float a, float d, float s, float r)
    {
        EnvelopeState times;
        times.attackCoef = 1.0f - std::exp (-1.466f / (sampleRate * a));
        times.decayCoef = std::exp (-4.6f / (d * sampleRate));
        times.releaseCoef = std::exp (-6.9f / (r * sampleRate));
        times.sustain = s;
        return times;
    }

    void takeTimes (EnvelopeState& e, const EnvelopeState& times)
    {
        e.attackCoef = times.attackCoef;
        e.decayCoef = times.decayCoef;
        e.releaseCoef = times.releaseCoef;
        e.sustain = times.sustain;
    }

    juce::Reverb::Parameters reverbSettings (float mix)
    {
        // juce::Reverb doubles the dry and triples the wet level it is given; halving both
        // keeps the dry path at unity whether or not the reverb runs.
        juce::Reverb::Parameters settings;
        settings.roomSize = 0.86f;
        settings.damping = 0.45f;
        settings.wetLevel = 0.5f * mix * 0.55f;
        settings.dryLevel = 0.5f * (1.0f - mix * 0.35f);
        settings.width = 1.0f;
        settings.freezeMode = 0.0f;
        return settings;
    }
}

void SynthEngine::prepare (double rate)
{
    prepared = true;
    sampleRate = (float) rate;
    invSampleRate = 1.0f / sampleRate;
    smoothingCoef = 1.0f - std::exp (-1.0f / (sampleRate * 0.0025f));

    delay.length = (int) (4.0 - (double) (juce::int64) (-2.0 * rate));
    delay.lineL.assign ((size_t) delay.length, 0.0f);
    delay.lineR.assign ((size_t) delay.length, 0.0f);
    delay.writePos = 0;
    delay.hpL = delay.hpR = delay.dampL = delay.dampR = 0.0f;
    dcBlockerL.prepare (rate);
    dcBlockerR.prepare (rate);

    // setSampleRate settles the reverb's smoothed gains on the last settings it was given;
    // handing it this engine's settings first keeps its JUCE defaults from ever sounding.
    reverb.setParameters (reverbSettings (params.reverb_mix));
    reverb.setSampleRate (rate);
    reverb.reset();

    uint32_t s = 0x9E3779B9u;

    for (auto& v : voices)
    {
        silenceVoice (v);
        s = s * 1664525u + 1013904223u;
        v.seed = s | 1u;
    }

    snapSmoothing = true;
}

void SynthEngine::applyParameters (const EngineParams& p)
{
    params = p;

    const auto values = smootherValues (p);
    const auto delayTarget = p.delay_time * sampleRate;

    if (snapSmoothing)
    {
        for (size_t i = 0; i < smoothers.size(); ++i)
            smoothers[i].current = smoothers[i].target = values[i];

        delay.delaySamples = delayTarget;
        snapSmoothing = false;
    }

    for (size_t i = 0; i < smoothers.size(); ++i)
        smoothers[i].target = values[i];

    delay.delaySamplesTarget = delayTarget;

    // Every voice gets the same coefficients, so they are worked out once.
    const auto ampTimes = envelopeTimes (sampleRate, p.amp_a, p.amp_d, p.amp_s, p.amp_r);
    const auto modTimes = envelopeTimes (sampleRate, p.eg_a, p.eg_d, p.eg_s, p.eg_r);

    for (auto& v : voices)
    {
        takeTimes (v.ampEnv, ampTimes);
        takeTimes (v.modEnv, modTimes);
    }

    if (p.voice_mode != lastVoiceMode)
    {
        resetVoices();
        lastVoiceMode = p.voice_mode;
    }

    reverb.setParameters (reverbSettings (p.reverb_mix));
    reverbActive = p.reverb_mix > 0.0005f || reverbTail > 0;
}
