#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A slider that snaps a drag near zero to exactly zero, drags four times finer with shift
// held at the press, and lands on zero when a wheel step carries the value across it.
class ZeroSnapSlider : public juce::Slider
{
public:
    ZeroSnapSlider() = default;
    ~ZeroSnapSlider() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    double snapValue (double attemptedValue, DragMode dragMode) override;

private:
    bool rangeHoldsZero() const;

    bool fineMode = false;
    int normalDragExtent = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZeroSnapSlider)
};
