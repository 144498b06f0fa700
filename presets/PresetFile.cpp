/*
 * Converts parameter values to preset XML and turns the bytes of a preset file back into
 * normalised values, without changing a parameter itself. Reading runs in stages that can each
 * refuse the input: readPresetFileData bounds the size, parsePresetFileData checks the encoding
 * and parses, and parsePresetXml picks an interpreter by the root tag. Files hold plain units
 * while ParsedPreset holds 0 to 1, so both directions go through each parameter's own range.
 */
#include "presets/PresetFile.h"

#include "product/ProductIdentity.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetStore.h"

#include <cmath>
#include <cstring>

namespace
{
    const char* const presetTag = "TopazWrenPreset";
    // Tag comparison is case-sensitive, so these two spellings keep preset documents and plug-in
    // state documents apart.
    const char* const presetParamTag = "Param";
    const char* const stateParamTag = "PARAM";

    bool holdsZeroByte (const char* data, size_t size)
    {
        return std::memchr (data, 0, size) != nullptr;
    }

    bool startsWithByteOrderMark (const juce::MemoryBlock& data)
    {
        const auto* bytes = static_cast<const juce::uint8*> (data.getData());
        return data.getSize() >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf;
    }

    // Clamps a plain value into the parameter's range and appends it, normalised.
    void appendPlainValue (juce::RangedAudioParameter& parameter, double plain, ParsedPreset& out)
    {
        const auto& range = parameter.getNormalisableRange();
        // Clamped as a double before narrowing, so a huge number in a file ends at the range limit
        // instead of overflowing the float. With a linear range of 0 to 10, a plain 25 becomes 10
        // and is stored as 1.0.
        const auto clamped = juce::jlimit ((double) range.start, (double) range.end, plain);
        const auto normalised = range.convertTo0to1 (range.snapToLegalValue ((float) clamped));

        // jlimit lets a NaN through, so one produced by the range's mapping has to be dropped
        // here.
        if (! std::isfinite (normalised))
            return;

        out.values.push_back ({ &parameter, juce::jlimit (0.0f, 1.0f, normalised) });
    }

    juce::String parsePresetDocument (const juce::XmlElement& root,
                                      juce::AudioProcessorValueTreeState& tree,
                                      ParsedPreset& out)
    {
        out.name = sanitisePresetName (root.getStringAttribute ("name"));
        out.category = getValidCategory (root.hasAttribute ("category") ? root.getStringAttribute ("category")
                                                                         : juce::String ("User"));
        out.author = root.getStringAttribute ("author").substring (0, PresetFileLimits::maxAuthorLength);

        int counted = 0;

        for (auto* child : root.getChildIterator())
        {
            if (child->getTagName() != presetParamTag)
                continue;

            // Counts each Param element, even one with an unknown id or unusable value, so the
            // limit bounds the work and not just the result. Element 513 ends the loop, and the
            // values gathered so far are kept.
            if (++counted > PresetFileLimits::maxParams)
                break;

            auto* parameter = tree.getParameter (child->getStringAttribute ("id"));

            if (parameter == nullptr)
                continue;

            const auto text = child->getStringAttribute ("value").trim();

            // getDoubleValue reads text without a number as 0, so an empty or wordy value would
            // otherwise set the parameter to 0. Skipping it leaves the parameter out of the
            // result.
            if (! text.containsAnyOf ("0123456789"))
                continue;

            const auto plain = text.getDoubleValue();

            if (std::isfinite (plain))
                appendPlainValue (*parameter, plain, out);
        }

        return out.values.empty() ? "This preset file contains no Topaz Wren settings." : juce::String();
    }

    // Only values and category are filled in; name and author stay as the caller passed them.
    juce::String parseStateDocument (const juce::XmlElement& root,
                                     juce::AudioProcessorValueTreeState& tree,
                                     ParsedPreset& out)
    {
        for (auto* child : root.getChildIterator())
        {
            if (child->getTagName() != stateParamTag)
                continue;

            auto* parameter = tree.getParameter (child->getStringAttribute ("id"));

            // A missing attribute would read as 0, so it is told apart from a stored 0 here.
            if (parameter == nullptr || ! child->hasAttribute ("value"))
                continue;

            const auto plain = child->getStringAttribute ("value").getDoubleValue();

            if (std::isfinite (plain))
                appendPlainValue (*parameter, plain, out);
        }

        out.category = "User";
        return out.values.empty() ? "This file contains no Topaz Wren settings." : juce::String();
    }
}

juce::XmlElement::TextFormat getPresetTextFormat()
{
    juce::XmlElement::TextFormat format;
    format.addDefaultHeader = true;
    format.dtd = {};
    format.customHeader = {};
    // With no custom encoding the default header declares UTF-8, the encoding parsePresetFileData
    // insists on.
    format.customEncoding = {};
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";
    return format;
}

std::unique_ptr<juce::XmlElement> PresetStore::createPresetXml (const juce::String& name,
                                                                const juce::String& category,
                                                                const juce::String& author) const
{
    auto root = std::make_unique<juce::XmlElement> (presetTag);
    root->setAttribute ("format", "1");
    root->setAttribute ("name", name);
    root->setAttribute ("category", category);
    root->setAttribute ("author", author);
    root->setAttribute ("product", "Topaz Wren");
    root->setAttribute ("version", ProductIdentity::version);
    root->setAttribute ("studio", ProductIdentity::company);
    root->setAttribute ("owner", "Rowan Ashby");
    root->setAttribute ("created", juce::Time::getCurrentTime().toISO8601 (true));

    for (auto* parameter : parameters)
    {
        if (parameter == nullptr)
            continue;

        const auto normalised = juce::jlimit (0.0f, 1.0f, parameter->getValue());
        auto* param = root->createNewChildElement (presetParamTag);
        param->setAttribute ("id", parameter->paramID);
        // Written in plain units: with a linear range of -24 to 24, a normalised 0.75 is stored as
        // 12, and appendPlainValue turns 12 back into 0.75.
        param->setAttribute ("value", (double) parameter->convertFrom0to1 (normalised));
    }

    return root;
}

bool readPresetFileData (const juce::File& file, juce::MemoryBlock& data)
{
    // Cleared first so that every false return leaves the block empty, with no bytes from an
    // earlier read.
    data.reset();

    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return false;

    const auto size = file.getSize();

    if (size < 1 || size > PresetFileLimits::maxFileBytes)
        return false;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return false;

    // One byte more than the limit tells a file that grew since the size check.
    constexpr auto readLimit = (size_t) PresetFileLimits::maxFileBytes + 1;
    data.setSize (readLimit);
    size_t total = 0;

    // One read may deliver less than asked for, so reading goes on until the stream gives nothing
    // more or the limit is reached.
    while (total < readLimit)
    {
        const auto got = in.read (static_cast<char*> (data.getData()) + total, (int) (readLimit - total));

        if (got <= 0)
            break;

        total += (size_t) got;
    }

    // A file that has grown to 600000 bytes stops at 524289 read, one over the limit, and is
    // refused here.
    if (in.getStatus().failed() || total < 1 || total > (size_t) PresetFileLimits::maxFileBytes)
    {
        data.reset();
        return false;
    }

    // Trimmed to the bytes read, because the parser takes the block's size as the length of the
    // text.
    data.setSize (total);
    return true;
}

std::unique_ptr<juce::XmlElement> parsePresetFileData (const juce::MemoryBlock& data)
{
    const auto* text = static_cast<const char*> (data.getData());
    auto length = data.getSize();

    if (startsWithByteOrderMark (data))
    {
        text += 3;
        length -= 3;

        if (length == 0)
            return nullptr;
    }

    // The order matters: the length must be known to fit an int before the cast. A zero byte would
    // end the string early and hide whatever follows it, so it is refused.
    if (length == 0 || length > 2147483647u || holdsZeroByte (text, length)
        || ! juce::CharPointer_UTF8::isValidString (text, (int) length))
        return nullptr;

    return juce::parseXML (juce::String::fromUTF8 (text, (int) length));
}

std::unique_ptr<juce::XmlElement> readPresetXmlFile (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! readPresetFileData (file, data))
        return nullptr;

    return parsePresetFileData (data);
}

juce::String parsePresetXml (const juce::XmlElement& root,
                             juce::AudioProcessorValueTreeState& tree,
                             ParsedPreset& out)
{
    if (root.getTagName() == presetTag)
        return parsePresetDocument (root, tree, out);

    // The state tag comes from the live tree's type, so only a state document of the same type as
    // this tree is accepted.
    if (root.getTagName() == tree.state.getType().toString())
        return parseStateDocument (root, tree, out);

    return "This is not a Topaz Wren preset.";
}

juce::String sanitisePresetName (const juce::String& name)
{
    auto cleaned = name.removeCharacters ("\\/:*?\"<>|")
                       .replaceCharacters ("\t\r\n", "   ")
                       .trim();

    // Trimming inside the loop uncovers dots that stood behind spaces: "Lead. ." becomes "Lead."
    // and then "Lead". A name made only of dots ends up empty.
    while (cleaned.endsWithChar ('.'))
        cleaned = cleaned.dropLastCharacters (1).trim();

    static const juce::StringArray reservedNames { "CON", "PRN", "AUX", "NUL", "COM1", "COM2",
                                                   "COM3", "COM4", "LPT1", "LPT2", "LPT3" };

    // Compares the whole name, ignoring case, once trailing dots are gone: "con." becomes "con
    // preset", while "Concert" is left alone.
    if (reservedNames.contains (cleaned, true))
        cleaned << " preset";

    // The cut can fall just after a space, hence the second trim.
    return cleaned.substring (0, PresetFileLimits::maxNameLength).trim();
}

juce::String getValidCategory (const juce::String& category)
{
    // Matching is case-sensitive, so a category that differs from a listed one only in case
    // becomes "User".
    return getPresetCategories().contains (category, false) ? category : juce::String ("User");
}
