#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Installed as a component's cached image, collects the areas the component asks to repaint.
// On a desktop component every request still goes on to its window, which paints the
// component itself, never through this image.
struct RepaintRecorder : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { areas.add ({ 0, 0, 1 << 16, 1 << 16 }); return true; }
    bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); return true; }
    void releaseResources() override {}

    juce::RectangleList<int> areas;
};
