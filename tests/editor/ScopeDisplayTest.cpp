#include "editor/panel/ScopeDisplay.h"
#include "engine/TopazWrenProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    std::vector<float> sine (int count, float amplitude)
    {
        // Period 100 with a phase that puts every rising crossing between samples
        // 100 m - 5 (negative) and 100 m - 4 (positive).
        std::vector<float> samples ((size_t) count);

        for (int k = 0; k < count; ++k)
            samples[(size_t) k] = amplitude * std::sin (juce::MathConstants<float>::twoPi * (float) k / 100.0f + 0.3f);

        return samples;
    }

    std::vector<float> constant (int count, float value)
    {
        return std::vector<float> ((size_t) count, value);
    }

    struct ScopeFixture : ::testing::Test
    {
        ScopeFixture()
        {
            scope.stopTimer();
            scope.clock = [this] { return now; };
            scope.setSize (300, 296);
        }

        void feed (const std::vector<float>& samples)
        {
            int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
            processor.scopeFifo.prepareToWrite ((int) samples.size(), start1, size1, start2, size2);
            ASSERT_EQ (size1 + size2, (int) samples.size());

            for (int i = 0; i < size1; ++i)
                processor.scopeBuffer[(size_t) (start1 + i)] = samples[(size_t) i];

            for (int i = 0; i < size2; ++i)
                processor.scopeBuffer[(size_t) (start2 + i)] = samples[(size_t) (size1 + i)];

            processor.scopeFifo.finishedWrite (size1 + size2);
        }

        void tick (const std::vector<float>& samples)
        {
            feed (samples);
            scope.timerCallback();
        }

        TopazWrenProcessor processor;
        ScopeDisplay scope { processor };
        juce::uint32 now = 500000;
    };

    using ScopeTrace = ScopeFixture;
}

TEST_F (ScopeTrace, TriggersAtTheNewestRisingCrossingThatLeavesAWholeFrame)
{
    // A prefix moves the write position off zero, so the search wraps round the ring.
    tick (constant (1000, 0.0f));
    const auto wave = sine (4096, 0.5f);
    tick (wave);

    // The newest crossing at least 901 samples back: 3096 (100 m - 4 <= 4096 - 901).
    const std::vector<float> expected (wave.begin() + 3096, wave.begin() + 3096 + 900);
    EXPECT_EQ (scope.frame, expected);
    EXPECT_LE (wave[3095], 0.0f);
    EXPECT_GT (scope.frame[0], 0.0f);
    EXPECT_NEAR (scope.gain, 0.9f / 0.5f, 1.0e-3f) << "a louder target lowers the gain at once";
}

TEST_F (ScopeTrace, ALoudSignalWithoutCrossingKeepsTheFrameWhileTheGainAdapts)
{
    tick (sine (4096, 0.5f));
    const auto frameBefore = scope.frame;
    const auto gainBefore = scope.gain;

    tick (constant (4096, 0.3f));

    EXPECT_EQ (scope.frame, frameBefore);
    EXPECT_NEAR (scope.gain, gainBefore + (0.9f / 0.3f - gainBefore) * 0.04f, 1.0e-5f);
}

TEST_F (ScopeTrace, FullScaleSetsGainAtOnceAndSilenceClimbsBackByFourPercent)
{
    tick (sine (4096, 1.0f));
    EXPECT_NEAR (scope.gain, 0.9f, 1.0e-3f);

    const auto fullScaleGain = scope.gain;
    tick (constant (4096, 0.0f));

    EXPECT_EQ (scope.frame, constant (900, 0.0f)) << "silence shows the newest samples, flat";
    const auto afterOne = fullScaleGain + (3.6f - fullScaleGain) * 0.04f;
    EXPECT_NEAR (scope.gain, afterOne, 1.0e-5f);

    tick (constant (128, 0.0f));
    EXPECT_NEAR (scope.gain, afterOne + (3.6f - afterOne) * 0.04f, 1.0e-5f);

    for (int i = 0; i < 500; ++i)
        tick (constant (128, 0.0f));

    EXPECT_LE (scope.gain, 3.6f);
    EXPECT_NEAR (scope.gain, 3.6f, 1.0e-3f);
}

TEST_F (ScopeTrace, NonFiniteSamplesAreStoredAsSilenceAndPaintSafely)
{
    auto wave = sine (4096, 0.5f);
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    for (auto index : { 100, 3100, 3500, 4000 })
        wave[(size_t) index] = nan;

    wave[3300] = inf;
    wave[3600] = -inf;
    wave[4095] = inf;
    tick (wave);

    for (auto sample : scope.history)
        ASSERT_TRUE (std::isfinite (sample));

    for (auto sample : scope.frame)
        ASSERT_TRUE (std::isfinite (sample));

    EXPECT_TRUE (std::isfinite (scope.gain));
    EXPECT_GT (scope.gain, 0.0f);
    EXPECT_FLOAT_EQ (scope.history[3300], 0.0f);

    // Paints a trace built from that frame; a non-finite point would be undefined in JUCE.
    EXPECT_TRUE (scope.createComponentSnapshot (scope.getLocalBounds()).isValid());
}

TEST_F (ScopeTrace, WithoutSamplesFrameAndGainFreezeWhileLightsUpdate)
{
    tick (sine (4096, 0.5f));
    const auto frameBefore = scope.frame;
    const auto gainBefore = scope.gain;

    processor.voiceActivityMask = 0b101;
    processor.noteOnCounter = 3;
    scope.timerCallback();

    EXPECT_EQ (scope.frame, frameBefore);
    EXPECT_EQ (scope.gain, gainBefore);
    EXPECT_EQ (scope.lastVoiceMask, 0b101);
    EXPECT_EQ (scope.lastNoteOnCount, 3);
    EXPECT_FLOAT_EQ (scope.midiFlash, 1.0f);

    scope.timerCallback();
    EXPECT_FLOAT_EQ (scope.midiFlash, 0.85f);
}
