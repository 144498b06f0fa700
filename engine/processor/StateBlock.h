#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reads JUCE's XML state block ("VC2!", a little-endian text length, the text). Refuses
// text that is not valid UTF-8 up to its first zero byte: JUCE's parser can hang on it, or
// read it differently from what it saves again. Returns null for anything unreadable.
std::unique_ptr<juce::XmlElement> readStateBlock (const void* data, int sizeInBytes);
