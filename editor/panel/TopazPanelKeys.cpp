#include "editor/panel/TopazPanel.h"

#include "engine/processor/TopazWrenProcessor.h"

namespace
{
    // Index i plays the base note + i.
    const char* const playKeys = "awsedftgyhujkolp;'";
    // Must equal the length of playKeys, as keyStateChanged indexes the string up to this count.
    // With base note 60 the first key plays 60 and the last plays 77.
    constexpr int numPlayKeys = 18;

    constexpr int lowestBaseNote = 0;
    // Even the last key stays a valid MIDI note at this base: 108 + 17 = 125.
    constexpr int highestBaseNote = 108;
    // Kept above 0 because a MIDI note-on with velocity 0 counts as a note-off.
    constexpr int lowestVelocity = 10;
    constexpr int highestVelocity = 127;

    // JUCE's Linux key codes for X keysyms 0xff00..0xffff: the low byte plus this flag.
    constexpr int linuxExtendedKeyFlag = 0x10000000;
    constexpr int superLeftKey = 0xeb | linuxExtendedKeyFlag;
    constexpr int superRightKey = 0xec | linuxExtendedKeyFlag;

    bool isPlayKey (juce::juce_wchar c)
    {
        return c != 0 && juce::CharPointer_ASCII (playKeys).indexOf (c) >= 0;
    }

    juce::String noteName (int note)
    {
        // The last argument numbers the octave of middle C, so note 60 reads "C4".
        return juce::MidiMessage::getMidiNoteName (note, true, true, 4);
    }
}

bool TopazPanel::playKeysAreBlockedByModifiers() const
{
    if (juce::ModifierKeys::currentModifiers.testFlags (juce::ModifierKeys::ctrlAltCommandModifiers))
        return true;

   #if JUCE_LINUX
    // The Super keys are not covered by the modifier flags tested above, so their state is polled.
    return isKeyDown (superLeftKey) || isKeyDown (superRightKey);
   #else
    return false;
   #endif
}

bool TopazPanel::keysBelongElsewhere() const
{
    // A card on screen owns the keyboard, even where the focus has not reached it yet. So
    // does an open popup menu: it leaves the focus on the panel and passes up the keys it
    // does not use itself.
    return activeOverlay != nullptr || isCurrentlyBlockedByAnotherModalComponent();
}

bool TopazPanel::keyPressed (const juce::KeyPress& key)
{
    if (! processor.computerKeysMode || keysBelongElsewhere() || ! hasKeyboardFocus (false))
        return false;

    // Shortcuts keep working.
    if (key.getModifiers().testFlags (juce::ModifierKeys::ctrlAltCommandModifiers) || playKeysAreBlockedByModifiers())
        return false;

    const auto c = juce::CharacterFunctions::toLowerCase (key.getTextCharacter());

    switch (c)
    {
        case 'z': return adjustComputerKeysValue (processor.computerKeysBaseNote, -12, lowestBaseNote, highestBaseNote, true);
        case 'x': return adjustComputerKeysValue (processor.computerKeysBaseNote, 12, lowestBaseNote, highestBaseNote, true);
        case 'c': return adjustComputerKeysValue (processor.computerKeysVelocity, -10, lowestVelocity, highestVelocity, false);
        case 'v': return adjustComputerKeysValue (processor.computerKeysVelocity, 10, lowestVelocity, highestVelocity, false);
        default: break;
    }

    // Notes come from keyStateChanged; nothing else may act on a play key.
    return isPlayKey (c);
}

bool TopazPanel::keyStateChanged (bool)
{
    if (! processor.computerKeysMode)
        return false;

    // Keys that bubble up from a focused child (a text field, a card) or arrive while a card
    // or a menu is on screen never start notes, but a sounding key that comes up still stops.
    const auto mayStartNotes = hasKeyboardFocus (false) && ! keysBelongElsewhere() && ! playKeysAreBlockedByModifiers();
    auto handled = false;

    for (int i = 0; i < numPlayKeys; ++i)
    {
        const auto down = isKeyDown ((int) playKeys[i]);
        const auto held = heldComputerKeys.find (i);

        if (down && held == heldComputerKeys.end() && mayStartNotes)
        {
            const auto note = processor.computerKeysBaseNote + i;

            if (note <= 127)
            {
                processor.keyboardState.noteOn (1, note, (float) processor.computerKeysVelocity / 127.0f);
                heldComputerKeys[i] = note;
                handled = true;
            }
        }
        else if (! down && held != heldComputerKeys.end())
        {
            processor.keyboardState.noteOff (1, held->second, 0.0f);
            heldComputerKeys.erase (held);
            handled = true;
        }
    }

    return handled && hasKeyboardFocus (false);
}

void TopazPanel::releaseComputerKeys()
{
    for (const auto& [index, note] : heldComputerKeys)
        processor.keyboardState.noteOff (1, note, 0.0f);

    // Emptying the map keeps a later key-up from sending a second note-off.
    heldComputerKeys.clear();
}

void TopazPanel::toggleComputerKeysMode()
{
    const auto wasOn = processor.computerKeysMode;

    if (wasOn)
    {
        // Notes must stop here: once the mode is off, keyStateChanged returns early and would
        // never release them.
        releaseComputerKeys();
        processor.computerKeysMode = false;
    }
    else
    {
        processor.computerKeysMode = true;

        if (isShowing())
            grabKeyboardFocus();
    }

    updateKeyHint();
    keyboard.repaint();
    scope.showMessage ("Keys", wasOn ? "MIDI" : "Computer");
}

bool TopazPanel::adjustComputerKeysValue (int& value, int step, int minimum, int maximum, bool isOctave)
{
    // Held notes stop before the keys move to another octave.
    if (isOctave)
        releaseComputerKeys();

    // Clamping can shift the grid: velocity 120 plus 10 gives 127, and the next step down gives
    // 117.
    value = juce::jlimit (minimum, maximum, value + step);
    updateKeyHint();
    keyboard.repaint();

    if (isOctave)
        scope.showMessage ("Octave", noteName (value));
    else
        scope.showMessage ("Key Velocity", juce::String (value));

    return true;
}

void TopazPanel::updateKeyHint()
{
    if (processor.computerKeysMode)
        keyModeSwitch.hintText = "OCTAVE " + noteName (processor.computerKeysBaseNote)
                                 + "   |   VELOCITY " + juce::String (processor.computerKeysVelocity)
                                 + "\nZ / X  octave down / up      C / V  velocity down / up";
    else
        keyModeSwitch.hintText = "Play from your MIDI controller or the on-screen keys\n"
                                 "Switch to Computer Keys to play from your keyboard";

    keyModeSwitch.computerKeysOn = processor.computerKeysMode;
    keyModeSwitch.repaint();
}
