#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

// juce::Reverb's algorithm with its arithmetic in the same order, so that for the same calls
// it gives bit-identical output: eight combs and four all-passes per channel with the same
// tunings, undenormalising steps and smoothed gains. The ring positions wrap by comparison
// instead of by division, the eight combs of a channel run side by side in one vector (their
// rings are read and written a stretch of samples at a time), and each all-pass runs over a
// stretch at a time. Sizing happens in setSampleRate; processing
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

    static constexpr int chunk = 128; // the longest stretch processed at once

    struct AllPassRing
    {
        std::vector<float> buffer;
        int index = 0;
    };

private:
    // The eight combs of one channel, each a ring as long as its delay.
    struct CombBank
    {
        std::array<std::vector<float>, numCombs> buffer;
        std::array<int, numCombs> index {};
        alignas (32) float last[numCombs] {};
    };


    void processAllPasses (float* outL, float* outR, int numSamples) noexcept;
    void processCombs (const float* input, const float* damp, const float* feedbackLevel,
                       float* outL, float* outR, int numSamples) noexcept;

    Parameters parameters;
    float gain = 0.0f;

    std::array<CombBank, 2> combs;
    int stretch = chunk; // at most the shortest comb, so a stretch never reads its own writes
    std::array<std::array<AllPassRing, numAllPasses>, 2> allPasses;

    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;
};
