/*
 * Makes exact zero easy to reach on a slider. The press decides whether the drag is fine, and that
 * flag sets both the drag sensitivity and the width of the zone that is pulled to zero. Wheel
 * steps are instead compared before and after the base class has moved the value.
 */
#include "editor/controls/ZeroSnapSlider.h"

#include <cmath>

namespace
{
    constexpr double fineSnapFraction = 0.001;
    constexpr double bipolarSnapFraction = 0.01;
    constexpr double unipolarSnapFraction = 0.008;
    constexpr int fineDragFactor = 4;
}

ZeroSnapSlider::~ZeroSnapSlider() = default;

bool ZeroSnapSlider::rangeHoldsZero() const
{
    return getMinimum() <= 0.0 && getMaximum() > 0.0;
}

double ZeroSnapSlider::snapValue (double attemptedValue, DragMode dragMode)
{
    if (dragMode == notDragging || ! rangeHoldsZero())
        return attemptedValue;

    // For -50 to 50 the zone is 1 either side of zero, or 0.1 in a fine drag; for 0 to 100 it is
    // 0.8.
    const auto start = getMinimum();
    const auto fraction = fineMode ? fineSnapFraction
                                   : (start < 0.0 ? bipolarSnapFraction : unipolarSnapFraction);

    return fraction * (getMaximum() - start) > std::abs (attemptedValue) ? 0.0 : attemptedValue;
}

void ZeroSnapSlider::mouseDown (const juce::MouseEvent& event)
{
    fineMode = event.mods.isShiftDown();

    // Stored once, so that repeated fine presses do not multiply an extent that is already
    // enlarged.
    if (normalDragExtent == 0)
        normalDragExtent = getMouseDragSensitivity();

    setMouseDragSensitivity (fineMode ? normalDragExtent * fineDragFactor : normalDragExtent);
    juce::Slider::mouseDown (event);
}

void ZeroSnapSlider::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    const auto before = getValue();
    juce::Slider::mouseWheelMove (event, wheel);
    const auto after = getValue();

    const bool crossedZero = (before > 0.0 && after < 0.0) || (before < 0.0 && after > 0.0);

    if (rangeHoldsZero() && crossedZero)
        setValue (0.0, juce::sendNotificationSync);
}
