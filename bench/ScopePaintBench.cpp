// One scope frame as its 16 ms timer makes it: a tick that drains 16 ms of samples, then a
// paint of the areas the tick repaints (ScopeFrame) or of the whole screen inside the bezel
// (ScopeFrameWholeScreen), with the background already cached. Argument: scale x 100.
#include "editor/panel/ScopeDisplay.h"
#include "engine/processor/TopazWrenProcessor.h"
#include "tests/support/RepaintRecorder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
    constexpr int samplesPerFrame = 768; // 16 ms at 48 kHz

    std::vector<float> makeWave()
    {
        // Eight frames of 768 samples, made in advance so that computing the sines is not timed.
        std::vector<float> wave (8 * samplesPerFrame);

        for (size_t i = 0; i < wave.size(); ++i)
            wave[i] = 0.5f * std::sin (0.031f * (float) i) + 0.2f * std::sin (0.173f * (float) i);

        return wave;
    }

    // Writes as the audio side of the FIFO would. The free space may wrap round the end of the
    // buffer, hence two ranges; when fewer than count slots are free, the sizes shrink and the
    // remaining samples are dropped.
    void feed (TopazWrenProcessor& processor, const float* samples, int count)
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        processor.scopeFifo.prepareToWrite (count, start1, size1, start2, size2);
        std::copy (samples, samples + size1, processor.scopeBuffer.begin() + start1);
        std::copy (samples + size1, samples + size1 + size2, processor.scopeBuffer.begin() + start2);
        processor.scopeFifo.finishedWrite (size1 + size2);
    }

    void paintScopeFrames (benchmark::State& state, bool wholeScreen)
    {
        const auto scale = (float) state.range (0) / 100.0f;
        const auto processor = std::make_unique<TopazWrenProcessor>();
        ScopeDisplay scope (*processor);
        // Ticks must come only from the explicit timerCallback() in the loop, one per painted
        // frame.
        scope.stopTimer();
        scope.setSize (300, 296);
        scope.setVisible (true);
        scope.presetName = "Topaz Init";
        auto* recorder = new RepaintRecorder();
        // The component takes ownership of the recorder, so the raw pointer stays usable as long
        // as scope and is not deleted here.
        scope.setCachedComponentImage (recorder);
        processor->voiceActivityMask = 0b111;

        juce::Image target (juce::Image::ARGB, juce::roundToInt (300 * scale), juce::roundToInt (296 * scale), true);
        const auto paintFrame = [&]
        {
            juce::Graphics g (target);
            g.addTransform (juce::AffineTransform::scale (scale));
            // Set after the transform, so the numbers are unscaled: x 30 to 270, y 28 to 268.
            g.reduceClipRegion (30, 28, 240, 240);

            if (! wholeScreen)
                g.reduceClipRegion (recorder->areas);

            // Emptied after each use, so the next paint sees only what the next tick repaints.
            recorder->areas.clear();

            if (! g.isClipEmpty())
                scope.paintEntireComponent (g, true);
        };

        const auto wave = makeWave();
        int frame = 0;
        // Untimed first paint, which also discards the areas recorded during set-up.
        paintFrame();

        for (auto _ : state)
        {
            // Cycles through the wave: frame 9 starts at 1 x 768.
            feed (*processor, wave.data() + (frame++ % 8) * samplesPerFrame, samplesPerFrame);
            scope.timerCallback();
            paintFrame();
            benchmark::DoNotOptimize (target.getPixelAt (150, 150));
        }
    }

    void ScopeFrame (benchmark::State& state)            { paintScopeFrames (state, false); }
    void ScopeFrameWholeScreen (benchmark::State& state) { paintScopeFrames (state, true); }
}

// An argument of 150 becomes scale 1.5 and a 450 x 444 pixel image.
BENCHMARK (ScopeFrame)->Arg (100)->Arg (150)->Unit (benchmark::kMicrosecond);
BENCHMARK (ScopeFrameWholeScreen)->Arg (100)->Arg (150)->Unit (benchmark::kMicrosecond);
