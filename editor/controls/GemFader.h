/*
 * Declares a component that joins a slider, its parameter attachment and a hover repainter.
 */
#pragma once

#include "editor/controls/ShowValue.h"
#include "editor/controls/SliderHoverRepainter.h"
#include "editor/controls/ZeroSnapSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A vertical gem fader bound to one parameter, with its caption (or value while touched) below.
class GemFader : public juce::Component
{
public:
    GemFader (juce::AudioProcessorValueTreeState& tree, const char* parameterId, juce::String labelText,
              juce::uint32 gemColour, ShowValueCallback showValue);
    ~GemFader() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    ZeroSnapSlider slider;
    juce::String label;
    // Owned by the processor's parameter tree; null when the id is unknown.
    juce::RangedAudioParameter* parameter = nullptr;
    // Declared after slider so that it is destroyed first and can detach from a slider that still
    // exists.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    ShowValueCallback onShowValue;
    // Refers to slider, so it must stay declared below it.
    SliderHoverRepainter hoverRepainter { *this, slider };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GemFader)
};
