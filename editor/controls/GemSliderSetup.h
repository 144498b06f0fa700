#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Component properties that the look-and-feel reads from a gem slider.
namespace GemSliderProperties
{
    inline const juce::Identifier gem { "gem" };
    inline const juce::Identifier bipolar { "bipolar" };
}

// Stores the gem colour (32-bit ARGB held in an int) for the look-and-feel.
void styleSlider (juce::Slider& slider, juce::uint32 colour);

// The parameter's default in its own units.
double getPlainDefault (const juce::RangedAudioParameter& parameter);

// A double-click, or a click with Alt held, returns the slider to the parameter's default.
void resetToDefaultOnDoubleClick (juce::Slider& slider, const juce::RangedAudioParameter& parameter);
