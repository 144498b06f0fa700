#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// An invisible cover over the panel while a popup menu is open, so the click that closes a
// menu never reaches a control underneath. It stays until the mouse buttons have been up
// for more than 250 ms, or until a button comes up over it.
class MenuShield : public juce::Component,
                   public juce::Timer
{
public:
    MenuShield();
    ~MenuShield() override;

    // Covers the area (in the parent's coordinates) and comes to the front without focus.
    void cover (juce::Rectangle<int> area);

    // Hides now when no mouse button is down; otherwise waits for the buttons to rest.
    void release();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void timerCallback() override;

    // Seams for tests: the millisecond clock and the real-time mouse-button query.
    std::function<juce::uint32()> clock = [] { return juce::Time::getMillisecondCounter(); };
    std::function<bool()> buttonsDown = [] { return juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown(); };

    bool releasePending = false;
    juce::uint32 buttonsUpSince = 0;   // 0: not yet seen up

private:
    void hideNow();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuShield)
};
