/*
 * Feeds damaged, random and hand-built state blocks to one processor and checks how it copes. Each
 * test makes its blocks from the fixture's saved sources or from generated XML and hands them to
 * feed, which loads them into the target. There readableState predicts, apart from the plug-in's
 * own code, whether the block must be read. A refused block has to leave the state as it was, and
 * an accepted one has to give values in range and survive a save and reload. The target is kept
 * between feeds within a test, so each block lands on whatever the earlier ones left.
 */
#include "RobustnessSupport.h"

#include <cstring>
#include <map>

using namespace Robustness;

namespace
{
    const char* const stateTag = "TopazWren";

    juce::String repeated (const char* text, int times)
    {
        return juce::String::repeatedString (text, times);
    }

    // Number texts a damaged or hand-edited state may hold.
    const juce::StringArray& nastyNumbers()
    {
        // The integers sit on both sides of the 32-bit limits: 2147483647 is the largest signed
        // int and 2147483648 one too many. Among the exponents, 1e39 is finite as a double but
        // overflows a float, while 1e999 overflows both.
        static const juce::StringArray texts {
            "0", "1", "3", "5", "55", "56", "99", "-1", "-2", "-4", "0.5", "3.7", "-0",
            "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967296",
            "99999999999999999999", "-99999999999999999999", "1e38", "1e39", "-1e39", "3.5e38",
            "1e308", "-1e308", "1e999", "-1e999", "1e-320", "nan", "NaN", "-nan", "inf", "-inf",
            "Infinity", "-Infinity", "", " ", "abc", "0x10", " 5 ", "5abc", "--5", "1.2.3", "+7",
        };
        return texts;
    }

    const juce::StringArray& nastyTexts()
    {
        // The 70 character text is longer than the limits expectSaneRecord sets for name, category
        // and author, and the relative paths are there for its check that a file path is absolute
        // or empty.
        static const juce::StringArray texts {
            "", "Pad", repeated ("x", 70), repeated ("y", 20000), juce::CharPointer_UTF8 ("\xc3\x9cml\xc3\xa4ut \xe2\x98\x83"),
            "tab\there", "line\r\nbreak", "/tmp/some.twpreset", "relative/path.twpreset", "C:\\presets\\a.twpreset",
            "\\\\server\\share", "/", "//", "/a/../b", "~/x", "<tag>", "&amp;", "\"quoted\"",
        };
        return texts;
    }

    juce::String pick (const juce::StringArray& from, juce::Random& random)
    {
        return from[random.nextInt (from.size())];
    }

    // A plug-in state document in every shape a broken file or a hostile host could send:
    // wrong roots, odd root attributes, missing, duplicated, unknown and malformed PARAMs.
    std::unique_ptr<juce::XmlElement> randomStateXml (juce::Random& random)
    {
        const char* const otherRoots[] = { "topazwren", "TopazWrenPreset", "VST3PluginState", "PARAM", "TopazWren2" };
        // About one document in eight gets a wrong root, which readableState expects to be
        // refused; one of them differs from the right tag only in case.
        auto root = std::make_unique<juce::XmlElement> (random.nextInt (8) == 0 ? otherRoots[random.nextInt (5)] : stateTag);

        const char* const attributes[] = { "program", "presetName", "presetCategory", "presetAuthor",
                                           "presetFile", "presetFactory", "presetModified", "pluginVersion" };

        for (auto* name : attributes)
            if (random.nextBool())
                root->setAttribute (name, random.nextBool() ? pick (nastyNumbers(), random) : pick (nastyTexts(), random));

        for (auto* id : ParameterIds::inLayoutOrder)
        {
            // About 10% of the parameters are missing, 9% appear two to four times and 81% once.
            // The copies draw their values separately, so duplicates usually disagree.
            const auto copies = random.nextInt (10) == 0 ? 0 : random.nextInt (10) == 0 ? 2 + random.nextInt (3) : 1;

            for (int c = 0; c < copies; ++c)
            {
                auto* param = root->createNewChildElement ("PARAM");

                if (random.nextInt (30) != 0)
                    param->setAttribute ("id", id);

                // Of the twenty kinds, 0 leaves the value out, 1 to 7 take a nasty number and 8 to
                // 19 a random one between -20000 and 20000.
                const auto kind = random.nextInt (20);

                if (kind == 0)
                    continue;   // no value at all

                param->setAttribute ("value", kind < 8 ? pick (nastyNumbers(), random)
                                              : juce::String (random.nextDouble() * 40000.0 - 20000.0));

                // A PARAM nested in another is not a direct child of the root, so
                // parametersLeftAlone does not count it.
                if (random.nextInt (40) == 0)
                    param->createNewChildElement ("PARAM")->setAttribute ("id", id);
            }
        }

        for (int extra = random.nextInt (4); --extra >= 0;)
        {
            auto* child = root->createNewChildElement (random.nextBool() ? "PARAM" : "Param");
            // The trailing space makes this id a near miss for the real "cutoff".
            child->setAttribute ("id", random.nextBool() ? pick (nastyTexts(), random) : juce::String ("cutoff "));
            child->setAttribute ("value", pick (nastyNumbers(), random));
        }

        if (random.nextInt (100) == 0)
            for (int i = 0; i < 3000; ++i)
                root->createNewChildElement ("PARAM")->setAttribute ("id", "unknown" + juce::String (i));

        if (random.nextInt (10) == 0 && root->getNumChildElements() > 1)
            for (int moves = 0; moves < 20; ++moves)
            {
                auto* child = root->getChildElement (random.nextInt (root->getNumChildElements()));
                // Passing false detaches the child without deleting it, and the insert gives it
                // back to the root. The + 1 lets the child land at the very end. Shuffling changes
                // which duplicate comes first or last.
                root->removeChildElement (child, false);
                root->insertChildElement (child, random.nextInt (root->getNumChildElements() + 1));
            }

        return root;
    }

    bool isNonFiniteNumber (const juce::String& text)
    {
        // Text such as "abc" reads as 0 and so counts as finite; "nan" and "1e999" do not.
        return ! std::isfinite (text.getDoubleValue());
    }

    // Parameters whose every PARAM in the document carries a value that is not a finite
    // number: the load drops them all, so these parameters keep their present values.
    std::vector<size_t> parametersLeftAlone (const juce::XmlElement& root)
    {
        std::map<juce::String, int> finite, dropped;

        for (auto* child : root.getChildWithTagNameIterator ("PARAM"))
        {
            const auto id = child->getStringAttribute ("id");
            // A PARAM with no value attribute goes into the finite count, since only a value that
            // is present can be dropped for being non-finite.
            const auto isDropped = child->hasAttribute ("value") && isNonFiniteNumber (child->getStringAttribute ("value"));
            ++(isDropped ? dropped : finite)[id];
        }

        std::vector<size_t> alone;

        for (size_t i = 0; i < ParameterIds::inLayoutOrder.size(); ++i)
        {
            const juce::String id (ParameterIds::inLayoutOrder[i]);

            // Both counts matter. With "nan" and "5" for one id, dropped is 1 and finite is 1, so
            // the parameter may change and is not listed. An id with no PARAM at all has 0 in both
            // and is not listed either.
            if (dropped[id] > 0 && finite[id] == 0)
                alone.push_back (i);
        }

        return alone;
    }

    // The element a block holds when it is one the plug-in must read: JUCE's XML block form,
    // text that is valid UTF-8 up to its first zero byte (broken UTF-8 can hang JUCE's parser
    // or read differently from what it saves again), and the state's own root tag.
    std::unique_ptr<juce::XmlElement> readableState (const void* data, int size)
    {
        // The size test comes before the reads, which need eight header bytes in place; it also
        // catches a negative size.
        if (data == nullptr || size <= 8 || juce::ByteOrder::littleEndianInt (data) != 0x21324356)
            return {};

        // The field is read as a signed int, so 0x80000000 and above turn negative and are refused
        // just below.
        const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

        if (length <= 0)
            return {};

        const auto* text = static_cast<const char*> (data) + 8;
        // Bounded by the smaller of the bytes present and the claimed length, so a length field
        // that is too large cannot lead the scan past the end of the block.
        const auto textBytes = (int) strnlen (text, (size_t) juce::jmin (size - 8, length));

        if (! juce::CharPointer_UTF8::isValidString (text, textBytes))
            return {};

        auto xml = juce::AudioProcessor::getXmlFromBinary (data, size);
        return xml != nullptr && xml->hasTagName (stateTag) ? std::move (xml) : nullptr;
    }

    juce::MemoryBlock toBlock (const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        return block;
    }

    // Fixture that owns the processor under attack by bad blocks, the good blocks the tests start
    // from, and the counts of feeds and refusals. A fresh one is built for each test, so the
    // counts cover a single test.
    class StateMutation : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Moves the target away from its defaults, so that a refused block which reset the
            // parameters would show up as a change.
            juce::Random random (101);
            randomiseParameters (target, random);

            // Starting points: the defaults, two random sounds, and a factory program.
            TopazWrenProcessor source;
            sources.push_back (stateOf (source));

            for (int seed : { 102, 103 })
            {
                juce::Random r (seed);
                randomiseParameters (source, r);
                sources.push_back (stateOf (source));
            }

            // The jmin keeps the index in range when there are fewer than six factory programs.
            source.loadFactoryProgram (juce::jmin (5, source.getNumPrograms() - 1));
            sources.push_back (stateOf (source));
        }

        // Feeds one block and checks what the plug-in made of it.
        void feed (const void* data, int size, const std::string& what)
        {
            SCOPED_TRACE (what);
            ++attempts;

            // Taken before the load, since a refusal is judged by comparing against exactly this
            // state, these values and this load time.
            const auto before = stateOf (target);
            const auto valuesBefore = plainValues (target);
            const auto loadTimeBefore = target.lastStateLoadTime.load();

            returnsWithin (10000, what, [&] { target.setStateInformation (data, size); });

            const auto faults = parameterFaults (target);
            // An ASSERT returns only from feed, not from the test that called it, which is why the
            // callers look at HasFatalFailure. This check stands ahead of the split, so it covers
            // refused blocks too.
            ASSERT_TRUE (faults.empty()) << faults;

            const auto xml = readableState (data, size);

            if (xml == nullptr)
            {
                ++rejected;
                ASSERT_TRUE (stateOf (target) == before) << "a rejected block changed the state";
                ASSERT_EQ (target.lastStateLoadTime.load(), loadTimeBefore) << "a rejected block counted as a load";
                return;
            }

            const auto values = plainValues (target);

            // Compared exactly, because a dropped value must leave the old one untouched rather
            // than write it again through a conversion.
            for (auto index : parametersLeftAlone (*xml))
                ASSERT_EQ (values[index], valuesBefore[index])
                    << ParameterIds::inLayoutOrder[index] << " took a value that is not a number";

            expectSaneRecord();

            // Whatever was accepted now saves as a state that loads back to the same sound.
            // (Not byte for byte: JUCE turns a plain value into a normalised one and back on
            // load, which can move its last digit.)
            const auto saved = stateOf (target);
            // Read after the first load, so the comparison below is between an accepted state and
            // its own reload, not with what the target held before the feed.
            const auto infoBefore = target.presets.getCurrentPreset();
            const auto programBefore = target.currentProgram.load();
            setState (target, saved);

            const auto reloaded = plainValues (target);

            // The tolerance grows with the value: 8000 may move by 0.08, while anything up to 1
            // may move by 0.00001.
            for (size_t i = 0; i < values.size(); ++i)
                ASSERT_NEAR (reloaded[i], values[i], 1e-5f * juce::jmax (1.0f, std::abs (values[i])))
                    << ParameterIds::inLayoutOrder[i] << " changed on reloading an accepted state";

            const auto info = target.presets.getCurrentPreset();
            ASSERT_EQ (info.name, infoBefore.name);
            ASSERT_EQ (info.category, infoBefore.category);
            ASSERT_EQ (info.author, infoBefore.author);
            ASSERT_EQ (info.file, infoBefore.file);
            ASSERT_EQ (info.factoryIndex, infoBefore.factoryIndex);
            ASSERT_EQ (info.forcedModified, infoBefore.forcedModified);
            ASSERT_EQ (target.currentProgram.load(), programBefore);
        }

        void feed (const juce::MemoryBlock& block, const std::string& what)
        {
            feed (block.getData(), (int) block.getSize(), what);
        }

        // Checks the preset record and program number after an accepted load. These are EXPECTs,
        // so one failure does not hide the others or stop the calling loop. A factoryIndex of -1
        // is allowed, but currentProgram must name a real program.
        void expectSaneRecord()
        {
            const auto info = target.presets.getCurrentPreset();
            const auto numPrograms = target.getNumPrograms();

            EXPECT_LE (info.name.length(), 64);
            EXPECT_FALSE (info.name.isEmpty());
            EXPECT_LE (info.category.length(), 32);
            EXPECT_LE (info.author.length(), 64);
            EXPECT_TRUE (info.file.isEmpty() || juce::File::isAbsolutePath (info.file)) << info.file;
            EXPECT_GE (info.factoryIndex, -1);
            EXPECT_LT (info.factoryIndex, numPrograms);
            EXPECT_GE (target.currentProgram.load(), 0);
            EXPECT_LT (target.currentProgram.load(), numPrograms);
        }

        TopazWrenProcessor target;
        // Index 0 holds the defaults, 1 and 2 the random sounds and 3 the factory program. Some
        // tests pick by index, so keep the order.
        std::vector<juce::MemoryBlock> sources;
        // Both are kept by feed; Truncations and RandomDocuments use their ratio to make sure the
        // blocks really went down the intended path.
        int attempts = 0;
        int rejected = 0;
    };
}

// Cuts each source short at many lengths. Near both ends, where the header and the closing tag
// lie, it tries every length; in between it steps by 13 to save time. The full length is never
// fed.
TEST_F (StateMutation, Truncations)
{
    for (size_t s = 0; s < sources.size(); ++s)
    {
        const auto& block = sources[s];
        const auto size = (int) block.getSize();

        for (int length = 0; length < size; length += (length < 64 || length > size - 64) ? 1 : 13)
        {
            feed (block.getData(), length, "source " + std::to_string (s) + " cut at " + std::to_string (length));

            if (HasFatalFailure())
                return;
        }
    }

    // Most cuts leave the XML unfinished, so more than half must be refused.
    EXPECT_GT (rejected, attempts / 2);
}

TEST_F (StateMutation, BitFlips)
{
    juce::Random random (111);

    for (int i = 0; i < 2000 && ! HasFatalFailure(); ++i)
    {
        // A copy, so the flips do not build up in the shared source.
        auto block = sources[(size_t) random.nextInt ((int) sources.size())];
        auto* bytes = static_cast<juce::uint8*> (block.getData());

        for (int flips = 1 + random.nextInt (4); --flips >= 0;)
        {
            // The header and the bytes around it get more than their share.
            const auto position = random.nextInt (4) == 0 ? random.nextInt (12) : random.nextInt ((int) block.getSize());
            // XOR with a single set bit flips just that bit, so two flips that hit the same bit
            // cancel out.
            bytes[position] ^= (juce::uint8) (1 << random.nextInt (8));
        }

        feed (block, "flip round " + std::to_string (i));
    }
}

TEST_F (StateMutation, InsertedAndOverwrittenBytes)
{
    juce::Random random (121);
    // Markup characters, a zero that ends the text early, and bytes that break UTF-8: 0xff is
    // never valid, and 0xc3 and 0x80 are a lead and a continuation byte that need each other.
    const juce::uint8 significant[] = { '<', '>', '"', '=', '/', '&', ' ', 0, 0xff, 0xc3, 0x80, '9', '-', 'e' };

    for (int i = 0; i < 1500 && ! HasFatalFailure(); ++i)
    {
        const auto& source = sources[(size_t) random.nextInt ((int) sources.size())];
        juce::MemoryBlock block (source);
        const auto count = 1 + random.nextInt (16);
        juce::MemoryBlock inserted ((size_t) count);

        for (int b = 0; b < count; ++b)
            inserted[(size_t) b] = (char) (random.nextBool() ? significant[random.nextInt ((int) std::size (significant))]
                                                             : random.nextInt (256));

        const auto position = (size_t) random.nextInt ((int) block.getSize());

        // Inserting makes the block longer but leaves the length field's value alone, so the end
        // of the text can fall outside the claimed length. Overwriting keeps the size and is
        // trimmed at the end: 16 bytes at position 995 of 1000 write only 5.
        if (random.nextBool())
            block.insert (inserted.getData(), inserted.getSize(), position);
        else
            block.copyFrom (inserted.getData(), (int) position, juce::jmin (inserted.getSize(), block.getSize() - position));

        feed (block, "insert round " + std::to_string (i));
    }
}

// The eight bytes in front of the text: a host or a file may get them wrong in any way.
TEST_F (StateMutation, DamagedHeaders)
{
    const auto& source = sources[1];
    // The size less the eight header bytes and the terminating zero.
    const auto textLength = (juce::uint32) (source.getSize() - 9);

    for (auto length : { 0u, 1u, 7u, textLength - 1, textLength, textLength + 1, textLength + 100,
                         0x7fffffffu, 0x80000000u, 0xffffffffu })
    {
        auto block = source;
        const auto le = juce::ByteOrder::swapIfBigEndian (length);
        // Overwrites the four bytes at offset 4, the length field, and leaves the magic number in
        // front of it intact.
        block.copyFrom (&le, 4, 4);
        feed (block, "length field " + std::to_string (length));
    }

    // Eight bytes are a header with no text; nine is the smallest size that gets past the first
    // test in readableState.
    for (int size : { 0, 1, 4, 8, 9 })
        feed (source.getData(), size, "first " + std::to_string (size) + " bytes");

    // Text with no terminating zero, and a block that is nothing but zeros.
    feed (source.getData(), (int) source.getSize() - 1, "no terminating zero");
    juce::MemoryBlock zeros (256, true);
    feed (zeros, "zeros");

    auto wrongMagic = source;
    // The magic number is stored low byte first, so this replaces its 0x56 with 0x58.
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    feed (wrongMagic, "wrong magic");

    // With no data or a negative size the load must return and change nothing, whatever size comes
    // with the null pointer.
    feed (nullptr, 0, "null, 0 bytes");
    feed (nullptr, 64, "null, 64 bytes");
    feed (source.getData(), -5, "negative size");
}

// An ampersand followed by broken UTF-8 inside an attribute value sends JUCE's XML parser
// into an endless loop, so the text must be checked before it is parsed; such a block is
// refused like any unreadable one.
TEST_F (StateMutation, BrokenUtf8AfterAnAmpersandDoesNotHang)
{
    // Both texts hold 0xbb and 0xb8, continuation bytes with no lead byte before them, once in a
    // root attribute and once in a parameter value.
    for (const char* text : { "<TopazWren presetName=\"&\xbb\xb8\"/>",
                              "<TopazWren><PARAM id=\"cutoff\" value=\"1&\xbb\xb8>>\"/></TopazWren>" })
    {
        // The + 1 takes in the terminating zero, which is written with the text below.
        const auto length = (juce::uint32) std::strlen (text) + 1;
        juce::MemoryOutputStream block;
        block.writeInt ((int) 0x21324356);
        block.writeInt ((int) length);
        block.write (text, length);
        feed (block.getData(), (int) block.getDataSize(), text);
    }
}

TEST_F (StateMutation, RandomDocuments)
{
    juce::Random random (131);

    for (int i = 0; i < 600 && ! HasFatalFailure(); ++i)
    {
        const auto xml = randomStateXml (random);
        feed (toBlock (*xml), "document " + std::to_string (i));
    }

    // Wrong roots alone account for about 75 of the 600 documents, well under this bound of 200.
    // More refusals would mean that the documents hardly exercise loading.
    EXPECT_LT (rejected, attempts / 3);
}

// Texts that are not finite numbers are dropped one PARAM at a time; the rest of the state
// still loads.
TEST_F (StateMutation, NonFiniteValuesAreDroppedOneByOne)
{
    for (const char* text : { "nan", "NaN", "inf", "-inf", "1e999", "-1e999" })
    {
        SCOPED_TRACE (text);
        // Parsed afresh for each text, so the document differs from the source only in its cutoff
        // value.
        auto xml = juce::AudioProcessor::getXmlFromBinary (sources[2].getData(), (int) sources[2].getSize());
        ASSERT_NE (xml, nullptr);

        for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
            if (child->getStringAttribute ("id") == "cutoff")
                child->setAttribute ("value", text);

        const auto cutoffBefore = target.rawParams[ParameterIds::cutoff]->load();
        feed (toBlock (*xml), text);

        // Cutoff was dropped and must match exactly. Resonance shows that the rest of the document
        // did load; it has been through text and a normalised value, so it gets a tolerance.
        EXPECT_EQ (target.rawParams[ParameterIds::cutoff]->load(), cutoffBefore);
        EXPECT_NEAR (target.rawParams[ParameterIds::resonance]->load(),
                     xml->getChildByAttribute ("id", "resonance")->getDoubleAttribute ("value"), 1e-5);
    }
}
