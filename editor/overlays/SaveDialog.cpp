/*
 * Collects a preset's name, category and author and hands them to the processor's preset store.
 * The save button and the Return key both lead to commit, which either leaves the card open with a
 * message or closes it and reports the written file. A name clash takes two passes: the first sets
 * replacePending, and the next commit passes it on as permission to overwrite. Painting and layout
 * share the row constants, so labels and fields stay aligned.
 */
#include "editor/overlays/SaveDialog.h"

#include "editor/AppPrefs.h"
#include "editor/look/Palette.h"
#include "editor/look/TopazFonts.h"
#include "editor/overlays/MessageDialog.h"
#include "editor/overlays/TextFieldStyle.h"
#include "engine/processor/TopazWrenProcessor.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetFile.h"
#include "presets/UserDataFolder.h"

namespace
{
    const juce::Colour errorColour { 0xffffc46b };
    const juce::StringArray rowLabels { "NAME", "CATEGORY", "AUTHOR" };

    // The rows start at 8, 70 and 132 below the content top and the last ends at 176, leaving 20
    // before the text at 196. The bottom 54 are kept for the button row.
    constexpr int labelWidth = 150;
    constexpr int rowTop = 8;
    constexpr int rowPitch = 62;
    constexpr int rowHeight = 44;
    constexpr int textTop = 196;
    constexpr int textBottomSpace = 54;
}

SaveDialog::SaveDialog (TopazWrenProcessor& processorToUse, juce::String name, juce::String category,
                        juce::String author)
    : Overlay ("SAVE PRESET", 640, 430), processor (processorToUse)
{
    saveButton.setButtonText ("SAVE");
    cancelButton.setButtonText ("CANCEL");

    setUpField (nameField, name, "Preset name");
    setUpField (authorField, author, "Your name (optional)");

    fillCategories (category);
    addAndMakeVisible (categoryBox);
    addAndMakeVisible (saveButton);
    addAndMakeVisible (cancelButton);

    saveButton.onClick = [this] { commit(); };
    cancelButton.onClick = [this] { close(); };

    // Return takes the same path as the button, so it also confirms a pending replace. Escape is
    // wired here because a focused TextEditor consumes that key by default, before the overlay
    // could see it.
    for (auto* field : { &nameField, &authorField })
    {
        field->onReturnKey = [this] { commit(); };
        field->onEscapeKey = [this] { close(); };
    }

    // Only the name withdraws a pending replace; changing the category or author leaves it
    // standing.
    nameField.onTextChange = [this] { leaveReplaceState(); };
}

void SaveDialog::setUpField (juce::TextEditor& field, const juce::String& text, const juce::String& placeholder)
{
    // Styled before the text is set, because a TextEditor applies its font to text added
    // afterwards.
    styleTextField (field);
    addAndMakeVisible (field);
    field.setText (text, juce::dontSendNotification);
    field.setInputRestrictions (maxFieldLength, {});
    field.setTextToShowWhenEmpty (placeholder, Palette::paleGold);
}

void SaveDialog::fillCategories (const juce::String& category)
{
    const auto& categories = getPresetCategories();

    // "Init" (index 0) is never offered.
    for (int i = 1; i < categories.size(); ++i)
        categoryBox.addItem (categories[i], i);

    categoryBox.addItem ("User", userCategoryId);

    const auto index = categories.indexOf (category);
    // An unknown category (index -1) and "Init" (index 0) both fall back to "User".
    categoryBox.setSelectedId (index >= 1 ? index : userCategoryId, juce::dontSendNotification);
}

void SaveDialog::leaveReplaceState()
{
    // Without a pending replace nothing changes, so another error message stays visible while the
    // name is edited.
    if (! replacePending)
        return;

    replacePending = false;
    saveButton.setButtonText ("SAVE");
    message.clear();
    repaint();
}

void SaveDialog::commit()
{
    const auto category = categoryBox.getSelectedId() == userCategoryId ? juce::String ("User")
                                                                         : categoryBox.getText();
    const auto name = nameField.getText();
    const auto author = authorField.getText().trim();

    juce::File written;
    // An empty result means success, "exists" asks for a replace, and any other text is an error
    // to show as it is.
    const auto result = processor.presets.saveUserPreset (name, category, author, replacePending, written);

    if (result == "exists")
    {
        // Set only after the store has reported the clash, so the first attempt never asks to
        // overwrite.
        replacePending = true;
        saveButton.setButtonText ("REPLACE");
        message = "A user preset called \"" + sanitisePresetName (name)
                + "\" already exists. Press REPLACE to overwrite it, or change the name.";
        repaint();
        return;
    }

    if (result.isNotEmpty())
    {
        message = result;
        repaint();
        return;
    }

    getSharedPrefs()->properties->setValue (PrefKeys::author, author);

    // Copied first because close() may delete this dialog through onClose. After it, only locals
    // may be used.
    const auto handler = onSaved;
    close();

    if (handler)
        handler (written);
}

void SaveDialog::layoutContent (juce::Rectangle<int> c)
{
    // Same order as rowLabels, since paint pairs labels and rows by index.
    juce::Component* rows[] { &nameField, &categoryBox, &authorField };

    for (int i = 0; i < 3; ++i)
        rows[i]->setBounds (c.getX() + labelWidth, c.getY() + rowTop + rowPitch * i, c.getWidth() - labelWidth, rowHeight);

    layoutDialogButtons (c, saveButton, &cancelButton);
}

void SaveDialog::paint (juce::Graphics& g)
{
    Overlay::paint (g);

    const auto c = contentBounds.toFloat();
    g.setFont (makeDisplayFont (14.0f));

    for (int i = 0; i < 3; ++i)
    {
        const auto y = c.getY() + (float) (rowTop + rowPitch * i);
        g.setColour (juce::Colour (0xd9000000));
        g.drawText (rowLabels[i], juce::Rectangle<float> (c.getX(), y + 1.2f, 140.0f, (float) rowHeight),
                    juce::Justification::centredLeft, false);
        g.setColour (Palette::paleGold);
        g.drawText (rowLabels[i], juce::Rectangle<float> (c.getX(), y, 140.0f, (float) rowHeight),
                    juce::Justification::centredLeft, false);
    }

    // A content height of 300 leaves 300 - 196 - 54 = 50 for the text; a card too short for it
    // gives 0, not a negative height.
    const auto textHeight = juce::jmax (0.0f, juce::jmax (0.0f, c.getHeight() - (float) textTop) - (float) textBottomSpace);
    const auto area = juce::Rectangle<float> (c.getX(), c.getY() + (float) textTop, c.getWidth(), textHeight)
                          .toNearestInt();

    if (message.isNotEmpty())
    {
        g.setColour (errorColour);
        g.setFont (makeLabelFont (15.5f));
        g.drawFittedText (message, area, juce::Justification::topLeft, 3, 0.0f);
    }
    else
    {
        g.setColour (Palette::paleGold);
        g.setFont (makeLabelFont (14.0f));
        g.drawFittedText ("Saved to " + getUserDataFolder ("Presets").getFullPathName()
                              + "\nUser presets appear in the preset browser under USER.",
                          area, juce::Justification::topLeft, 3, 0.0f);
    }
}
