#pragma once

#include "editor/overlays/Overlay.h"

class TopazWrenProcessor;

// The "SAVE PRESET" form: NAME, CATEGORY and AUTHOR. When the store answers that the name
// exists, the save button turns into REPLACE until the name is edited. Errors stay in the card.
class SaveDialog : public Overlay
{
public:
    SaveDialog (TopazWrenProcessor& processor, juce::String name, juce::String category, juce::String author);

    // Saves through the store; on success stores the author preference, closes and reports.
    void commit();

    void paint (juce::Graphics&) override;
    void layoutContent (juce::Rectangle<int> contentArea) override;

    // Item id of the "User" category in categoryBox.
    static constexpr int userCategoryId = 100;
    static constexpr int maxFieldLength = 64;

    std::function<void (const juce::File&)> onSaved;
    TopazWrenProcessor& processor;
    juce::TextEditor nameField;
    juce::TextEditor authorField;
    juce::ComboBox categoryBox;
    juce::TextButton saveButton;
    juce::TextButton cancelButton;
    juce::String message;
    bool replacePending = false;

private:
    void setUpField (juce::TextEditor& field, const juce::String& text, const juce::String& placeholder);
    void fillCategories (const juce::String& category);
    void leaveReplaceState();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveDialog)
};
