/*
 * Reverberates a stereo signal in place. Both inputs are summed to mono and fed to two banks of
 * eight parallel combs, one bank per output channel; each bank's sum then passes through four
 * all-passes in series before the wet and dry mix. The combs share one ring position, while each
 * all-pass keeps its own index. setSampleRate must size the rings before processing, which the
 * constructor does for 44100 Hz. It reallocates them, so it must not overlap a processStereo call.
 */
#include "engine/StereoReverb.h"

#include "engine/LaneMath.h"

#include <algorithm>
#include <cstring>

#pragma GCC diagnostic ignored "-Wpsabi"

namespace
{
    using Eight = Lanes::Float8;

    constexpr short combTunings[] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 }; // at 44100 Hz
    constexpr short allPassTunings[] = { 556, 441, 341, 225 };
    // Added to the right channel's tunings, so the two sides have different delays and
    // decorrelate.
    constexpr int stereoSpread = 23;

    bool isFrozen (float freezeMode) { return freezeMode >= 0.5f; }

    // The undenormalising step of juce::Reverb, kept exactly.
    template <typename T>
    LANE_INLINE T undenormalise (T x)
    {
        // A value far below float's step near 0.1, such as 1e-20, is absorbed by the sum and comes
        // out as 0. Compiler options that let float arithmetic be reordered could cancel the two
        // steps.
        x += 0.1f;
        x -= 0.1f;
        return x;
    }

    LANE_INLINE Eight loadEight (const float* p)
    {
        Eight v;
        // Copying bytes asks no alignment of p, which matters because a vector of floats does not
        // promise 32-byte alignment.
        std::memcpy (&v, p, sizeof (v));
        return v;
    }

    // The next value of every step of a smoothed gain, as getNextValue gives them.
    void fillSmoothed (juce::SmoothedValue<float>& value, float* out, int numSamples)
    {
        // A settled value would return its target at each step, so filling gives the same numbers
        // faster.
        if (! value.isSmoothing())
        {
            std::fill (out, out + numSamples, value.getTargetValue());
            return;
        }

        for (int i = 0; i < numSamples; ++i)
            out[i] = value.getNextValue();
    }

    // One all-pass over a stretch of samples, in place. Each run up to the ring's end reads
    // and writes every ring slot once, so it has no dependence between its samples.
    void runAllPass (std::vector<float>& buffer, int& index, float* samples, int numSamples)
    {
        const auto size = (int) buffer.size();
        int done = 0;

        while (done < numSamples)
        {
            // With a ring of 556 slots at index 500, 128 samples split into runs of 56 and 72.
            const auto run = std::min (numSamples - done, size - index);
            // The two pointers must not overlap; that promise lets the compiler process several
            // samples at once.
            float* __restrict ring = buffer.data() + index;
            float* __restrict x = samples + done;

            for (int i = 0; i < run; ++i)
            {
                // The old slot value is kept first because both the new slot and the output need
                // it.
                const auto buffered = ring[i];
                ring[i] = undenormalise (x[i] + buffered * 0.5f);
                x[i] = buffered - x[i];
            }

            done += run;
            index += run;

            if (index >= size)
                index = 0;
        }
    }
}

StereoReverb::StereoReverb()
{
    setParameters (Parameters());
    setSampleRate (44100.0);
}

void StereoReverb::setParameters (const Parameters& newParams)
{
    // At width 1, wetGain2 is 0 and each side hears just its own bank; at width 0 both gains are
    // equal and the wet signal is mono. A wetLevel of 0.33 at width 1 gives a wetGain1 of 0.99.
    const float wet = newParams.wetLevel * 3.0f;
    dryGain.setTargetValue (newParams.dryLevel * 2.0f);
    wetGain1.setTargetValue (0.5f * wet * (1.0f + newParams.width));
    wetGain2.setTargetValue (0.5f * wet * (1.0f - newParams.width));

    // Freezing shuts off new input here, at once and without a ramp, while the branch below sets
    // feedback to 1 and damping to 0 so the combs keep recirculating what they hold.
    gain = isFrozen (newParams.freezeMode) ? 0.0f : 0.015f;
    parameters = newParams;

    if (isFrozen (parameters.freezeMode))
    {
        damping.setTargetValue (0.0f);
        feedback.setTargetValue (1.0f);
    }
    else
    {
        damping.setTargetValue (parameters.damping * 0.4f);
        // Room sizes from 0 to 1 map to feedback from 0.7 to 0.98, below 1, so the tail decays.
        feedback.setTargetValue (parameters.roomSize * 0.28f + 0.7f);
    }
}

void StereoReverb::setSampleRate (double sampleRate)
{
    const int intSampleRate = (int) sampleRate;
    int largest = 1;

    for (int c = 0; c < 2; ++c)
    {
        for (int j = 0; j < numCombs; ++j)
        {
            // Integer division rounds down: at 48000 Hz the first comb gets 1214 samples on the
            // left and 1239 on the right. The floor of 1 keeps very low rates from making an empty
            // ring.
            combs[(size_t) c].size[(size_t) j] = std::max (1, (intSampleRate * (combTunings[j] + c * stereoSpread)) / 44100);
            largest = std::max (largest, combs[(size_t) c].size[(size_t) j]);
        }

        for (int j = 0; j < numAllPasses; ++j)
        {
            const auto size = std::max (1, (intSampleRate * (allPassTunings[j] + c * stereoSpread)) / 44100);
            allPasses[(size_t) c][(size_t) j].buffer.assign ((size_t) size, 0.0f);
        }
    }

    // A power of two lets processCombs wrap with a mask. At 48000 Hz the longest comb is 1785,
    // giving 2048 rows; adding 1 keeps the ring larger even when that length is itself a power of
    // two.
    ringRows = (int) juce::nextPowerOfTwo (largest + 1);

    for (auto& bank : combs)
        bank.rows.assign ((size_t) ringRows * numCombs, 0.0f);

    reset();

    // Sets 10 ms ramps, 480 steps at 48000 Hz, and jumps each value to its target, so a rate
    // change ends any ramp in progress.
    damping.reset (sampleRate, 0.01);
    feedback.reset (sampleRate, 0.01);
    dryGain.reset (sampleRate, 0.01);
    wetGain1.reset (sampleRate, 0.01);
    wetGain2.reset (sampleRate, 0.01);
}

// Silences the tail and rewinds the rings; gains and their ramps are left as they are.
void StereoReverb::reset()
{
    for (auto& bank : combs)
    {
        std::fill (bank.rows.begin(), bank.rows.end(), 0.0f);
        std::fill (std::begin (bank.last), std::end (bank.last), 0.0f);
    }

    for (auto& channel : allPasses)
        for (auto& a : channel)
        {
            std::fill (a.buffer.begin(), a.buffer.end(), 0.0f);
            a.index = 0;
        }

    ringPos = 0;
}

// Both channels' combs for a stretch of samples: each comb's output is summed into the
// channel in comb order, starting from 0, as juce::Reverb sums them.
void StereoReverb::processCombs (const float* input, const float* damp, const float* feedbackLevel,
                                 float* outL, float* outR, int numSamples) noexcept
{
    const auto mask = ringRows - 1;
    auto& left = combs[0];
    auto& right = combs[1];
    auto lastL = loadEight (left.last);
    auto lastR = loadEight (right.last);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto row = (size_t) ringPos * numCombs;
        const auto readL = loadEight (left.rows.data() + row);
        const auto readR = loadEight (right.rows.data() + row);
        const auto d = damp[i];
        const auto keep = 1.0f - d;

        // A one-pole low-pass in the feedback path: higher damping keeps more of the previous
        // output, so high frequencies die away sooner.
        lastL = undenormalise (readL * keep + lastL * d);
        lastR = undenormalise (readR * keep + lastR * d);
        const auto writeL = undenormalise (input[i] + lastL * feedbackLevel[i]);
        const auto writeR = undenormalise (input[i] + lastR * feedbackLevel[i]);

        float sumL = 0.0f, sumR = 0.0f;

        for (int j = 0; j < numCombs; ++j)
        {
            sumL += readL[j];
            sumR += readR[j];
            // Writing ahead by the comb's length sets its delay. With 2048 rows, position 2000 and
            // length 1116, the value goes to row 1068, which is read 1116 samples later.
            left.rows[(size_t) ((ringPos + left.size[(size_t) j]) & mask) * numCombs + (size_t) j] = writeL[j];
            right.rows[(size_t) ((ringPos + right.size[(size_t) j]) & mask) * numCombs + (size_t) j] = writeR[j];
        }

        outL[i] = sumL;
        outR[i] = sumR;
        ringPos = (ringPos + 1) & mask;
    }

    // The filter state lives in locals during the loop and must be stored back for the next
    // stretch to continue from it.
    std::memcpy (left.last, &lastL, sizeof (lastL));
    std::memcpy (right.last, &lastR, sizeof (lastR));
}

void StereoReverb::processStereo (float* left, float* right, int numSamples) noexcept
{
    float input[chunk], outL[chunk], outR[chunk];
    float damp[chunk], feedbackLevel[chunk], dry[chunk], wet1[chunk], wet2[chunk];

    // The stack arrays hold 128 samples, so longer blocks are split: 300 becomes 128, 128 and 44.
    for (int start = 0; start < numSamples; start += chunk)
    {
        const auto n = std::min (chunk, numSamples - start);
        auto* l = left + start;
        auto* r = right + start;

        for (int i = 0; i < n; ++i)
            input[i] = (l[i] + r[i]) * gain;

        // Each smoothed value must advance exactly n steps per stretch, or its ramp would drift
        // from the audio.
        fillSmoothed (damping, damp, n);
        fillSmoothed (feedback, feedbackLevel, n);
        processCombs (input, damp, feedbackLevel, outL, outR, n);

        for (auto& a : allPasses[0])
            runAllPass (a.buffer, a.index, outL, n);

        for (auto& a : allPasses[1])
            runAllPass (a.buffer, a.index, outR, n);

        fillSmoothed (dryGain, dry, n);
        fillSmoothed (wetGain1, wet1, n);
        fillSmoothed (wetGain2, wet2, n);

        for (int i = 0; i < n; ++i)
        {
            // The dry samples are saved before the mix overwrites them in place.
            const auto inL = l[i], inR = r[i];
            l[i] = outL[i] * wet1[i] + outR[i] * wet2[i] + inL * dry[i];
            r[i] = outR[i] * wet1[i] + outL[i] * wet2[i] + inR * dry[i];
        }
    }
}
