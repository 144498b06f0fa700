#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// False for a channel message with fewer bytes than its status needs, and for a note
// message whose note byte is not a MIDI note (128 or more). Such messages are dropped
// before anything reads their data bytes.
inline bool isWellFormedChannelMessage (const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    const auto size = message.getRawDataSize();

    if (size < 1)
        return false;

    const auto status = (int) data[0];

    if (status < 0x80 || status >= 0xf0)
        return true;

    const auto kind = status & 0xf0;
    const int needed = (kind == 0xc0 || kind == 0xd0) ? 2 : 3;

    if (size < needed)
        return false;

    const bool carriesNote = kind == 0x80 || kind == 0x90 || kind == 0xa0;
    return ! carriesNote || data[1] < 0x80;
}
