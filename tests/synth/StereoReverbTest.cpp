/*
 * Checks that StereoReverb and juce::Reverb, given the same calls and input, produce the same
 * output bits. A seeded generator picks the settings, sample rates, resets, block lengths and
 * signal, so a failing run can be repeated from its seed. Both reverbs live through a whole run,
 * so state left by one block or setting carries into the next comparison. A second test covers the
 * state straight after construction.
 */
#include "engine/synth/StereoReverb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
    juce::Reverb::Parameters randomSettings (std::mt19937& random)
    {
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        juce::Reverb::Parameters p;
        p.roomSize = unit (random);
        p.damping = unit (random);
        p.wetLevel = unit (random);
        p.dryLevel = unit (random);
        p.width = unit (random);
        // About one draw in ten gives 1, which freezes the reverb; the rest stay below 0.49, under
        // the 0.5 at which juce::Reverb starts to freeze.
        p.freezeMode = unit (random) < 0.1f ? 1.0f : unit (random) * 0.49f;
        return p;
    }

    // Noise, silence (which lets the tail decay toward denormal range) or loud bursts.
    void fillInput (std::mt19937& random, std::vector<float>& left, std::vector<float>& right)
    {
        std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
        const auto kind = random() % 4;
        const auto level = kind == 0 ? 0.0f : (kind == 1 ? 8.0f : 1.0f);

        // Both numbers are drawn even at level 0, where a negative draw becomes -0.0, so silent
        // blocks carry zeros of both signs.
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = unit (random) * level;
            right[i] = unit (random) * level;
        }
    }

    // Drives both reverbs through the same random sequence of calls, comparing every output
    // bit; returns how many samples were compared.
    int64_t compareRandomRun (unsigned seed, int64_t samplesWanted)
    {
        std::mt19937 random (seed);
        const double rates[] = { 44100.0, 48000.0, 96000.0, 8000.0, 22050.0, 192000.0 };

        juce::Reverb expected;
        StereoReverb actual;
        int64_t compared = 0;

        while (compared < samplesWanted)
        {
            const auto action = random() % 100;

            if (action < 2)
            {
                const auto rate = rates[random() % std::size (rates)];
                expected.setSampleRate (rate);
                actual.setSampleRate (rate);
            }
            else if (action < 4)
            {
                expected.reset();
                actual.reset();
            }
            else if (action < 30)
            {
                const auto settings = randomSettings (random);
                expected.setParameters (settings);
                actual.setParameters (settings);
            }

            // The action also chooses the length: multiples of five give 1 to 4 samples, the
            // others 1 to 700. Action 10, for example, sets new parameters and then runs a tiny
            // block.
            const auto length = (size_t) (action % 5 == 0 ? 1 + random() % 4 : 1 + random() % 700);
            std::vector<float> l1 (length), r1 (length);
            fillInput (random, l1, r1);
            // Processing is in place, so each reverb needs its own copy of the input.
            auto l2 = l1, r2 = r1;

            expected.processStereo (l1.data(), r1.data(), (int) length);
            actual.processStereo (l2.data(), r2.data(), (int) length);

            // A bytewise comparison tells 0.0 from -0.0, which comparing floats would not.
            if (std::memcmp (l1.data(), l2.data(), length * sizeof (float)) != 0
                || std::memcmp (r1.data(), r2.data(), length * sizeof (float)) != 0)
            {
                ADD_FAILURE() << "seed " << seed << ": outputs differ within samples " << compared << " to "
                              << compared + (int64_t) length;
                // This short count also fails the caller's minimum; a complete run returns
                // samplesWanted or slightly more.
                return compared;
            }

            compared += (int64_t) length;
        }

        return compared;
    }
}

// The engine's reverb stands in for juce::Reverb; for any sequence of the four calls it must
// give the same bits, with and without denormals flushed (the engine renders with them
// flushed).
TEST (StereoReverb, MatchesJuceReverbBitForBitThroughEverySettingChange)
{
    {
        const juce::ScopedNoDenormals noDenormals;
        EXPECT_GE (compareRandomRun (1, 1500000), 1500000);
        EXPECT_GE (compareRandomRun (2, 500000), 500000);
    }

    EXPECT_GE (compareRandomRun (3, 500000), 500000);
}

TEST (StereoReverb, FreshReverbMatchesJuceDefaults)
{
    juce::Reverb expected;
    StereoReverb actual;
    std::vector<float> l1 (3000), r1 (3000);
    // The two sides differ in time, size and sign, so swapped channels would show.
    l1[0] = 1.0f;
    r1[5] = -0.5f;
    auto l2 = l1, r2 = r1;

    expected.processStereo (l1.data(), r1.data(), (int) l1.size());
    actual.processStereo (l2.data(), r2.data(), (int) l2.size());

    EXPECT_EQ (0, std::memcmp (l1.data(), l2.data(), l1.size() * sizeof (float)));
    EXPECT_EQ (0, std::memcmp (r1.data(), r2.data(), r1.size() * sizeof (float)));
    // The input ends at sample 5, so sound from 1500 on can only be reverb. Without this check two
    // silent outputs would pass.
    EXPECT_GT (std::abs (*std::max_element (l2.begin() + 1500, l2.end(), [] (float a, float b)
                                            { return std::abs (a) < std::abs (b); })), 0.0001f)
        << "the tail rings";
}
