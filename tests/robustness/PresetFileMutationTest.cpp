/*
 * Feeds cut, altered and random preset documents to the preset reader and loader. SetUp prepares
 * four source documents; each test mutates or builds documents and passes them to feed(), which
 * writes the file, reads it, parses it through checkParsed and loads it into target. A document
 * may be refused or accepted, but a refusal must leave the sound as it was and an accepted one
 * must give values within limits. The counters kept by feed() let tests check that their mutations
 * reach both outcomes. The random generators have fixed seeds, so a failing round can be repeated.
 */
#include "RobustnessSupport.h"

#include "presets/FactoryPresets.h"
#include "presets/PresetFile.h"

#include <cstring>

using namespace Robustness;

namespace
{
    // The full set of messages checkParsed accepts from parsePresetXml. A new or reworded message
    // there has to be added here.
    const juce::StringArray& parseErrors()
    {
        static const juce::StringArray texts { "This is not a Topaz Wren preset.",
                                               "This preset file contains no Topaz Wren settings.",
                                               "This file contains no Topaz Wren settings." };
        return texts;
    }

    // Loading can also fail before parsing, so two messages about the file itself are accepted in
    // addition.
    bool isLoadError (const juce::String& error)
    {
        return parseErrors().contains (error) || error == "The preset file is damaged or unreadable."
            || error == "That file is too large to be a preset.";
    }

    juce::MemoryBlock documentBytes (const juce::XmlElement& xml)
    {
        juce::MemoryOutputStream out;
        xml.writeTo (out, getPresetTextFormat());
        return out.getMemoryBlock();
    }

    // Number texts at the edges of conversion: 1e39 is too large for a float, 1e999 for a double,
    // 1e-320 is a subnormal double, and 2147483648 is one more than a 32-bit int holds.
    const juce::StringArray& nastyValues()
    {
        static const juce::StringArray texts {
            "0", "1", "-1", "0.5", " 3500 ", "99999", "-5", "1e38", "1e39", "-1e39", "1e308", "1e999", "-1e999",
            "nan", "NaN", "inf", "-inf", "Infinity", "", " ", "abc", "0x10", "5abc", "1.2.3", "+7", "--5",
            "1e-320", "2147483648", "-2147483649", "99999999999999999999", "\t42\r\n",
        };
        return texts;
    }

    // Texts for names, categories and ids. Two exceed the 64 characters that checkParsed allows,
    // and others hold characters or device names that Windows forbids in file names.
    const juce::StringArray& nastyTexts()
    {
        static const juce::StringArray texts {
            "", "Pads", "pads", "User", "Init", "My/Pad?..", "con", "COM5", "...", juce::String::repeatedString ("n", 70),
            juce::String::repeatedString ("z", 60000), juce::CharPointer_UTF8 ("\xe2\x98\x83 Snow"), "tab\there", "a\r\nb",
            "<x>", "&amp;", "  spaced  ",
        };
        return texts;
    }

    juce::String pick (const juce::StringArray& from, juce::Random& random)
    {
        return from[random.nextInt (from.size())];
    }

    // Preset documents of every shape: wrong roots, odd attributes, Params with bad ids and
    // values, more Params than are read, and plug-in state documents.
    std::unique_ptr<juce::XmlElement> randomPresetXml (juce::Random& random)
    {
        // Repeats act as weights: the first tag fills three of the seven entries, so about 43% of
        // documents have the preset root.
        const char* const roots[] = { "TopazWrenPreset", "TopazWrenPreset", "TopazWrenPreset", "TopazWren",
                                      "topazwrenpreset", "Preset", "TopazWrenPreset2" };
        const juce::String rootTag = roots[random.nextInt ((int) std::size (roots))];
        const auto isState = rootTag == "TopazWren";
        auto root = std::make_unique<juce::XmlElement> (rootTag);

        for (auto* name : { "format", "name", "category", "author", "product", "version", "created" })
            if (random.nextInt (4) != 0)
                root->setAttribute (name, random.nextBool() ? pick (nastyTexts(), random) : pick (nastyValues(), random));

        // One document in twenty gets 600 to 699 entries, beyond the 512 values a parsed preset
        // may hold. The others get 0 to 59, so a document with no entries occurs too.
        const auto count = random.nextInt (20) == 0 ? 600 + random.nextInt (100) : random.nextInt (60);

        for (int i = 0; i < count; ++i)
        {
            // State documents use PARAM and presets use Param; one entry in ten gets the other
            // spelling.
            auto* param = root->createNewChildElement (isState ? (random.nextInt (10) == 0 ? "Param" : "PARAM")
                                                               : (random.nextInt (10) == 0 ? "PARAM" : "Param"));

            // One entry in twenty has no id, and one in ten of the rest gets an odd text. The
            // index runs from 0 to 45, so inLayoutOrder must have at least 46 ids.
            if (random.nextInt (20) != 0)
                param->setAttribute ("id", random.nextInt (10) == 0 ? pick (nastyTexts(), random)
                                                                    : juce::String (ParameterIds::inLayoutOrder[(size_t) random.nextInt (46)]));

            // A third of the values come from the odd list. The others are spread from -10000 to
            // 20000.
            if (random.nextInt (20) != 0)
                param->setAttribute ("value", random.nextInt (3) == 0 ? pick (nastyValues(), random)
                                                                      : juce::String (random.nextDouble() * 30000.0 - 10000.0));
        }

        return root;
    }

    // target lives through a whole test, so each document meets the sound left by the last one
    // that loaded.
    class PresetFileMutation : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("preset-mutation");
            ASSERT_TRUE (folder.createDirectory());
            file = folder.getChildFile ("Mutated.twpreset");

            // Starting points: written presets of random sounds, and a saved plug-in state.
            for (int seed : { 301, 302, 303 })
            {
                TopazWrenProcessor source;
                juce::Random random (seed);
                randomiseParameters (source, random);
                auto xml = source.presets.createPresetXml ("Source " + juce::String (seed), "Pads", "Tester");
                ASSERT_NE (xml, nullptr);
                sources.push_back (documentBytes (*xml));
            }

            // Taken while target still has its initial settings. This becomes sources[3]; entries
            // 0 to 2 are presets, and EncodingsAndSizes relies on entry 0 being one.
            const auto state = stateOf (target);
            auto stateXml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
            ASSERT_NE (stateXml, nullptr);
            sources.push_back (documentBytes (*stateXml));

            // Moves target away from its initial sound, so a refused file that reset the
            // parameters would be noticed.
            juce::Random random (309);
            randomiseParameters (target, random);
        }

        void TearDown() override
        {
            folder.deleteRecursively();
        }

        // Writes the bytes as a preset file, reads it as a preset and loads it as the user
        // would, and checks what came back.
        void feed (const void* data, size_t size, const std::string& what)
        {
            SCOPED_TRACE (what);
            ++attempts;
            // JUCE's replaceWithData deletes the file when given zero bytes, so an empty file has
            // to be created explicitly.
            if (size == 0)
                ASSERT_TRUE (file.deleteFile() && file.create().wasOk());
            else
                ASSERT_TRUE (file.replaceWithData (data, size));

            std::unique_ptr<juce::XmlElement> xml;
            // The time limit turns an endless loop in the parser into a failure that names the
            // input.
            returnsWithin (10000, "reading " + what, [&] { xml = readPresetXmlFile (file); });

            if (xml != nullptr)
                checkParsed (*xml);
            else
                ++unreadable;

            // Snapshots from just before the load, against which a refusal is compared.
            const auto valuesBefore = plainValues (target);
            const auto infoBefore = target.presets.getCurrentPreset();
            juce::String error;
            returnsWithin (10000, "loading " + what, [&] { error = target.presets.loadPresetFile (file); });

            // Checked whichever way the load ended, since a refused file could also have left a
            // parameter in a bad state.
            const auto faults = parameterFaults (target);
            ASSERT_TRUE (faults.empty()) << faults;

            if (error.isNotEmpty())
            {
                ASSERT_TRUE (isLoadError (error)) << error;
                ASSERT_TRUE (plainValues (target) == valuesBefore) << "a refused file changed the sound: " << error;
                ASSERT_EQ (target.presets.getCurrentPreset().name, infoBefore.name);
            }
            else
            {
                ++loaded;
                // The loader may be stricter than the reader but not more lenient: XML that is
                // read and then refused is fine, the reverse is not.
                ASSERT_TRUE (xml != nullptr) << "loaded a file that the reader refused";
                const auto info = target.presets.getCurrentPreset();
                ASSERT_FALSE (info.name.isEmpty());
                ASSERT_LE (info.name.length(), 64);
                ASSERT_LE (info.author.length(), 64);
            }

            // Reading never touches the file.
            juce::MemoryBlock after;
            file.loadFileAsData (after);
            // For an empty file the size alone decides. The memcmp is skipped because its pointers
            // may be null, which isn't allowed even for zero bytes.
            ASSERT_TRUE (after.getSize() == size && (size == 0 || std::memcmp (after.getData(), data, size) == 0))
                << "the file was changed by reading it";
        }

        void feed (const juce::MemoryBlock& block, const std::string& what)
        {
            feed (block.getData(), block.getSize(), what);
        }

        // Refusal with a known message is a valid result and ends the check. Otherwise the preset
        // must have 1 to 512 values and short names. A failed ASSERT returns to feed(), which
        // continues; the loops in the tests then stop through HasFatalFailure.
        void checkParsed (const juce::XmlElement& xml)
        {
            ParsedPreset parsed;
            const auto error = parsePresetXml (xml, target.apvts, parsed);

            if (error.isNotEmpty())
            {
                ASSERT_TRUE (parseErrors().contains (error)) << error;
                return;
            }

            ASSERT_FALSE (parsed.values.empty());
            ASSERT_LE (parsed.values.size(), 512u);
            ASSERT_LE (parsed.name.length(), 64);
            ASSERT_LE (parsed.author.length(), 64);
            // These characters would break a file name or a line of text, so parsing must have
            // removed them.
            ASSERT_FALSE (parsed.name.containsAnyOf ("\\/:*?\"<>|\t\r\n")) << parsed.name;
            // The false asks for a case-sensitive match: a category that differs from the list
            // just in case must have been corrected or replaced by "User".
            ASSERT_TRUE (parsed.category == "User" || getPresetCategories().contains (parsed.category, false))
                << parsed.category;

            const auto& params = target.getParameters();

            for (const auto& v : parsed.values)
            {
                ASSERT_TRUE (params.contains (v.parameter));
                // Values are normalised, so whatever number the document held, the result must lie
                // from 0 to 1.
                ASSERT_TRUE (std::isfinite (v.value) && v.value >= 0.0f && v.value <= 1.0f) << v.value;
            }
        }

        TopazWrenProcessor target;
        juce::File folder, file;
        std::vector<juce::MemoryBlock> sources;
        // Every feed() counts as an attempt. A document that is read but refused by the loader
        // adds to neither of the other two counters, so those needn't add up to attempts.
        int attempts = 0;
        int unreadable = 0;
        int loaded = 0;
    };
}

TEST_F (PresetFileMutation, Truncations)
{
    for (size_t s = 0; s < sources.size() && ! HasFatalFailure(); ++s)
    {
        const auto& block = sources[s];
        const auto size = block.getSize();

        // Cuts at every byte near both ends and at every 17th between. For 1000 bytes it steps
        // singly up to 64, then by 17 up to 948, then singly to 1000. Length 0 gives an empty file
        // and the full length an intact one.
        for (size_t length = 0; length <= size && ! HasFatalFailure(); length += (length < 64 || length + 64 > size) ? 1 : 17)
            feed (block.getData(), length, "source " + std::to_string (s) + " cut at " + std::to_string (length));
    }

    // A cut document usually lacks its closing root tag, so most lengths must be unreadable.
    EXPECT_GT (unreadable, attempts / 2);
}

TEST_F (PresetFileMutation, BitFlips)
{
    juce::Random random (311);

    for (int i = 0; i < 1000 && ! HasFatalFailure(); ++i)
    {
        // A copy, so the flips don't build up in sources from round to round.
        auto block = sources[(size_t) random.nextInt ((int) sources.size())];
        auto* bytes = static_cast<juce::uint8*> (block.getData());

        // The loop runs as often as flips says, one to four times. Two flips may hit the same bit
        // and cancel out.
        for (int flips = 1 + random.nextInt (4); --flips >= 0;)
            bytes[random.nextInt ((int) block.getSize())] ^= (juce::uint8) (1 << random.nextInt (8));

        feed (block, "flip round " + std::to_string (i));
    }

    // Flips inside numbers and names still load: both paths are covered.
    EXPECT_GT (loaded, attempts / 10);
    EXPECT_GT (unreadable, attempts / 10);
}

TEST_F (PresetFileMutation, InsertedBytes)
{
    juce::Random random (321);
    // About half of the inserted bytes are drawn from this list, the rest from all 256 values.
    const juce::uint8 significant[] = { '<', '>', '"', '=', '/', '&', ' ', 0, 0xff, 0xfe, 0xef, 0xbb, 0xbf, 0xc3, 0x80, '9', '-' };

    for (int i = 0; i < 800 && ! HasFatalFailure(); ++i)
    {
        juce::MemoryBlock block (sources[(size_t) random.nextInt ((int) sources.size())]);
        const auto count = 1 + random.nextInt (16);
        juce::MemoryBlock inserted ((size_t) count);

        for (int b = 0; b < count; ++b)
            inserted[(size_t) b] = (char) (random.nextBool() ? significant[random.nextInt ((int) std::size (significant))]
                                                             : random.nextInt (256));

        // The position is below the block's size, so the bytes land before an existing byte and
        // are not appended.
        block.insert (inserted.getData(), inserted.getSize(), (size_t) random.nextInt ((int) block.getSize()));
        feed (block, "insert round " + std::to_string (i));
    }
}

// The byte-level shapes the reader must refuse or accept: byte order marks, UTF-16, a zero
// byte, broken UTF-8 (also after an ampersand, which would hang JUCE's parser), and sizes
// around the limit.
TEST_F (PresetFileMutation, EncodingsAndSizes)
{
    const auto& source = sources[0];

    juce::MemoryOutputStream withMark;
    withMark.write ("\xef\xbb\xbf", 3);
    withMark.write (source.getData(), source.getSize());
    feed (withMark.getMemoryBlock(), "byte order mark and document");
    feed ("\xef\xbb\xbf", 3, "byte order mark alone");
    feed ("\xef\xbb", 2, "two bytes of a mark");
    feed ("<", 1, "one byte");

    juce::MemoryOutputStream utf16;
    utf16.write ("\xff\xfe", 2);
    // writeShort stores the low byte first, which matches the order of the mark written above.
    for (auto c : juce::String::createStringFromData (source.getData(), (int) source.getSize()))
        utf16.writeShort ((short) c);
    feed (utf16.getMemoryBlock(), "UTF-16");

    // The trace shows these texts as hex because their raw bytes aren't valid UTF-8.
    for (const char* text : { "<TopazWrenPreset name=\"&\xbb\xb8\"><Param id=\"cutoff\" value=\"1\"/></TopazWrenPreset>",
                              "<TopazWrenPreset name=\"\xc3\"><Param id=\"cutoff\" value=\"1\"/></TopazWrenPreset>",
                              "<TopazWrenPreset name=\"\xed\xa0\x80\"><Param id=\"cutoff\" value=\"1\"/></TopazWrenPreset>" })
        feed (text, std::strlen (text), juce::String::toHexString (text, (int) std::strlen (text)).toStdString());

    // Padded with spaces inside the document up to the limit, then one byte beyond.
    for (auto total : { (size_t) 524288, (size_t) 524289 })
    {
        juce::MemoryBlock padded (source);
        // The spaces go directly before the root tag, since XML allows no space ahead of its
        // declaration. The source must be smaller than total, or the size of the fill would wrap
        // around.
        const auto at = std::string (static_cast<const char*> (source.getData()), source.getSize()).find ("<TopazWrenPreset");
        ASSERT_NE (at, std::string::npos);
        juce::MemoryBlock fill (total - source.getSize());
        fill.fillWith (' ');
        padded.insert (fill.getData(), fill.getSize(), at);
        feed (padded, std::to_string (total) + " bytes");
    }
}

TEST_F (PresetFileMutation, RandomDocuments)
{
    juce::Random random (331);

    for (int i = 0; i < 600 && ! HasFatalFailure(); ++i)
        feed (documentBytes (*randomPresetXml (random)), "document " + std::to_string (i));

    // Four of the seven root choices are the preset or state tag, about 340 of 600 documents,
    // which leaves room above the 150 required here for those refused on other grounds.
    EXPECT_GT (loaded, attempts / 4);
}
