/*
 * Holds a piano key down with the mouse, destroys the editor, and checks that the processor's
 * keyboard state no longer has the note on.
 */
#include "editor/TopazWrenEditor.h"
#include "support/EditorHarness.h"

using namespace EditorTest;

TEST (EditorLifetime, MouseHeldKeyStopsWhenTheEditorCloses)
{
    EditorHarness harness (EditorHarness::Editor::none);
    auto& state = harness.processor().keyboardState;
    std::unique_ptr<juce::AudioProcessorEditor> editor (harness.processor().createEditorIfNeeded());
    auto* topaz = dynamic_cast<TopazWrenEditor*> (editor.get());
    ASSERT_NE (topaz, nullptr);
    topaz->setScale (1.0);
    harness.mount (*editor, editor->getWidth(), editor->getHeight());

    auto& keyboard = topaz->panel.keyboard;
    harness.press (keyboard, { 10.0f, 130.0f });
    const auto note = keyboard.getNoteAndVelocityAtPosition ({ 10.0f, 130.0f }).note;
    ASSERT_GE (note, 0);
    EXPECT_TRUE (state.isNoteOn (1, note));

    // JUCE expects the processor to be told before its editor is deleted, so that it drops its
    // pointer to it.
    harness.processor().editorBeingDeleted (editor.get());
    editor.reset();
    EXPECT_FALSE (state.isNoteOn (1, note));
}
