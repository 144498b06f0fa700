#pragma once

#include "engine/synth/SynthEngine.h"
#include "engine/synth/VoiceDsp.h"

#include <cmath>
#include <vector>

// An engine prepared, reset and fed its snapshot the way the processor does it, with the
// snapshot applied again at the top of every block.
struct EngineFixture
{
    struct Stereo
    {
        std::vector<float> left, right;
    };

    explicit EngineFixture (double rate = 48000.0, EngineParams initial = {})
        : params (initial)
    {
        prepare (rate);
    }

    void prepare (double rate)
    {
        engine.prepare (rate);
        engine.resetVoices();
        engine.applyParameters (params);
    }

    void midi (const juce::MidiMessage& message) { engine.handleMidiEvent (message); }
    void noteOn (int note, int velocity = 100) { midi (juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity)); }
    void noteOff (int note) { midi (juce::MidiMessage::noteOff (1, note)); }
    void controller (int number, int value) { midi (juce::MidiMessage::controllerEvent (1, number, value)); }

    Stereo render (int numSamples, int blockSize = 128)
    {
        Stereo out { std::vector<float> ((size_t) numSamples), std::vector<float> ((size_t) numSamples) };

        for (int done = 0; done < numSamples; done += blockSize)
        {
            engine.applyParameters (params);
            engine.renderBlock (out.left.data(), out.right.data(), done, std::min (blockSize, numSamples - done));
        }

        return out;
    }

    Stereo renderSeconds (double seconds) { return render ((int) (seconds * engine.sampleRate)); }

    // One clean oscillator 1 saw: no drift, no noise, the filter wide open and still.
    static EngineParams plainOscillator1()
    {
        EngineParams p;
        p.mix_vco2 = 0.0f;
        p.mix_noise = 0.0f;
        p.drift = 0.0f;
        p.cutoff = 20000.0f;
        p.resonance = 0.0f;
        p.filter_eg = 0.0f;
        p.filter_vel = 0.0f;
        p.key_track = 0;
        p.amp_s = 1.0f;
        return p;
    }

    SynthEngine engine;
    EngineParams params;
};

// Frequency from the rising zero crossings of x from sample `start` on, interpolated.
inline double measureFrequency (const std::vector<float>& x, size_t start, double rate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (size_t i = start + 1; i < x.size(); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const auto t = (double) (i - 1) + (double) x[i - 1] / ((double) x[i - 1] - (double) x[i]);

            if (first < 0.0)
                first = t;

            last = t;
            ++crossings;
        }
    }

    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

inline float peakOf (const std::vector<float>& x, size_t from, size_t to)
{
    float peak = 0.0f;

    for (auto i = from; i < std::min (to, x.size()); ++i)
        peak = std::max (peak, std::abs (x[i]));

    return peak;
}

// The input that the final soft clip turns into y, found by bisection.
inline float inverseSoftClip (float y)
{
    float low = -3.0f, high = 3.0f;

    for (int i = 0; i < 60; ++i)
    {
        const auto mid = 0.5f * (low + high);
        (softClip (mid) < y ? low : high) = mid;
    }

    return 0.5f * (low + high);
}
