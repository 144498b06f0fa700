/*
 * Tests a saved block's header and text before JUCE parses it, returning null at the first test
 * that fails.
 */
#include "engine/processor/StateBlock.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>

namespace
{
    constexpr juce::uint32 xmlBlockMagic = 0x21324356;   // "VC2!"
    constexpr int headerSize = 8;
}

std::unique_ptr<juce::XmlElement> readStateBlock (const void* data, int sizeInBytes)
{
    // The size test runs before the first bytes are read; a block of exactly 8 bytes has no text
    // and is refused.
    if (data == nullptr || sizeInBytes <= headerSize || juce::ByteOrder::littleEndianInt (data) != xmlBlockMagic)
        return {};

    const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    // A declared length of 2^31 or more turns negative in the cast and is refused along with zero.
    if (declaredLength <= 0)
        return {};

    const auto* text = static_cast<const char*> (data) + headerSize;
    // The shorter length bounds the scan: 100 declared in a 58-byte block checks 50 bytes.
    const auto available = (size_t) juce::jmin (sizeInBytes - headerSize, declaredLength);
    const auto textBytes = (int) strnlen (text, available);

    if (! juce::CharPointer_UTF8::isValidString (text, textBytes))
        return {};

    return juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
}
