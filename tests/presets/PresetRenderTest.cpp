#include "presets/FactoryPresets.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr double holdSeconds = 6.0;
    constexpr double releaseSeconds = 3.0;
    constexpr int windowSamples = 480;   // 10 ms
    const int chord[] = { 60, 64, 67 };

    // A held C4 chord and its release, measured on the mono sum.
    struct Rendering
    {
        bool finite = true;
        float peak = 0;
        double offsetLeft = 0, offsetRight = 0;   // |mean| over RMS while held, see offsetShare
        double crossingsPerSecond = 0;   // of the held part: a rough measure of brightness
        double sideShare = 0;            // side energy over mid energy while held: width
        std::vector<float> rms;   // one value per 10 ms window
        int holdWindows = 0;

        float maxRms() const { return *std::max_element (rms.begin(), rms.end()); }
        float rmsAt (double seconds) const { return rms[(size_t) juce::jlimit (0, (int) rms.size() - 1, (int) (seconds * 100))]; }

        // Seconds until the level first reaches the given share of its maximum.
        double timeToReach (float share) const
        {
            for (size_t i = 0; i < rms.size(); ++i)
                if (rms[i] >= share * maxRms())
                    return (double) i / 100.0;

            return 1.0e9;
        }

        float meanRms (double fromSeconds, double toSeconds) const
        {
            float sum = 0;
            const auto first = (int) (fromSeconds * 100), last = (int) (toSeconds * 100);

            for (int i = first; i < last; ++i)
                sum += rms[(size_t) i];

            return sum / (float) (last - first);
        }

        // Level of the last 100 ms before the keys are released.
        float endOfHold() const { return meanRms (holdSeconds - 0.1, holdSeconds); }

        // Level of the first 50 ms against the first second: near 1 or above for a fast attack,
        // and robust against the beating of detuned voices.
        float attackShare() const { return meanRms (0, 0.05) / meanRms (0, 1); }
    };

    // The mean of one channel against its RMS over the last `seconds` of the buffer.
    double offsetShare (const juce::AudioBuffer<float>& buffer, int channel, double seconds)
    {
        const auto length = juce::jmin (buffer.getNumSamples(), (int) (seconds * sampleRate));
        const auto* x = buffer.getReadPointer (channel, buffer.getNumSamples() - length);
        double sum = 0, energy = 0;

        for (int i = 0; i < length; ++i)
        {
            sum += x[i];
            energy += (double) x[i] * x[i];
        }

        const auto rms = std::sqrt (energy / length);
        return rms > 0 ? std::abs (sum / length) / rms : 0.0;
    }

    bool sustains (const FactoryPreset& preset)
    {
        for (const auto& v : preset.values)
            if (juce::String (v.id) == "amp_s")
                return v.value > 0;

        return true;
    }

    Rendering renderPreset (int index)
    {
        ProcessorHarness harness (sampleRate, 256);
        harness.processor->loadFactoryProgram (index);
        harness.render (256);   // a new voice mode settles before the keys go down

        for (const auto note : chord)
            harness.noteOn (note, 100);

        auto held = harness.renderSeconds (holdSeconds);

        for (const auto note : chord)
            harness.noteOff (note);

        auto released = harness.renderSeconds (releaseSeconds);

        Rendering r;
        double mid = 0, side = 0;
        int crossings = 0;
        float previous = 0;

        for (int i = 0; i < held.getNumSamples(); ++i)
        {
            const auto m = 0.5f * (held.getSample (0, i) + held.getSample (1, i));
            const auto d = 0.5f * (held.getSample (0, i) - held.getSample (1, i));
            crossings += (m > 0) != (previous > 0) ? 1 : 0;
            previous = m;
            mid += m * m;
            side += d * d;
        }

        // A sustained sound is measured over the last second held. One without sustain has
        // no steady part: its offset fades with it, below what a 3 Hz blocker can follow,
        // so it is measured over the whole held note, as a meter would see that note.
        const auto offsetSeconds = sustains (getFactoryPresets()[(size_t) index]) ? 1.0 : holdSeconds;
        r.offsetLeft = offsetShare (held, 0, offsetSeconds);
        r.offsetRight = offsetShare (held, 1, offsetSeconds);
        r.crossingsPerSecond = crossings / holdSeconds;
        r.sideShare = side / juce::jmax (1.0e-12, mid);

        for (auto* buffer : { &held, &released })
        {
            for (int start = 0; start + windowSamples <= buffer->getNumSamples(); start += windowSamples)
            {
                double energy = 0;

                for (int i = start; i < start + windowSamples; ++i)
                {
                    const auto left = buffer->getSample (0, i);
                    const auto right = buffer->getSample (1, i);
                    r.finite = r.finite && std::isfinite (left) && std::isfinite (right);
                    r.peak = std::max ({ r.peak, std::abs (left), std::abs (right) });
                    const auto mono = 0.5 * (left + right);
                    energy += mono * mono;
                }

                r.rms.push_back ((float) std::sqrt (energy / windowSamples));
            }

            if (buffer == &held)
                r.holdWindows = (int) r.rms.size();
        }

        return r;
    }

    struct PresetRender : ::testing::TestWithParam<int> {};
}

TEST_P (PresetRender, SoundsLikeItsCategory)
{
    const auto index = GetParam();
    const auto& preset = getFactoryPresets()[(size_t) index];
    const std::string category = preset.category;
    const auto r = renderPreset (index);

    std::cout << preset.name << " (" << category << "): peak " << r.peak << ", offset " << r.offsetLeft << " / " << r.offsetRight
              << ", attack " << r.attackShare() << ", to 90% " << r.timeToReach (0.9f) << " s, end of hold " << r.endOfHold() / r.maxRms()
              << ", at 0.5 s " << r.rmsAt (0.5) / r.maxRms() << ", crossings " << r.crossingsPerSecond
              << ", side " << r.sideShare << std::endl;

    ASSERT_TRUE (r.finite);
    EXPECT_GE (r.peak, 0.05f);
    EXPECT_LE (r.peak, 1.0f);
    EXPECT_LT (r.offsetLeft, 0.01) << "no DC";
    EXPECT_LT (r.offsetRight, 0.01) << "no DC";

    const auto fastAttack = r.attackShare() > 0.5f;
    const auto endOfHold = r.endOfHold() / r.maxRms();

    if (category == "Pads" || category == "Textures")
    {
        EXPECT_GE (r.timeToReach (0.9f), 0.4) << "reaches its peak slowly";
        EXPECT_LT (r.attackShare(), 0.3f) << "swells in";
        EXPECT_GT (endOfHold, 0.2f) << "holds while the keys are down";

        if (category == "Pads")
        {
            EXPECT_GT (r.sideShare, 0.05) << "wide";
        }
    }
    else if (category == "Plucks")
    {
        EXPECT_TRUE (fastAttack);
        EXPECT_LT (endOfHold, 0.05f) << "falls silent while held";
    }
    else if (category == "Bells")
    {
        EXPECT_TRUE (fastAttack);
        EXPECT_GT (r.rmsAt (0.5) / r.maxRms(), 0.1f) << "rings on";
        EXPECT_LT (endOfHold, 0.1f) << "falls silent while held";
    }
    else if (category == "Keys")
    {
        EXPECT_TRUE (fastAttack);
        EXPECT_LT (endOfHold, 0.8f) << "decays while held";
        EXPECT_GT (endOfHold, 0.02f);
    }
    else if (category == "Bass")
    {
        EXPECT_TRUE (fastAttack);
        EXPECT_LT (r.rmsAt (holdSeconds + 0.4) / r.maxRms(), 0.1f) << "a tight release";
        EXPECT_LT (r.crossingsPerSecond, 1000.0) << "low";
    }
    else if (category == "Leads")
    {
        EXPECT_TRUE (fastAttack);
        EXPECT_GT (endOfHold, 0.2f) << "sings while held";
    }
}

INSTANTIATE_TEST_SUITE_P (EveryFactoryPreset, PresetRender, ::testing::Range (0, 56));
