#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// True unless the message is a channel message with fewer bytes than its status needs.
// Such truncated messages are dropped before anything reads their data bytes.
inline bool isCompleteChannelMessage (const juce::MidiMessage& message)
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
    return size >= needed;
}
