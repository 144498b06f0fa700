/*
 * Limits a buffer to -1..1 in place and reports whether a NaN or infinity turned up.
 */
#include "engine/OutputGuard.h"

#include <cmath>

bool clampOutputAndFindNonFinite (juce::AudioBuffer<float>& buffer)
{
    bool foundNonFinite = false;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // Tested before limiting, which would turn an infinity into 1 and hide it.
            if (! std::isfinite (samples[i]))
            {
                // The rest of this channel stays unlimited; later channels are still processed.
                foundNonFinite = true;
                break;
            }

            samples[i] = juce::jlimit (-1.0f, 1.0f, samples[i]);
        }
    }

    return foundNonFinite;
}
