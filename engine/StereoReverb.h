#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

// juce::Reverb's algorithm with its arithmetic in the same order, so that for the same calls
// it gives bit-identical output: eight combs and four all-passes per channel with the same
// tunings, undenormalising steps and smoothed gains. The ring positions wrap by comparison
// instead of by division, the eight combs of a channel run side by side, and each all-pass
// runs over a stretch of samples at a time. Sizing happens in setSampleRate; processing
// allocates nothing.
class StereoReverb
{
public:
    using Parameters = juce::Reverb::Parameters;

    static constexpr int numCombs = 8;
    static constexpr int numAllPasses = 4;

    StereoReverb();

    void setParameters (const Parameters& newParams);
    void setSampleRate (double sampleRate);
    void reset();
    void processStereo (float* left, float* right, int numSamples) noexcept;

private:
    // The eight combs of one channel. Lane j's value written at time t is stored in row
    // t + size[j], so every comb's read at time t comes from row t: one row per sample.
    struct CombBank
    {
        std::vector<float> rows; // ringRows x numCombs
        std::array<int, numCombs> size {};
        alignas (32) float last[numCombs] {};
    };

    struct AllPass
    {
        std::vector<float> buffer;
        int index = 0;
    };

    static constexpr int chunk = 128;

    void processCombs (const float* input, const float* damp, const float* feedbackLevel,
                       float* outL, float* outR, int numSamples) noexcept;

    Parameters parameters;
    float gain = 0.0f;

    std::array<CombBank, 2> combs;
    int ringRows = 0; // a power of two larger than every comb size
    int ringPos = 0;
    std::array<std::array<AllPass, numAllPasses>, 2> allPasses;

    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;
};
