#pragma once

#include "presets/PresetTypes.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// A preset document interpreted into parameter values (normalised, in document order).
struct ParsedPreset
{
    juce::String name;
    juce::String category;
    juce::String author;
    std::vector<ParameterValue> values;
};

namespace PresetFileLimits
{
    constexpr juce::int64 maxFileBytes = 524288;
    constexpr int maxParams = 512;
    constexpr int maxNameLength = 64;
    constexpr int maxAuthorLength = 64;
}

// The text format every preset document is written with.
juce::XmlElement::TextFormat getPresetTextFormat();

// Reads the raw bytes of a preset-sized file (1 to 524288 bytes) through one bounded
// stream read, so a file that grows after the size check is refused rather than read whole.
bool readPresetFileData (const juce::File& file, juce::MemoryBlock& data);

// Checks the bytes of a preset file (byte order mark, zero bytes, UTF-8) and parses them.
std::unique_ptr<juce::XmlElement> parsePresetFileData (const juce::MemoryBlock& data);

// The parsed root element of a preset file, or null when the file is not acceptable.
std::unique_ptr<juce::XmlElement> readPresetXmlFile (const juce::File& file);

// Interprets a preset document or a plug-in state document; empty on success, else the
// text that says why the document was not accepted.
juce::String parsePresetXml (const juce::XmlElement& root,
                             juce::AudioProcessorValueTreeState& tree,
                             ParsedPreset& out);

// A preset name cleaned so that it also works as a file name; may be empty.
juce::String sanitisePresetName (const juce::String& name);

// The category as stored: one of the preset categories, else "User".
juce::String getValidCategory (const juce::String& category);
