/*
 * Binds a toggle button to a parameter and reports the new state only for the user's own clicks.
 * Both overridden handlers raise a flag around the base class call, and onClick, which runs inside
 * that call, checks it.
 */
#include "editor/controls/GemToggle.h"

GemToggle::GemToggle (juce::AudioProcessorValueTreeState& tree, const char* parameterId, juce::String labelText,
                      ShowValueCallback showValue)
    : juce::ToggleButton (labelText)
{
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (tree, parameterId, *this);

    onClick = [this, label = std::move (labelText), report = std::move (showValue)]
    {
        if (report && clickedByUser)
            report (label, getToggleState() ? "On" : "Off");
    };
}

GemToggle::~GemToggle() = default;

void GemToggle::mouseUp (const juce::MouseEvent& event)
{
    const juce::ScopedValueSetter<bool> userAction (clickedByUser, true);
    juce::ToggleButton::mouseUp (event);
}

void GemToggle::handleCommandMessage (int commandId)
{
    // Button::triggerClick, which the return key uses, posts a command message, so such clicks
    // arrive here and not in mouseUp.
    const juce::ScopedValueSetter<bool> userAction (clickedByUser, true);
    juce::ToggleButton::handleCommandMessage (commandId);
}
