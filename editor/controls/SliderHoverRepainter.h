#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Repaints a control whenever the pointer enters or leaves its slider and when a press on
// the slider ends. The control's caption shows the value only while the slider is hovered
// or dragged, and the control may be buffered to an image that the slider's own repaints
// do not reach below it.
class SliderHoverRepainter : private juce::MouseListener
{
public:
    SliderHoverRepainter (juce::Component& controlToRepaint, juce::Slider& sliderToWatch);
    ~SliderHoverRepainter() override;

private:
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::Component& control;
    juce::Slider& slider;

    JUCE_DECLARE_NON_COPYABLE (SliderHoverRepainter)
};
