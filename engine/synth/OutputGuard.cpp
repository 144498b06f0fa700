/*
 * Limits every channel to [-1, 1] in place and reports NaN or infinity. A fast scan picks the
 * vector clamp for finite channels; otherwise a scalar loop stops at the first bad sample.
 */
#include "engine/synth/OutputGuard.h"

#include <cmath>
#include <limits>

namespace
{
    // Written as plain loops over the whole channel so that they run in vector registers.
    bool allFinite (const float* samples, int numSamples)
    {
        int nonFinite = 0;

        // A NaN fails the comparison and infinity exceeds max, so the negation catches both; no
        // early exit, which would hinder vectorising.
        for (int i = 0; i < numSamples; ++i)
            nonFinite |= ! (std::fabs (samples[i]) <= std::numeric_limits<float>::max());

        return nonFinite == 0;
    }

    void clampAll (float* samples, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] = juce::jlimit (-1.0f, 1.0f, samples[i]);
    }
}

bool clampOutputAndFindNonFinite (juce::AudioBuffer<float>& buffer)
{
    bool foundNonFinite = false;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);
        const auto numSamples = buffer.getNumSamples();

        if (allFinite (samples, numSamples))
        {
            clampAll (samples, numSamples);
            continue;
        }

        // For example, {0.5, 2, NaN, 3} becomes {0.5, 1, NaN, 3}; later channels are still
        // processed.
        for (int i = 0; i < numSamples; ++i)
        {
            if (! std::isfinite (samples[i]))
            {
                foundNonFinite = true;
                break;
            }

            samples[i] = juce::jlimit (-1.0f, 1.0f, samples[i]);
        }
    }

    return foundNonFinite;
}
