/*
 * Plays notes from the computer keyboard and checks what comes out, along with the mode switch,
 * the key labels and the scope messages. Short text scripts drive the panel's key callbacks, a set
 * of held keys answers its key-down queries, and NoteLog records what reaches the processor's
 * keyboard state. Mode, base note and velocity live in the processor, so a panel created later
 * picks them up.
 */
#include "editor/TopazWrenEditor.h"
#include "support/EditorHarness.h"

#include <set>

using namespace EditorTest;

namespace
{
    // Note events on the keyboard state, as "on <note> <velocity>" and "off <note>", where
    // the velocity v stands for exactly v / 127 (-1 for any other value).
    struct NoteLog : juce::MidiKeyboardState::Listener
    {
        void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override
        {
            // Velocities are matched exactly, so a value off by the last float bit logs -1. A
            // velocity of 100 has to arrive as the very quotient 100 / 127.
            auto steps = -1;

            for (int v = 0; v <= 127; ++v)
                if ((float) v / 127.0f == velocity)
                    steps = v;

            events.add ("on " + juce::String (note) + " " + juce::String (steps) + (channel == 1 ? "" : " wrong channel"));
        }

        void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float) override
        {
            events.add ("off " + juce::String (note) + (channel == 1 ? "" : " wrong channel"));
        }

        juce::StringArray events;
    };

    // Held through the down set as a plain key code, since holdModifiers gives it no modifier
    // flag.
    constexpr int superLeftKey = 0xeb | 0x10000000;

    // An editor on screen with the panel focused, its key-down query answered from a set of
    // keys the script holds down, and a text field inside the panel and a window outside.
    struct KeysFixture
    {
        KeysFixture()
        {
            editor.setScale (1.0);
            harness.mountEditor();
            harness.mount (outsideWindow, 200, 40);
            panel.addChildComponent (fieldInside);
            fieldInside.setBounds (0, 0, 100, 20);
            panel.isKeyDown = [this] (int keyCode) { return down.count (keyCode) > 0; };
            harness.processor().keyboardState.addListener (&log);
        }

        // The log is the last member and dies first, while the keyboard state lives on in the
        // harness, so the listener has to be removed here. The current modifiers are global to
        // JUCE; a case that ends with Ctrl held would otherwise spill into the next one.
        ~KeysFixture()
        {
            harness.processor().keyboardState.removeListener (&log);
            juce::ModifierKeys::currentModifiers = {};
        }

        // Steps: "+k" / "-k" key k goes down / up (then a key-state change), "~" a key-state
        // change alone, "k" a key press of k (logged as "k:1" when used), "^ctrl", "^alt",
        // "^super", "^none" the modifiers held, "tick" the panel's timer, "inside" and
        // "outside" the focus moves to the text field in the panel or to another window.
        void run (const juce::StringArray& steps)
        {
            ASSERT_TRUE (harness.focus (panel));

            // A step that is neither named nor prefixed counts as a press of its first character,
            // so a misspelt step is logged, not rejected.
            for (const auto& step : steps)
            {
                if (step == "tick")
                    panel.timerCallback();
                else if (step == "~")
                    panel.keyStateChanged (true);
                else if (step == "inside")
                    focusOn (fieldInside);
                else if (step == "outside")
                    focusOn (outsideWindow);
                else if (step.startsWith ("^"))
                    holdModifiers (step.substring (1));
                else if (step.startsWith ("+") || step.startsWith ("-"))
                    changeKey (step[1], step.startsWith ("+"));
                else
                    log.events.add (step + (panel.keyPressed (juce::KeyPress ((int) step[0], modifiers, step[0])) ? ":1" : ":0"));
            }
        }

        void focusOn (juce::Component& target)
        {
            target.setVisible (true);
            target.setWantsKeyboardFocus (true);
            ASSERT_TRUE (harness.focus (target));
        }

        void holdModifiers (const juce::String& which)
        {
            modifiers = which == "ctrl" ? juce::ModifierKeys (juce::ModifierKeys::ctrlModifier)
                      : which == "alt"  ? juce::ModifierKeys (juce::ModifierKeys::altModifier)
                                        : juce::ModifierKeys();
            // Both copies are needed: modifiers goes into the key presses that run() makes, while
            // a key-state change carries no modifiers and leaves only the global to consult.
            juce::ModifierKeys::currentModifiers = modifiers;

            // Each ^ step replaces the whole modifier state, so any of them but ^super also lets
            // go of the super key.
            if (which == "super")
                down.insert (superLeftKey);
            else
                down.erase (superLeftKey);
        }

        void changeKey (juce::juce_wchar key, bool isDown)
        {
            if (isDown)
                down.insert ((int) key);
            else
                down.erase ((int) key);

            // The set has to change first, because the callback names no key and the panel has to
            // ask isKeyDown which ones are held.
            panel.keyStateChanged (isDown);
        }

        // Declared first, because the references below are initialised from it.
        EditorHarness harness;
        TopazWrenEditor& editor = dynamic_cast<TopazWrenEditor&> (*harness.getEditor());
        TopazPanel& panel = editor.panel;
        TopazWrenProcessor& processor = harness.processor();
        juce::TextEditor fieldInside, outsideWindow;
        std::set<int> down;
        juce::ModifierKeys modifiers;
        NoteLog log;
    };
}

TEST (ComputerKeysFocus, KeysPlayShiftAndStopAsScripted)
{
    struct Case
    {
        const char* name;
        bool mode;
        int base, velocity;
        juce::StringArray steps, expected;
        int finalBase, finalVelocity;
    };

    // A key plays the base plus its semitone offset: a is 0, s is 2 and the apostrophe 17, so base
    // 48 gives 65 and base 108 gives 125. The base is clamped to 0 to 108 and the velocity to 10
    // to 127, as in 120 + 10 giving 127 and then 117; a press at the limit is still used. Notes
    // changed by a press are logged before the press itself, as in "off 48", "x:1".
    const Case cases[] = {
        { "mode off: keys go on to other handlers", false, 48, 100,
          { "+a", "z", "x", "c", "v", "a", "-a" }, { "z:0", "x:0", "c:0", "v:0", "a:0" }, 48, 100 },
        { "base 48: a plays 48, apostrophe 65", true, 48, 100,
          { "+a", "+'", "-a", "-'" }, { "on 48 100", "on 65 100", "off 48", "off 65" }, 48, 100 },
        { "play keys are taken, other keys are not", true, 48, 100,
          { "a", "'", ";", "A", "q", "1" }, { "a:1", "':1", ";:1", "A:1", "q:0", "1:0" }, 48, 100 },
        { "Z stops at 0", true, 12, 100,
          { "z", "z", "+a" }, { "z:1", "z:1", "on 0 100" }, 0, 100 },
        { "X stops at 108, the top key plays 125", true, 96, 100,
          { "x", "x", "+'" }, { "x:1", "x:1", "on 125 100" }, 108, 100 },
        { "velocity 100, 110, 120, 127, 117", true, 48, 100,
          { "v", "v", "v", "c", "+s" }, { "v:1", "v:1", "v:1", "c:1", "on 50 117" }, 48, 117 },
        { "velocity floor 10", true, 48, 20,
          { "c", "c", "+a" }, { "c:1", "c:1", "on 48 10" }, 48, 10 },
        { "Ctrl: no note, no octave step", true, 48, 100,
          { "^ctrl", "+a", "z", "-a" }, { "z:0" }, 48, 100 },
        { "Alt: no note", true, 48, 100,
          { "^alt", "+a", "v", "-a" }, { "v:0" }, 48, 100 },
        { "super key: no note", true, 48, 100,
          { "^super", "+a", "x", "-a" }, { "x:0" }, 48, 100 },
        { "X while holding: stop now, start an octave up at the next key event", true, 48, 100,
          { "+a", "x", "~", "-a" }, { "on 48 100", "off 48", "x:1", "on 60 100", "off 60" }, 60, 100 },
        { "velocity change keeps the started note", true, 48, 100,
          { "+a", "v", "-a" }, { "on 48 100", "v:1", "off 48" }, 48, 110 },
        { "focus to another window: released at the next tick", true, 48, 100,
          { "+a", "outside", "tick" }, { "on 48 100", "off 48" }, 48, 100 },
        { "focus on a field inside: its keys start nothing, a key-up still stops", true, 48, 100,
          { "+a", "inside", "+s", "a", "-a", "tick" }, { "on 48 100", "a:0", "off 48" }, 48, 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh fixture for each case, so no held key or setting carries over.
        KeysFixture fixture;
        fixture.processor.computerKeysMode = c.mode;
        fixture.processor.computerKeysBaseNote = c.base;
        fixture.processor.computerKeysVelocity = c.velocity;

        fixture.run (c.steps);

        EXPECT_EQ (fixture.log.events.joinIntoString (", "), c.expected.joinIntoString (", "));
        EXPECT_EQ (fixture.processor.computerKeysBaseNote, c.finalBase);
        EXPECT_EQ (fixture.processor.computerKeysVelocity, c.finalVelocity);
    }
}

TEST (ComputerKeys, ModeSwitchHintLabelsAndMessages)
{
    EditorHarness harness;
    auto& panel = dynamic_cast<TopazWrenEditor&> (*harness.getEditor()).panel;
    auto& processor = harness.processor();

    EXPECT_FALSE (panel.keyModeSwitch.computerKeysOn);
    EXPECT_EQ (panel.keyModeSwitch.hintText, "Play from your MIDI controller or the on-screen keys\n"
                                             "Switch to Computer Keys to play from your keyboard");

    panel.keyModeSwitch.onClick();
    EXPECT_TRUE (processor.computerKeysMode);
    EXPECT_TRUE (panel.keyModeSwitch.computerKeysOn);
    // The octave number is note / 12 - 1, so base 48 reads C3 and base 0 reads C-1.
    EXPECT_EQ (panel.keyModeSwitch.hintText, "OCTAVE C3   |   VELOCITY 100\n"
                                             "Z / X  octave down / up      C / V  velocity down / up");
    EXPECT_EQ (panel.scope.messageTitle, "Keys");
    EXPECT_EQ (panel.scope.messageText, "Computer");

    // The keys span 18 notes from the base, here 48 to 65, and the notes just outside have no
    // label.
    struct Label { int note; const char* text; };
    for (const auto& label : { Label { 47, "" }, Label { 48, "A" }, Label { 49, "W" }, Label { 64, ";" },
                               Label { 65, "'" }, Label { 66, "" } })
        EXPECT_EQ (panel.keyboard.keyLabel (label.note), label.text) << label.note;

    // The letters move with the octave, and the octave steps tell the scope.
    EXPECT_TRUE (panel.adjustComputerKeysValue (processor.computerKeysBaseNote, -12, 0, 108, true));
    EXPECT_EQ (panel.keyboard.keyLabel (36), "A");
    // K plays an octave above A, so with the base at 36 it lands on 48.
    EXPECT_EQ (panel.keyboard.keyLabel (48), "K");
    EXPECT_EQ (panel.scope.messageTitle, "Octave");
    EXPECT_EQ (panel.scope.messageText, "C2");

    processor.computerKeysBaseNote = 12;
    panel.adjustComputerKeysValue (processor.computerKeysBaseNote, -12, 0, 108, true);
    EXPECT_EQ (panel.scope.messageText, "C-1");
    EXPECT_TRUE (panel.keyModeSwitch.hintText.startsWith ("OCTAVE C-1   |   VELOCITY 100\n"));

    // The same call steps the velocity, here from 100 to 110 within 10 to 127. Its last argument
    // is false here and true for the octave, and the scope title differs accordingly.
    panel.adjustComputerKeysValue (processor.computerKeysVelocity, 10, 10, 127, false);
    EXPECT_EQ (panel.scope.messageTitle, "Key Velocity");
    EXPECT_EQ (panel.scope.messageText, "110");

    panel.keyModeSwitch.onClick();
    EXPECT_FALSE (processor.computerKeysMode);
    EXPECT_EQ (panel.scope.messageText, "MIDI");
    // The base is 0 by now, so note 12 would read K if the labels had stayed.
    EXPECT_EQ (panel.keyboard.keyLabel (12), "");

    // A new editor shows the processor's settings at once.
    processor.computerKeysMode = true;
    // This panel gets no click or step, so what it shows can only come from the processor: base 0
    // and velocity 110, left there by the steps above.
    TopazPanel second (processor);
    EXPECT_TRUE (second.keyModeSwitch.computerKeysOn);
    EXPECT_TRUE (second.keyModeSwitch.hintText.startsWith ("OCTAVE C-1   |   VELOCITY 110\n"));
}

TEST (ComputerKeys, HeldKeysStopWhenThePanelGoes)
{
    EditorHarness harness;
    auto& processor = harness.processor();
    NoteLog log;
    processor.keyboardState.addListener (&log);

    {
        // The block ends the panel's life while the listener is still attached, so the note-offs
        // sent on destruction reach the log.
        TopazPanel panel (processor);
        processor.keyboardState.noteOn (1, 48, 0.5f);
        processor.keyboardState.noteOn (1, 53, 0.5f);
        // Drops the two note-ons, so only what the destruction sends is compared.
        log.events.clear();
        // Pairs of key offset and sounding note, filled in by hand as if two keys were down:
        // offset 5 on base 48 is 53.
        panel.heldComputerKeys = { { 0, 48 }, { 5, 53 } };
    }

    // The log is destroyed before the harness, so it must be detached first.
    processor.keyboardState.removeListener (&log);
    EXPECT_EQ (log.events.joinIntoString (", "), "off 48, off 53");
}
