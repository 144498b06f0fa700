/*
 * Ties a vertical slider to a parameter and paints the text below it. A slider change goes through
 * the attachment to the parameter, then to the value callback and a repaint, so the text read back
 * is already the new value. An unknown parameter id leaves the pointer null, which each use
 * checks.
 */
#include "editor/controls/GemFader.h"

#include "editor/controls/GemSliderSetup.h"
#include "editor/look/Painters.h"
#include "editor/look/Palette.h"
#include "editor/look/TopazFonts.h"

namespace
{
    constexpr int captionHeight = 24;
    constexpr float valueOverhang = 8.0f;
}

GemFader::GemFader (juce::AudioProcessorValueTreeState& tree, const char* parameterId, juce::String labelText,
                    juce::uint32 gemColour, ShowValueCallback showValue)
    : label (std::move (labelText)),
      parameter (tree.getParameter (parameterId)),
      onShowValue (std::move (showValue))
{
    setName (label);

    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    styleSlider (slider, gemColour);

    addAndMakeVisible (slider);

    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, parameterId, slider);

    if (parameter != nullptr)
        resetToDefaultOnDoubleClick (slider, *parameter);

    slider.onValueChange = [this]
    {
        // Only changes made with the mouse on the slider are announced; automation just repaints.
        if ((slider.isMouseButtonDown() || slider.isMouseOver()) && onShowValue && parameter != nullptr)
            onShowValue (label, parameter->getCurrentValueAsText());

        repaint();
    };
}

GemFader::~GemFader() = default;

void GemFader::resized()
{
    // A height of 100 leaves 76 for the slider; at 24 or less it gets none.
    slider.setBounds (0, 0, getWidth(), getHeight() - juce::jmin (getHeight(), captionHeight));
}

void GemFader::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) juce::jmin (getHeight(), captionHeight);
    const auto top = (float) getHeight() - h;

    // The value may need more room than the name, so its area extends 8 pixels past both sides: a
    // width of 40 gives 56.
    if (slider.isMouseOverOrDragging() && parameter != nullptr)
        drawShadowedText (g, parameter->getCurrentValueAsText(),
                          { -valueOverhang, top, juce::jmax (w + 2.0f * valueOverhang, 0.0f), juce::jmax (h, 0.0f) },
                          makeDisplayFont (12.0f), lightGold, juce::Justification::centred);
    else
        drawShadowedText (g, label, { 0.0f, top, w, h }, makeTitleFont (19.0f), Palette::cream,
                          juce::Justification::centred);
}
