#pragma once

#include "editor/controls/ShowValue.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A row of gem buttons, one per choice of a choice parameter, with an optional caption above.
class GemSelector : public juce::Component
{
public:
    GemSelector (juce::AudioProcessorValueTreeState& tree, const char* parameterId, juce::String labelText,
                 juce::StringArray choiceTexts, int drawStyle, ShowValueCallback showValue);
    ~GemSelector() override;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    // The gem whose column and row contain the point, or -1.
    int segmentAt (juce::Point<float> point) const;

    static constexpr int waveGlyphStyle = 1;

private:
    float getCaptionHeight() const;
    void paintGem (juce::Graphics& g, int index) const;

    juce::String label;
    juce::StringArray choices;
    int style;
    int selectedIndex = 0;
    int hoverIndex = -1;
    juce::RangedAudioParameter* parameter = nullptr;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    ShowValueCallback onShowValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GemSelector)
};
