#pragma once

#include "support/FakeXInput.h"
#include "support/MessageThreadSupport.h"
#include "support/PanelFixture.h"

// A panel on the test display that takes keys from the X server's own keyboard, with a log of
// the notes its keyboard state starts and stops.
struct KeysOnScreen : PanelFixture
{
    struct NoteLog : juce::MidiKeyboardState::Listener
    {
        void handleNoteOn (juce::MidiKeyboardState*, int, int note, float) override
        {
            events.add ("on " + juce::String (note));
            ons.add ("on " + juce::String (note));
        }

        void handleNoteOff (juce::MidiKeyboardState*, int, int note, float) override { events.add ("off " + juce::String (note)); }

        juce::String text() const { return events.joinIntoString (", "); }

        juce::StringArray events; // note-ons and note-offs, in order
        juce::StringArray ons;
    };

    KeysOnScreen() { processor().keyboardState.addListener (&notes); }
    ~KeysOnScreen() override { processor().keyboardState.removeListener (&notes); }

    bool focusPanel()
    {
        if (! harness.focus (*panel))
            return false;

        x.focusWindowOf (*panel);
        return TestSupport::pumpUntil ([&] { return panel->hasKeyboardFocus (false) && panel->getPeer()->isFocused(); }, 3000);
    }

    // Waits until the key typed last has gone through the message loop.
    void settleKeys() { TestSupport::pumpMessages (300); }

    FakeXInput x;
    NoteLog notes;
};
