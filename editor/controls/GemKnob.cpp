/*
 * Ties a rotary slider to one parameter and draws a caption below it that swaps between the label
 * and the live value. The attachment carries changes both ways between slider and parameter; a
 * slider change then repaints the caption and, when the pointer is involved, reaches the owner
 * through reportValue(). With an unknown parameter id the caption stays on the label and nothing
 * is reported.
 */
#include "editor/controls/GemKnob.h"

#include "editor/controls/GemSliderSetup.h"
#include "editor/look/Painters.h"
#include "editor/look/Palette.h"
#include "editor/look/TopazFonts.h"

namespace
{
    // Angles run clockwise from the top: 225 to 495 degrees, a 270 degree sweep that leaves its
    // gap at the bottom.
    constexpr float rotaryStart = juce::MathConstants<float>::pi * 1.25f;
    constexpr float rotaryEnd = juce::MathConstants<float>::pi * 2.75f;
    constexpr int dragPixelsForFullRange = 240;
    constexpr int captionHeight = 20;
}

GemKnob::GemKnob (juce::AudioProcessorValueTreeState& tree, const char* parameterId, juce::String labelText,
                  juce::uint32 gemColour, ShowValueCallback showValue, bool bipolar)
    : label (std::move (labelText)),
      parameter (tree.getParameter (parameterId)),
      onShowValue (std::move (showValue))
{
    setName (label);

    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setRotaryParameters (rotaryStart, rotaryEnd, true);
    slider.setMouseDragSensitivity (dragPixelsForFullRange);
    slider.setScrollWheelEnabled (true);

    styleSlider (slider, gemColour);
    slider.getProperties().set (GemSliderProperties::bipolar, bipolar);

    addAndMakeVisible (slider);

    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, parameterId, slider);

    if (parameter != nullptr)
        resetToDefaultOnDoubleClick (slider, *parameter);

    // Set after the attachment, so the initial sync reports nothing. Host automation also lands
    // here; the pointer test holds back its reports unless the pointer is on the slider.
    slider.onValueChange = [this]
    {
        if (slider.isMouseButtonDown() || slider.isMouseOver())
            reportValue();

        repaint();
    };

    slider.onDragStart = [this] { reportValue(); };
}

GemKnob::~GemKnob() = default;

void GemKnob::reportValue()
{
    if (onShowValue && parameter != nullptr)
        onShowValue (label, parameter->getCurrentValueAsText());
}

void GemKnob::resized()
{
    // The square keeps clear of the caption strip: in 80 by 90 the side is 70 and x is 5.
    const auto side = juce::jmin (getWidth(), getHeight() - captionHeight);
    slider.setBounds ((getWidth() - side) / 2, 0, side, side);
}

void GemKnob::paint (juce::Graphics& g)
{
    const auto h = juce::jmin (getHeight(), captionHeight);
    const juce::Rectangle<float> strip (0.0f, (float) (getHeight() - h), (float) getWidth(), (float) h);
    const auto font = makeDisplayFont (13.5f);

    if (slider.isMouseOverOrDragging() && parameter != nullptr)
        drawShadowedText (g, parameter->getCurrentValueAsText(), strip, font, lightGold, juce::Justification::centred);
    else
        drawShadowedText (g, label, strip, font, Palette::cream, juce::Justification::centred);
}
