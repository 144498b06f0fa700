/*
 * Tests the preset file format from both directions: what the store writes, and what is accepted
 * on reading. Reading has two stages. readPresetXmlFile checks the size and bytes of a file and
 * returns parsed XML or null; parsePresetXml then takes the preset's details and parameter values
 * from that XML and returns an error text, empty on success. Most tests feed one stage with a
 * table of small documents, and the last one writes a file, resets the parameters and runs both
 * stages over it.
 */
#include "PresetTestSupport.h"

#include "engine/processor/ParameterLayout.h"

#include <regex>

namespace
{
    // Works on the raw bytes so that the line ends reach the CR LF check as they are stored.
    juce::String readAllText (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return juce::String::fromUTF8 (static_cast<const char*> (data.getData()), (int) data.getSize());
    }

    juce::String makeValidDocument()
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<TopazWrenPreset name=\"Doc\"><Param id=\"cutoff\" value=\"5000\"/></TopazWrenPreset>\n";
    }

    // A valid document padded with a comment to exactly the given number of bytes.
    juce::MemoryBlock makeDocumentOfSize (size_t size)
    {
        const juce::String head = makeValidDocument() + "<!--";
        const juce::String tail = "-->";
        juce::MemoryBlock data;
        data.append (head.toRawUTF8(), head.getNumBytesAsUTF8());
        // Head and tail together take 126 bytes, so a size of 524288 leaves 524162 spaces. The
        // size must be at least that overhead, because the subtraction is unsigned.
        const auto padding = size - head.getNumBytesAsUTF8() - tail.getNumBytesAsUTF8();
        const juce::String spaces = juce::String::repeatedString (" ", (int) padding);
        data.append (spaces.toRawUTF8(), padding);
        data.append (tail.toRawUTF8(), tail.getNumBytesAsUTF8());
        return data;
    }

    // Puts the given bytes in front of the text's UTF-8 form and adds no terminating zero.
    juce::MemoryBlock bytesOf (std::initializer_list<int> bytes, const juce::String& after = {})
    {
        juce::MemoryBlock data;

        for (auto b : bytes)
        {
            const auto byte = (juce::uint8) b;
            data.append (&byte, 1);
        }

        data.append (after.toRawUTF8(), after.getNumBytesAsUTF8());
        return data;
    }

    // Writes each character low byte first, without a byte order mark, so '<' becomes 3c 00. One
    // pair per character is enough only up to 0xffff, which the ASCII test document never exceeds.
    juce::MemoryBlock utf16Of (const juce::String& text)
    {
        juce::MemoryBlock data;

        for (auto c : text)
        {
            const juce::uint8 pair[] = { (juce::uint8) (c & 0xff), (juce::uint8) (c >> 8) };
            data.append (pair, 2);
        }

        return data;
    }
}

TEST_F (PresetFilesTest, WrittenDocumentHasItsExactShape)
{
    // Normalised 0.75 on -1200 to 1200 is -1200 + 0.75 * 2400 = 600, and 0.5 is 0, which replaces
    // vco2_pitch's default of 7. Both turn up in the number texts below.
    parameter ("vco1_pitch").setValueNotifyingHost (0.75f);
    parameter ("vco2_pitch").setValueNotifyingHost (0.5f);
    setPlain ("amp_s", 0.8f);
    PresetInfo info;
    info.name = "Rose Keys";
    info.category = "Keys";
    info.author = "Ann Vale";
    store().setCurrentPreset (info);

    const auto file = outsideFile ("Rose Keys.twpreset");
    file.getParentDirectory().createDirectory();
    ASSERT_EQ (store().exportCurrentSound (file), "");
    const auto text = readAllText (file);

    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<TopazWrenPreset "));
    // With the CR LF pairs removed, a CR or LF that is left must have stood alone.
    EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n")) << "every new line is CR LF";

    const auto root = juce::parseXML (text);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "TopazWrenPreset");

    const juce::StringArray expectedNames { "format", "name", "category", "author", "product",
                                            "version", "studio", "owner", "created" };
    // One entry shorter than the names: the time of creation differs from run to run, so only its
    // form is checked, by the pattern below.
    const juce::StringArray expectedValues { "1", "Rose Keys", "Keys", "Ann Vale", "Topaz Wren",
                                             "1.1.2", "Corvid Lane", "Rowan Ashby" };
    ASSERT_EQ (root->getNumAttributes(), expectedNames.size());

    for (int i = 0; i < expectedNames.size(); ++i)
    {
        EXPECT_EQ (root->getAttributeName (i), expectedNames[i]);

        if (i < expectedValues.size())
        {
            EXPECT_EQ (root->getAttributeValue (i), expectedValues[i]);
        }
    }

    // regex_match needs the whole text to fit: milliseconds are required, and the zone is either Z
    // or an offset with a colon.
    const std::regex iso8601 (R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}(Z|[+-]\d{2}:\d{2}))");
    EXPECT_TRUE (std::regex_match (root->getStringAttribute ("created").toStdString(), iso8601))
        << root->getStringAttribute ("created");

    ASSERT_EQ (root->getNumChildElements(), ParameterIds::count);

    for (int i = 0; i < ParameterIds::count; ++i)
    {
        const auto* param = root->getChildElement (i);
        EXPECT_EQ (param->getTagName(), "Param");
        ASSERT_EQ (param->getNumAttributes(), 2);
        EXPECT_EQ (param->getAttributeName (0), "id");
        EXPECT_EQ (param->getAttributeName (1), "value");
        EXPECT_EQ (param->getStringAttribute ("id"), ParameterIds::inLayoutOrder[(size_t) i]);
    }

    // JUCE's number form: whole numbers get one decimal place, floats show their double expansion.
    const std::pair<const char*, const char*> numberTexts[] {
        { "vco1_pitch", "600.0" },
        { "vco2_pitch", "0.0" },
        { "resonance", "0.25" },
        { "vco1_oct", "1.0" },
        { "bend_range", "2.0" },
        { "amp_s", "0.800000011920929" },
        { "sync", "0.0" },
    };

    // 0.25 is exact in binary and stays short, while 0.8f is really 0.800000011920929. Choices and
    // switches are written as numbers too, the index 1 as 1.0.
    for (const auto& [id, expected] : numberTexts)
    {
        const auto* param = root->getChildByAttribute ("id", id);
        ASSERT_NE (param, nullptr) << id;
        EXPECT_EQ (param->getStringAttribute ("value"), expected) << id;
    }
}

TEST_F (PresetFilesTest, ReaderAcceptsOnlyWhatPassesEveryTest)
{
    const auto valid = makeValidDocument();

    // The valid document with two of its name's bytes replaced.
    const auto withBytes = [&valid] (juce::uint8 first, juce::uint8 second)
    {
        auto data = bytesOf ({}, valid);
        auto* bytes = static_cast<juce::uint8*> (data.getData());
        // The character index serves as a byte offset only because the document is pure ASCII.
        const auto at = (size_t) valid.indexOf ("Doc");
        bytes[at] = first;
        bytes[at + 1] = second;
        return data;
    };

    // The size limit of 524288 bytes (512 KiB) is inclusive. In the two cases with 0xc3, that byte
    // opens a two-byte character: 0xa9 completes it, while 0x28 is no continuation byte.
    const struct
    {
        const char* what;
        juce::MemoryBlock data;
        bool accepted;
    } cases[] {
        { "exactly 524288 bytes", makeDocumentOfSize (524288), true },
        { "524289 bytes", makeDocumentOfSize (524289), false },
        { "empty file", {}, false },
        { "byte order mark alone", bytesOf ({ 0xef, 0xbb, 0xbf }), false },
        { "byte order mark and a document", bytesOf ({ 0xef, 0xbb, 0xbf }, valid), true },
        { "UTF-16", utf16Of (valid), false },
        { "a zero byte", withBytes ('D', 0), false },
        { "invalid UTF-8", withBytes (0xc3, 0x28), false },
        { "a valid two-byte character", withBytes (0xc3, 0xa9), true },
        { "XML syntax error", bytesOf ({}, "<TopazWrenPreset><Param></TopazWrenPreset>"), false },
        { "plain document", bytesOf ({}, valid), true },
    };

    for (const auto& c : cases)
    {
        const auto file = writeBytes (outsideFile ("reader.twpreset"), c.data.getData(), c.data.getSize());
        EXPECT_EQ (readPresetXmlFile (file) != nullptr, c.accepted) << c.what;
    }

    // A path without a readable file behind it gives null as well, just like refused content.
    EXPECT_EQ (readPresetXmlFile (juce::File()), nullptr);
    EXPECT_EQ (readPresetXmlFile (outsideFile ("missing.twpreset")), nullptr);
    EXPECT_EQ (readPresetXmlFile (folders.base), nullptr) << "a folder";
}

TEST_F (PresetFilesTest, PresetDocumentFieldsAndCategoryRule)
{
    const auto longAuthor = juce::String::repeatedString ("a", 70);
    const auto params = paramText ("cutoff", "5000");

    // A category counts only in its exact spelling: "pads" in lower case, an unknown one, an empty
    // one or none at all becomes User. The name is cleaned on reading, and a missing name is no
    // error.
    const struct
    {
        juce::String attributes;
        const char* name;
        const char* category;
    } cases[] {
        { "name=\"My/Pad?..\" category=\"Pads\"", "MyPad", "Pads" },
        { "name=\"Keys One\" category=\"Init\"", "Keys One", "Init" },
        { "category=\"User\"", "", "User" },
        { "category=\"\"", "", "User" },
        { "category=\"pads\"", "", "User" },
        { "category=\"Strings\"", "", "User" },
        { "", "", "User" },
    };

    for (const auto& c : cases)
    {
        ParsedPreset parsed;
        const auto root = juce::parseXML (presetText (c.attributes + " author=\"" + longAuthor + "\"", params));
        ASSERT_EQ (parsePresetXml (*root, tree(), parsed), "") << c.attributes;
        EXPECT_EQ (parsed.name, c.name) << c.attributes;
        EXPECT_EQ (parsed.category, c.category) << c.attributes;
        EXPECT_EQ (parsed.author, longAuthor.substring (0, 64));
    }
}

TEST_F (PresetFilesTest, ParamValuesAreTrimmedClampedOrSkipped)
{
    // Numbers out of range are clamped to 20 to 20000, but text that gives no finite number drops
    // the parameter. 1e999 exceeds even a double and is dropped.
    const struct
    {
        const char* text;
        bool read;
        float cutoff;
    } cases[] {
        { "5000", true, 5000.0f },
        { "  1234.5\t", true, 1234.5f },
        { "99999", true, 20000.0f },
        { "-5", true, 20.0f },
        { "1e3", true, 1000.0f },
        { "", false, 0.0f },
        { "abc", false, 0.0f },
        { "inf", false, 0.0f },
        { "1e999", false, 0.0f },
    };

    for (const auto& c : cases)
    {
        ParsedPreset parsed;
        // resonance keeps one readable value in each document. Without it the cases that skip
        // cutoff would have no values left, and parsePresetXml would return an error.
        const auto root = juce::parseXML (presetText ("", paramText ("cutoff", c.text) + paramText ("resonance", "0.5")));
        ASSERT_EQ (parsePresetXml (*root, tree(), parsed), "") << c.text;
        ASSERT_EQ (parsed.values.size(), c.read ? 2u : 1u) << c.text;

        if (c.read)
        {
            EXPECT_EQ (parsed.values[0].parameter, &parameter ("cutoff"));
            // Parsed values are normalised, so they are converted back before the comparison.
            EXPECT_NEAR (parameter ("cutoff").convertFrom0to1 (parsed.values[0].value), c.cutoff, c.cutoff * 1.0e-5f) << c.text;
        }
    }
}

TEST_F (PresetFilesTest, ParamLimitCountsUnknownIdsAndIgnoresOtherTags)
{
    juce::String params;

    // 511 unknown ids and cutoff make 512 counted elements, and resonance comes one too late. Were
    // the lower-case param counted as well, cutoff would be the 513th and no value would be left.
    for (int i = 0; i < 511; ++i)
        params << paramText ("no_such_id", "1");

    params << "  <param id=\"drift\" value=\"0.9\"/>\n"   // other letter case: not a Param
           << paramText ("cutoff", "5000")                  // the 512th Param
           << paramText ("resonance", "0.9");               // the 513th: ignored

    ParsedPreset parsed;
    const auto root = juce::parseXML (presetText ("", params));
    ASSERT_EQ (parsePresetXml (*root, tree(), parsed), "");
    ASSERT_EQ (parsed.values.size(), 1u);
    EXPECT_EQ (parsed.values[0].parameter, &parameter ("cutoff"));
}

TEST_F (PresetFilesTest, StateDocumentIsReadWithoutLimitAsUser)
{
    // Under the TopazWren root other rules hold: values sit in PARAM elements, a Param is passed
    // over, and the 601st PARAM is still read, beyond the limit of 512 for preset documents.
    juce::String params;

    for (int i = 0; i < 600; ++i)
        params << "<PARAM id=\"no_such_id\" value=\"1\"/>";

    params << "<PARAM id=\"cutoff\" value=\"99999\"/><Param id=\"drift\" value=\"0.9\"/>";

    ParsedPreset parsed;
    const auto root = juce::parseXML ("<TopazWren name=\"Ignored\" author=\"Ignored\">" + params + "</TopazWren>");
    ASSERT_EQ (parsePresetXml (*root, tree(), parsed), "");
    EXPECT_EQ (parsed.name, "");
    EXPECT_EQ (parsed.author, "");
    EXPECT_EQ (parsed.category, "User");
    ASSERT_EQ (parsed.values.size(), 1u);
    // 99999 is clamped to cutoff's upper end of 20000, which is 1 in normalised form.
    EXPECT_FLOAT_EQ (parsed.values[0].value, 1.0f);
}

TEST_F (PresetFilesTest, DocumentsThatAreNotAcceptedSayWhy)
{
    // Tag names are matched with their letter case, so the first document is refused by its root.
    // A known root without a single usable value gives another message, worded differently for the
    // two kinds of document.
    const struct
    {
        const char* document;
        const char* error;
    } cases[] {
        { "<topazwrenpreset><Param id=\"cutoff\" value=\"1\"/></topazwrenpreset>", "This is not a Topaz Wren preset." },
        { "<Preset><Param id=\"cutoff\" value=\"1\"/></Preset>", "This is not a Topaz Wren preset." },
        { "<TopazWrenPreset name=\"x\"><Param id=\"nope\" value=\"1\"/><Param id=\"cutoff\"/></TopazWrenPreset>",
          "This preset file contains no Topaz Wren settings." },
        { "<TopazWrenPreset/>", "This preset file contains no Topaz Wren settings." },
        { "<TopazWren><PARAM id=\"cutoff\"/><PARAM id=\"resonance\" value=\"nan\"/><PARAM id=\"drift\" value=\"inf\"/></TopazWren>",
          "This file contains no Topaz Wren settings." },
    };

    for (const auto& c : cases)
    {
        ParsedPreset parsed;
        const auto root = juce::parseXML (juce::String (c.document));
        // Makes sure that the refusal comes from parsePresetXml and not from broken XML.
        ASSERT_NE (root, nullptr) << c.document;
        EXPECT_EQ (parsePresetXml (*root, tree(), parsed), c.error) << c.document;
    }
}

TEST (PresetNames, SanitiseTable)
{
    const auto seventy = juce::String ("Long Name With Many Words And ") + juce::String::repeatedString ("x", 40);
    // 65 characters: the cut at 64 leaves a space at the end, so trimming has to follow the cut,
    // and 63 letters remain.
    const auto spaceAt64 = juce::String::repeatedString ("a", 63) + " b";
    // 70 characters but 140 bytes, to show that the limit counts characters. CharPointer_UTF8 is
    // needed because JUCE's String takes a plain char pointer as ASCII.
    const auto accents = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 70);

    // Tab, CR and LF each become one space, so CR LF leaves two. Dots and spaces at the end go
    // before the name is compared with reserved ones, which is why "Con." becomes "Con preset".
    // That comparison ignores letter case and needs the whole name, so CONSOLE is kept.
    const std::pair<juce::String, juce::String> cases[] {
        { "My/Pad?..", "MyPad" },
        { "Pad/1", "Pad1" },
        { "a\\b:c*d?e\"f<g>h|i", "abcdefghi" },
        { "  Soft\tPad\r\nTwo  ", "Soft Pad  Two" },
        { "Lead . .", "Lead" },
        { "...", "" },
        { "   ", "" },
        { "con", "con preset" },
        { "LPT3", "LPT3 preset" },
        { "Con.", "Con preset" },
        { "COM5", "COM5" },
        { "CONSOLE", "CONSOLE" },
        { seventy, seventy.substring (0, 64).trim() },
        { spaceAt64, juce::String::repeatedString ("a", 63) },
        { accents, accents.substring (0, 64) },
        { "~Pad", "~Pad" },
    };

    for (const auto& [name, expected] : cases)
        EXPECT_EQ (sanitisePresetName (name), expected) << name;

    EXPECT_EQ (sanitisePresetName (accents).length(), 64);
}

TEST_F (PresetFilesTest, WrittenFileReadsBackToTheSameSound)
{
    const std::pair<const char*, float> sound[] {
        { "cutoff", 1234.5f }, { "amp_a", 0.25f }, { "vco1_wave", 2.0f }, { "sync", 1.0f },
        { "bend_range", 7.0f }, { "vco2_pitch", -333.3f }, { "master", 0.123f },
    };

    for (const auto& [id, value] : sound)
        setPlain (id, value);

    const auto longAuthor = juce::String::repeatedString ("b", 80);
    const auto xml = store().createPresetXml ("Glass: Bells", "Bells", longAuthor);
    const auto file = outsideFile ("round.twpreset");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (xml->writeTo (file, getPresetTextFormat()));

    // Captured before the reset below. With the parameters back at their defaults, the changed
    // values can only come from the file.
    const auto written = store().captureValues();

    for (auto* p : store().parameters)
        p->setValueNotifyingHost (p->getDefaultValue());

    const auto root = readPresetXmlFile (file);
    ASSERT_NE (root, nullptr);
    ParsedPreset parsed;
    ASSERT_EQ (parsePresetXml (*root, tree(), parsed), "");
    EXPECT_EQ (parsed.name, "Glass Bells");
    EXPECT_EQ (parsed.category, "Bells");
    EXPECT_EQ (parsed.author, longAuthor.substring (0, 64));
    ASSERT_EQ (parsed.values.size(), written.size());

    // Index i stands for the same parameter on both sides because the file keeps the store's order
    // and leaves none out. The values are normalised, so one tolerance suits all ranges.
    for (size_t i = 0; i < written.size(); ++i)
    {
        EXPECT_EQ (parsed.values[i].parameter, store().parameters[(int) i]);
        EXPECT_NEAR (parsed.values[i].value, written[i], 1.0e-6f) << store().parameters[(int) i]->paramID;
    }
}
