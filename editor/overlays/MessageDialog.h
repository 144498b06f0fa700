#pragma once

#include "editor/overlays/Overlay.h"

// A message card: text and a confirm button, plus a cancel button when a cancel text is
// given. Confirm closes the card first, then runs onConfirm; closing otherwise never does.
class MessageDialog : public Overlay
{
public:
    MessageDialog (juce::String title, juce::String text, juce::String confirmText,
                   juce::String cancelText, std::function<void()> onConfirm);

    void paint (juce::Graphics&) override;
    void layoutContent (juce::Rectangle<int> contentArea) override;

    juce::String text;
    juce::TextButton confirmButton;
    juce::TextButton cancelButton;
    std::function<void()> onConfirm;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageDialog)
};

// The bottom-right button row shared by the dialogs: primary at the right, 150 wide, and the
// secondary (when given) 12 to its left. Every size is limited to what the area holds.
void layoutDialogButtons (juce::Rectangle<int> contentArea, juce::Component& primary, juce::Component* secondary);
