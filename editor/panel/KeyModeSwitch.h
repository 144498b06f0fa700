#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The two-position MIDI / COMPUTER KEYS switch with a hint of up to a few lines below it.
class KeyModeSwitch : public juce::Component
{
public:
    KeyModeSwitch() = default;
    ~KeyModeSwitch() override;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    std::function<void()> onClick;
    bool computerKeysOn = false;
    juce::String hintText;

private:
    void paintFrame (juce::Graphics& g, float frameWidth, float frameHeight);
    void paintSegments (juce::Graphics& g, float frameWidth, float frameHeight, float split);
    void paintHint (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyModeSwitch)
};
