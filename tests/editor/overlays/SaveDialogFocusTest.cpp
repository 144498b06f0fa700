#include "editor/look/Palette.h"
#include "support/PanelFixture.h"

#include <set>

using namespace EditorTest;

// These move the real keyboard focus, so they run alone (the suite name holds "Focus").
namespace
{
    struct FocusFixture : PanelFixture
    {
        FocusFixture()
        {
            PanelFixture::setAuthorPreference ({});

            // The window manager's focus events for a new window arrive late and hand the
            // focus back to the panel; let them land before the test moves it.
            EXPECT_TRUE (harness.focus (*panel));
            EditorHarness::pump (200);
            EXPECT_TRUE (harness.focus (*panel));
        }

        SaveDialog& openSaveDialog (const juce::String& name)
        {
            panel->showOverlay (std::make_unique<SaveDialog> (processor(), name, "Keys", ""));
            auto& dialog = *card<SaveDialog>();
            dialog.onSaved = [this] (const juce::File& file) { saved.add (file.getFileName()); };
            return dialog;
        }

        // Keys typed into the field. Focus events of the display can arrive late and move the
        // focus, so it is taken again first; taking it selects the whole text, so the caret
        // goes to the end unless the test types over the selection.
        void type (juce::TextEditor& field, const juce::String& text, bool atEnd = true)
        {
            ASSERT_TRUE (harness.focus (field));

            if (atEnd)
                field.moveCaretToEnd();

            for (auto c : text)
                harness.keyPress (*panel, juce::KeyPress (c, {}, c));

            EditorHarness::pump (20);
        }

        void press (juce::TextEditor& field, int keyCode)
        {
            ASSERT_TRUE (harness.focus (field));
            harness.keyPress (*panel, juce::KeyPress (keyCode, {}, 0));
            EditorHarness::pump (20);
        }

        juce::StringArray saved;
    };
}

TEST (SaveDialogFocus, NameIsFocusedAndSelectedSoTypingReplacesIt)
{
    FocusFixture f;
    auto& dialog = f.openSaveDialog ("Glass Choir");

    ASSERT_TRUE (TestSupport::pumpUntil ([&] { return dialog.nameField.hasKeyboardFocus (false); }, 2000));
    EXPECT_EQ (dialog.nameField.getHighlightedText(), "Glass Choir");

    // Focused NAME has the coral outline, AUTHOR the bronze one.
    const auto image = render (*f.panel);
    const auto name = dialog.nameField.getBounds();
    const auto author = dialog.authorField.getBounds();
    expectColourNear (image, name.getCentreX(), name.getY(), Palette::coral, "focused outline", 6);
    expectColourNear (image, name.getCentreX(), name.getY() + 1, Palette::coral, "focused outline is 2 thick", 6);
    expectColourNear (image, author.getCentreX(), author.getY(), Palette::bronze, "outline", 6);

    f.type (dialog.nameField, "Dusk", false);
    EXPECT_EQ (dialog.nameField.getText(), "Dusk");

    // The 65th character is refused.
    dialog.nameField.setText (juce::String::repeatedString ("x", 63), false);
    f.type (dialog.nameField, "yz");
    EXPECT_EQ (dialog.nameField.getText(), juce::String::repeatedString ("x", 63) + "y");
}

TEST (SaveDialogFocus, TypingLeavesReplaceAndReturnInAuthorSaves)
{
    FocusFixture f;
    f.writePreset ("Dusk.twpreset", "Dusk");
    auto& dialog = f.openSaveDialog ("Dusk");
    ASSERT_TRUE (TestSupport::pumpUntil ([&] { return dialog.nameField.hasKeyboardFocus (false); }, 2000));

    f.press (dialog.nameField, juce::KeyPress::returnKey);
    ASSERT_EQ (dialog.saveButton.getButtonText(), "REPLACE");

    f.type (dialog.nameField, "s");
    EXPECT_EQ (dialog.saveButton.getButtonText(), "SAVE");
    EXPECT_FALSE (dialog.replacePending);
    EXPECT_TRUE (dialog.message.isEmpty());

    f.type (dialog.authorField, " Ann ");
    f.press (dialog.authorField, juce::KeyPress::returnKey);

    EXPECT_EQ (f.saved, juce::StringArray ("Dusks.twpreset"));
    EXPECT_EQ (PanelFixture::authorPreference(), "Ann");
    EXPECT_EQ (f.panel->activeOverlay, nullptr);
}

TEST (SaveDialogFocus, EscapeInAFieldClosesAndTheKeysPlayAgain)
{
    FocusFixture f;
    f.processor().computerKeysMode = true;
    std::set<int> down;
    f.panel->isKeyDown = [&down] (int keyCode) { return down.count (keyCode) > 0; };

    const auto note = f.processor().computerKeysBaseNote;

    for (auto* field : { "name", "author" })
    {
        auto& dialog = f.openSaveDialog ("Dusk");
        auto& editor = juce::String (field) == "name" ? dialog.nameField : dialog.authorField;

        // A play key typed into the field plays nothing.
        down.insert ('a');
        f.type (editor, "a");
        ASSERT_TRUE (f.harness.focus (editor));
        f.panel->getPeer()->handleKeyUpOrDown (true);
        EXPECT_FALSE (f.processor().keyboardState.isNoteOn (1, note)) << field;
        down.clear();

        // Escape closes the card and the panel has the keys again at once.
        f.press (editor, juce::KeyPress::escapeKey);
        EXPECT_EQ (f.panel->activeOverlay, nullptr) << field;
        EXPECT_TRUE (f.panel->hasKeyboardFocus (false)) << field;

        down.insert ('a');
        f.panel->getPeer()->handleKeyUpOrDown (true);
        EXPECT_TRUE (f.processor().keyboardState.isNoteOn (1, note)) << field;
        down.clear();
        f.panel->getPeer()->handleKeyUpOrDown (false);
        EXPECT_FALSE (f.processor().keyboardState.isNoteOn (1, note)) << field;
    }

    EXPECT_TRUE (f.saved.isEmpty());
}
