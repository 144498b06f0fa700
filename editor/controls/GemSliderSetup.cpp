/*
 * Prepares a slider to show and reset a parameter, through a colour property and a double-click
 * value.
 */
#include "editor/controls/GemSliderSetup.h"

void styleSlider (juce::Slider& slider, juce::uint32 colour)
{
    slider.getProperties().set (GemSliderProperties::gem, (int) colour);
}

double getPlainDefault (const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    // The stored default is normalised: on a linear range of 0 to 200, 0.25 becomes 50 before
    // snapping.
    const auto normalised = juce::jlimit (0.0f, 1.0f, parameter.getDefaultValue());
    return range.snapToLegalValue (range.convertFrom0to1 (normalised));
}

void resetToDefaultOnDoubleClick (juce::Slider& slider, const juce::RangedAudioParameter& parameter)
{
    slider.setDoubleClickReturnValue (true, getPlainDefault (parameter), juce::ModifierKeys::altModifier);
}
