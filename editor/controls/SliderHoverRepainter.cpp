/*
 * Listens to the slider's mouse events and turns enter, exit and release into repaints of the
 * control.
 */
#include "editor/controls/SliderHoverRepainter.h"

SliderHoverRepainter::SliderHoverRepainter (juce::Component& controlToRepaint, juce::Slider& sliderToWatch)
    : control (controlToRepaint),
      slider (sliderToWatch)
{
    // False limits listening to the slider itself, leaving out its children. The slider must
    // outlive this object, whose destructor unregisters from it.
    slider.addMouseListener (this, false);
}

SliderHoverRepainter::~SliderHoverRepainter()
{
    slider.removeMouseListener (this);
}

void SliderHoverRepainter::mouseEnter (const juce::MouseEvent&) { control.repaint(); }
void SliderHoverRepainter::mouseExit (const juce::MouseEvent&)  { control.repaint(); }
void SliderHoverRepainter::mouseUp (const juce::MouseEvent&)    { control.repaint(); }
