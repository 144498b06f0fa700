/*
 * Sends fake key events through the X server to a mounted editor and compares the notes that come
 * out of the processor's keyboard state. KeysOnScreen joins the editor, the fake input and the
 * NoteCount log, which is read as one string in order of arrival. Each test first settles the
 * focus through KeysOnScreen::focus, because X delivers keys to whichever window holds it.
 */
#include "editor/TopazWrenEditor.h"
#include "support/EditorHarness.h"
#include "support/FakeXInput.h"

#include <X11/keysym.h>

using namespace EditorTest;

namespace
{
    // Logs note numbers only, such as "on 48", and leaves out channel and velocity. A retriggered
    // note shows up as an extra entry.
    struct NoteCount : juce::MidiKeyboardState::Listener
    {
        void handleNoteOn (juce::MidiKeyboardState*, int, int note, float) override   { events.add ("on " + juce::String (note)); }
        void handleNoteOff (juce::MidiKeyboardState*, int, int note, float) override  { events.add ("off " + juce::String (note)); }

        juce::StringArray events;
    };

    // The product's editor on the display with computer keys on and the panel focused.
    struct KeysOnScreen
    {
        KeysOnScreen()
        {
            processor.computerKeysMode = true;
            editor.setScale (1.0);
            harness.mountEditor();
            processor.keyboardState.addListener (&notes);
        }

        // Focuses the component, and lets the X server's focus settle on its window, so the
        // first fake key already goes there.
        bool focus (juce::Component& component)
        {
            // Two focuses have to agree: JUCE's, on the component, and the X server's, on its
            // window. The last line asks again because events handled while pumping can move the
            // focus away.
            if (! harness.focus (component))
                return false;

            x.focusWindowOf (component);
            EditorHarness::pump (200);
            return component.hasKeyboardFocus (false);
        }

        ~KeysOnScreen()
        {
            // notes is declared last and so destroyed first, while the processor lives on in
            // harness. Without this the processor would keep a pointer to a dead listener.
            processor.keyboardState.removeListener (&notes);
        }

        // The references below are initialised from harness, so it must stay declared before them.
        EditorHarness harness;
        TopazWrenProcessor& processor = harness.processor();
        TopazWrenEditor& editor = dynamic_cast<TopazWrenEditor&> (*harness.getEditor());
        TopazPanel& panel = editor.panel;
        FakeXInput x;
        NoteCount notes;
    };
}

TEST (ComputerKeysXTest, KeyHeldPastAutoRepeatGivesOneNote)
{
    KeysOnScreen screen;
    ASSERT_TRUE (screen.x.isAvailable());
    ASSERT_TRUE (screen.focus (screen.panel));

    screen.x.key (XK_a, true);
    // The hold is long enough for auto-repeat to send more presses, and none of them may start or
    // stop a note.
    EditorHarness::pump (1500);
    screen.x.key (XK_a, false);
    EditorHarness::pump (200);

    EXPECT_EQ (screen.notes.events.joinIntoString (", "), "on 48, off 48");
}

TEST (ComputerKeysXTest, TypingIntoAFocusedFieldPlaysNothing)
{
    KeysOnScreen screen;
    ASSERT_TRUE (screen.x.isAvailable());

    juce::TextEditor field;
    screen.panel.addAndMakeVisible (field);
    field.setBounds (600, 200, 200, 24);
    ASSERT_TRUE (screen.focus (field));

    for (KeySym symbol : { (KeySym) XK_a, (KeySym) XK_s, (KeySym) XK_z, (KeySym) XK_d })
        screen.x.tap (symbol);

    EditorHarness::pump (300);
    EXPECT_EQ (field.getText(), "aszd");
    EXPECT_TRUE (screen.notes.events.isEmpty()) << screen.notes.events.joinIntoString (", ");
    // A key that only moved the base note would leave the log empty, so the base note is checked
    // separately.
    EXPECT_EQ (screen.processor.computerKeysBaseNote, 48);
}

TEST (ComputerKeysXTest, FocusComesBackWithoutAClick)
{
    KeysOnScreen screen;
    ASSERT_TRUE (screen.x.isAvailable());
    juce::TextEditor otherWindow;
    screen.harness.mount (otherWindow, 200, 30);
    ASSERT_TRUE (screen.focus (screen.panel));

    // A key held while the user goes to another window stops at the next tick.
    screen.x.key (XK_a, true);
    // The note must have started before the focus moves, or there would be nothing to stop.
    ASSERT_TRUE (TestSupport::pumpUntil ([&] { return screen.notes.events.size() == 1; }, 2000));
    // The key is still down here, so the note-off can only come from the lost focus. The later
    // release must add nothing to the log.
    screen.x.focusWindowOf (otherWindow);
    EXPECT_TRUE (TestSupport::pumpUntil ([&] { return screen.notes.events.size() == 2; }, 2000));
    screen.x.key (XK_a, false);
    EXPECT_EQ (screen.notes.events.joinIntoString (", "), "on 48, off 48");
    EXPECT_FALSE (screen.panel.hasKeyboardFocus (false));

    // Back in the editor's window, the timer hands the panel the focus again.
    screen.x.focusWindowOf (screen.editor);
    // Only the X focus was moved back. The test does not call harness.focus, so the editor has to
    // return the keyboard focus to the panel itself.
    EXPECT_TRUE (TestSupport::pumpUntil ([&] { return screen.panel.hasKeyboardFocus (false); }, 2000));

    screen.x.tap (XK_s);
    EditorHarness::pump (200);
    EXPECT_EQ (screen.notes.events.joinIntoString (", "), "on 48, off 48, on 50, off 50");
}
