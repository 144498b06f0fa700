#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include <functional>

// The on-screen piano: gem-red keys when down, with an optional letter on each key.
class TopazKeyboard : public juce::MidiKeyboardComponent
{
public:
    explicit TopazKeyboard (juce::MidiKeyboardState& stateToPlay);
    ~TopazKeyboard() override;

    void drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                        bool isOver, juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                        bool isOver, juce::Colour noteFillColour) override;

    void drawKeyLabel (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isBlack);

    // The text drawn on a key, empty for none.
    std::function<juce::String (int)> keyLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopazKeyboard)
};
