#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A square icon button of the preset row: 0 the dice, 1 the save button (a floppy disk).
// A right-button press only calls onRightClick; it never presses or clicks the button.
class IconButton : public juce::Button,
                   public juce::Timer
{
public:
    enum Icon { dice = 0, save = 1 };

    IconButton (int iconToShow, const juce::String& tooltip);
    ~IconButton() override;

    // Nine frames of random faces with a wobble; a new start while running restarts the count.
    void startAnimation();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    void timerCallback() override;

    std::function<void()> onRightClick;
    int icon;
    bool rightClickPressed = false;
    int diceFace = 5;
    int animationFramesLeft = 0;
    float spinPhase = 0.0f;

private:
    void paintSaveIcon (juce::Graphics& g, juce::Point<float> centre, float faceHeight, juce::Colour colour,
                        bool isMouseOver) const;
    void paintDiceIcon (juce::Graphics& g, juce::Point<float> centre, float faceHeight, juce::Colour colour,
                        bool isMouseOver) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};
