#pragma once

#include "editor/controls/ShowValue.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// An on/off gem switch bound to a boolean parameter; its caption is the button text.
class GemToggle : public juce::ToggleButton
{
public:
    GemToggle (juce::AudioProcessorValueTreeState& tree, const char* parameterId, juce::String labelText,
               ShowValueCallback showValue);
    ~GemToggle() override;

    // The attachment sets the state with a click notification, so onClick also runs for
    // outside changes; these two mark the clicks that come from the user.
    void mouseUp (const juce::MouseEvent& event) override;
    void handleCommandMessage (int commandId) override;

private:
    bool clickedByUser = false;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GemToggle)
};
