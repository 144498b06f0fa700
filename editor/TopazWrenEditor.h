#pragma once

#include "editor/panel/TopazPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

class TopazWrenProcessor;

// The plug-in editor: a frame that scales the one main panel uniformly to the window,
// keeps the window at the panel's aspect ratio and opens at the stored or fitted scale.
class TopazWrenEditor : public juce::AudioProcessorEditor
{
public:
    explicit TopazWrenEditor (TopazWrenProcessor& processorToEdit);
    ~TopazWrenEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Sizes the window for scale s; a value outside 0.5 .. 1.8 (or not a number) fits the
    // main display instead.
    void setScale (double s);

    TopazPanel panel;
    juce::ComponentBoundsConstrainer constrainer;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopazWrenEditor)
};
