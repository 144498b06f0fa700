// Paint cost of the editor: the whole panel into an image, and one scope frame (the
// repaint of the scope's bounds that its 16 ms timer causes).
#include "editor/panel/TopazPanel.h"
#include "engine/processor/TopazWrenProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
    struct PanelOnImage
    {
        explicit PanelOnImage (float scaleToUse)
            : scale (scaleToUse),
              image (juce::Image::ARGB, (int) std::ceil (DesignSize::width * scale),
                     (int) std::ceil (DesignSize::height * scale), true)
        {
            processor.prepareToPlay (48000.0, 128);
            paint (panel->getLocalBounds());
        }

        void paint (juce::Rectangle<int> area)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            g.reduceClipRegion (area);
            panel->paintEntireComponent (g, true);
        }

        float scale;
        TopazWrenProcessor processor;
        std::unique_ptr<TopazPanel> panel = std::make_unique<TopazPanel> (processor);
        juce::Image image;
    };

    // The first paint builds the cached backdrop; each iteration then paints as a window
    // refresh does.
    void wholePanel (benchmark::State& state, float scale)
    {
        PanelOnImage target (scale);

        for (auto _ : state)
        {
            target.paint (target.panel->getLocalBounds());
            benchmark::ClobberMemory();
        }
    }

    void PanelPaintScale1 (benchmark::State& state)   { wholePanel (state, 1.0f); }
    void PanelPaintScale15 (benchmark::State& state)  { wholePanel (state, 1.5f); }

    // A moving trace: each iteration draws a new frame of a sine into the scope first.
    void PanelScopeFrame (benchmark::State& state)
    {
        PanelOnImage target (1.0f);
        auto& scope = target.panel->scope;
        float phase = 0.0f;

        for (auto _ : state)
        {
            for (auto& sample : scope.frame)
                sample = 0.25f * std::sin (phase += 0.05f);

            target.paint (scope.getBoundsInParent());
            benchmark::ClobberMemory();
        }
    }
}

BENCHMARK (PanelPaintScale1)->Unit (benchmark::kMillisecond);
BENCHMARK (PanelPaintScale15)->Unit (benchmark::kMillisecond);
BENCHMARK (PanelScopeFrame)->Unit (benchmark::kMicrosecond);
