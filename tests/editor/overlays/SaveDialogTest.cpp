/*
 * Drives the save dialog inside a real panel: its fields and layout, the category it starts on,
 * the two-step replace of an existing preset, and a write that fails. SaveFixture opens the dialog
 * through the panel and the tests call commit() in place of a click. The outcome is read from the
 * message, the files on disk, the stored author name and the list of reported saves.
 */
#include "support/PanelFixture.h"

#include "editor/look/Palette.h"

using namespace EditorTest;

namespace
{
    const juce::Colour amber { 0xffffc46b };
    // Spans the content width between the author field, which ends at 497, and the buttons, which
    // start at 595. The render checks look for text colours here.
    const juce::Rectangle<int> saveTextArea { 370, 517, 580, 68 };

    struct SaveFixture : PanelFixture
    {
        // The panel takes ownership, so the reference is fetched back from it and holds only as
        // long as the panel keeps the dialog.
        SaveDialog& open (const juce::String& name, const juce::String& category = "Pads", const juce::String& author = {})
        {
            panel->showOverlay (std::make_unique<SaveDialog> (processor(), name, category, author));
            auto* dialog = card<SaveDialog>();
            dialog->onSaved = [this] (const juce::File& file) { saved.add (file.getFullPathName()); };
            return *dialog;
        }

        juce::StringArray saved;
    };
}

TEST (SaveDialog, FieldsCategoriesAndLayout)
{
    SaveFixture f;
    auto& dialog = f.open ("Glass Choir", "Bells", "Ann");

    EXPECT_EQ (dialog.title, "SAVE PRESET");
    EXPECT_EQ (dialog.cardBounds, juce::Rectangle<int> (340, 239, 640, 430));
    EXPECT_EQ (dialog.nameField.getText(), "Glass Choir");
    EXPECT_EQ (dialog.authorField.getText(), "Ann");
    EXPECT_EQ (dialog.nameField.getTextToShowWhenEmpty(), "Preset name");
    EXPECT_EQ (dialog.authorField.getTextToShowWhenEmpty(), "Your name (optional)");
    // The three rows are 62 apart and end at 950, the right edge of the content. SAVE ends there
    // too, and CANCEL ends 12 pixels before SAVE starts.
    EXPECT_EQ (dialog.nameField.getBounds(), juce::Rectangle<int> (520, 329, 430, 44));
    EXPECT_EQ (dialog.categoryBox.getBounds(), juce::Rectangle<int> (520, 391, 430, 44));
    EXPECT_EQ (dialog.authorField.getBounds(), juce::Rectangle<int> (520, 453, 430, 44));
    EXPECT_EQ (dialog.saveButton.getBounds(), juce::Rectangle<int> (800, 595, 150, 44));
    EXPECT_EQ (dialog.cancelButton.getBounds(), juce::Rectangle<int> (638, 595, 150, 44));
    EXPECT_EQ (dialog.saveButton.getButtonText(), "SAVE");
    EXPECT_EQ (dialog.cancelButton.getButtonText(), "CANCEL");

    const juce::StringArray expectedItems { "Pads", "Keys", "Bass", "Leads", "Plucks", "Bells", "Textures", "User" };
    // User has id 100, apart from the numbered categories, so an id can't be taken for an item
    // position.
    const int expectedIds[] { 1, 2, 3, 4, 5, 6, 7, 100 };
    ASSERT_EQ (dialog.categoryBox.getNumItems(), 8);

    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (dialog.categoryBox.getItemText (i), expectedItems[i]);
        EXPECT_EQ (dialog.categoryBox.getItemId (i), expectedIds[i]);
    }

    // The text-field look.
    for (auto* field : { &dialog.nameField, &dialog.authorField })
    {
        EXPECT_EQ (field->getLeftIndent(), 10);
        EXPECT_EQ (field->getTopIndent(), 8);
        EXPECT_EQ (field->findColour (juce::TextEditor::outlineColourId), Palette::bronze);
        EXPECT_EQ (field->findColour (juce::TextEditor::focusedOutlineColourId), Palette::coral);
        EXPECT_EQ (field->findColour (juce::TextEditor::highlightColourId), juce::Colour (0x99d0103a));
        EXPECT_FLOAT_EQ (field->getFont().getHeight(), 17.0f);
    }

    // 64 characters at most, any characters.
    dialog.nameField.setText (juce::String::repeatedString ("n", 62), false);
    dialog.nameField.moveCaretToEnd();
    // 62 + 3 characters would make 65, so the last one is dropped while the slash and tilde are
    // kept.
    dialog.nameField.insertTextAtCaret ("/~!");
    EXPECT_EQ (dialog.nameField.getText(), juce::String::repeatedString ("n", 62) + "/~");
}

TEST (SaveDialog, CategoryPreselection)
{
    SaveFixture f;
    // Only an exact match selects its own category: "pads" in lower case, an unknown name and an
    // empty one all fall back to User, id 100.
    const std::pair<const char*, int> cases[] {
        { "Pads", 1 }, { "Textures", 7 }, { "Init", 100 }, { "User", 100 }, { "pads", 100 }, { "Choirs", 100 }, { "", 100 },
    };

    for (const auto& [category, id] : cases)
        EXPECT_EQ (f.open ("X", category).categoryBox.getSelectedId(), id) << category;
}

TEST (SaveDialog, ExistingNameTurnsSaveIntoReplaceUntilTheNameIsEdited)
{
    SaveFixture f;
    const auto existing = f.writePreset ("Dusk.twpreset", "Dusk", "Keys");
    const auto before = existing.loadFileAsString();
    // A marker value: as long as it stays "old", no save has stored the author.
    PanelFixture::setAuthorPreference ("old");

    auto& dialog = f.open ("Dusk", "Bass", "  Ann  ");
    dialog.commit();

    EXPECT_TRUE (dialog.replacePending);
    EXPECT_EQ (dialog.saveButton.getButtonText(), "REPLACE");
    EXPECT_EQ (dialog.message, "A user preset called \"Dusk\" already exists. Press REPLACE to overwrite it, or change the name.");
    EXPECT_EQ (existing.loadFileAsString(), before);
    EXPECT_EQ (PanelFixture::authorPreference(), "old");

    // Author and category edits keep the replace state; a name edit leaves it.
    dialog.authorField.setText ("Ann ", true);
    dialog.categoryBox.setSelectedId (2, juce::sendNotificationSync);
    // Text changes are reported through the message loop, so without the pump the next check would
    // pass before the dialog had seen the edit.
    EditorHarness::pump (30);
    EXPECT_TRUE (dialog.replacePending);
    dialog.nameField.setText ("Dusk2", true);
    EditorHarness::pump (30);
    EXPECT_FALSE (dialog.replacePending);
    EXPECT_EQ (dialog.saveButton.getButtonText(), "SAVE");
    EXPECT_TRUE (dialog.message.isEmpty());

    // Going back to the old name does not bring the replace state back: one commit asks again and
    // a second one writes.
    dialog.nameField.setText ("Dusk", true);
    EditorHarness::pump (30);
    dialog.commit();
    ASSERT_EQ (dialog.saveButton.getButtonText(), "REPLACE");
    dialog.commit();

    EXPECT_EQ (f.saved, juce::StringArray (existing.getFullPathName()));
    EXPECT_EQ (f.panel->activeOverlay, nullptr) << "the dialog closed before reporting";
    // "Ann " is stored trimmed, and the category is Keys, picked above by id 2, not the Bass the
    // dialog was opened with.
    EXPECT_EQ (PanelFixture::authorPreference(), "Ann");
    EXPECT_EQ (f.presets().getCurrentPreset().category, "Keys");
    EXPECT_EQ (f.presets().getCurrentPreset().author, "Ann");
    EXPECT_NE (existing.loadFileAsString(), before);
}

TEST (SaveDialog, FailedWriteStaysInTheCardInAmber)
{
    SaveFixture f;
    PanelFixture::setAuthorPreference ("old");
    // A non-empty folder where the file would go: the store cannot write it.
    ASSERT_TRUE (f.presetFolder().getChildFile ("Blocked.twpreset").createDirectory());
    ASSERT_TRUE (f.presetFolder().getChildFile ("Blocked.twpreset/keep").replaceWithText ("x"));

    auto& dialog = f.open ("Blocked", "Pads", "Ann");
    const auto normal = render (*f.panel);
    dialog.commit();
    const auto failed = render (*f.panel);

    EXPECT_TRUE (dialog.message.startsWith ("Could not write to ")) << dialog.message;
    EXPECT_FALSE (dialog.replacePending);
    // The same card is still open with the typed name in it, and the author preference keeps its
    // old value because nothing was saved.
    EXPECT_EQ (f.card<SaveDialog>(), &dialog);
    EXPECT_EQ (dialog.nameField.getText(), "Blocked");
    EXPECT_TRUE (f.saved.isEmpty());
    EXPECT_EQ (PanelFixture::authorPreference(), "old");

    // Each colour is checked in both pictures, so the amber text has to take the place of the pale
    // gold one, not just join it.
    EXPECT_TRUE (anyPixelNear (normal, saveTextArea, Palette::paleGold, 10));
    EXPECT_FALSE (anyPixelNear (normal, saveTextArea, amber, 10));
    EXPECT_TRUE (anyPixelNear (failed, saveTextArea, amber, 10));
    EXPECT_FALSE (anyPixelNear (failed, saveTextArea, Palette::paleGold, 10));

    // An empty name is the store's own message.
    dialog.nameField.setText ("  ", true);
    // A name made of spaces alone counts as empty.
    dialog.commit();
    EXPECT_EQ (dialog.message, "Please enter a preset name.");
}
