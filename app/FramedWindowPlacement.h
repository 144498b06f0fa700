#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// JUCE places a new window before the window manager has framed it, and the manager then
// puts the frame's corner where JUCE meant the window's own: the window lands lower and to
// the right by the frame's border. Once the frame is known, this places the window again,
// so it reopens at the position it stored on closing.
class FramedWindowPlacement : private juce::Timer
{
public:
    explicit FramedWindowPlacement (juce::Component& window);
    ~FramedWindowPlacement() override;

private:
    void timerCallback() override;
    bool isWherePlacedOrShiftedBy (const juce::BorderSize<int>& frame) const;
    void placeAgain();

    juce::Component::SafePointer<juce::Component> window;
    const juce::Point<int> placedAt;
    const juce::uint32 startTime;

    JUCE_DECLARE_NON_COPYABLE (FramedWindowPlacement)
};
