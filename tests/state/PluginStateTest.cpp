/*
 * Saves and restores the processor's state and checks what survives: the XML layout, the preset
 * record, the parameter values and the current program. makeState builds blocks by hand for input
 * that saveState would not write, and loadState feeds either kind back. The later tests pick
 * programs from host threads, from MIDI and from the editor. A pick made off the message thread
 * waits until deliverAsyncUpdate runs the pending update, so several tests look at the processor
 * both before and after that call. The test's own thread plays the message thread.
 */
#include "support/PresetRecordExpect.h"
#include "presets/FactoryPresets.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace
{
    juce::MemoryBlock saveState (TopazWrenProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    void loadState (TopazWrenProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    // A state block as a host would hand it over, built from root attributes and PARAM values.
    juce::MemoryBlock makeState (const std::map<juce::String, juce::String>& attributes,
                                 const std::map<juce::String, juce::String>& params = {},
                                 const juce::String& tag = "TopazWren")
    {
        juce::XmlElement root (tag);

        // The map hands out its entries sorted by name, not in the order the processor writes
        // them, so reading has to find attributes by name.
        for (const auto& [name, value] : attributes)
            root.setAttribute (name, value);

        for (const auto& [id, value] : params)
        {
            auto* child = root.createNewChildElement ("PARAM");
            child->setAttribute ("id", id);
            child->setAttribute ("value", value);
        }

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (root, block);
        return block;
    }

    // Takes the normalised value back through the parameter's range, giving the units setPlain
    // accepts. The id has to be one from the layout, since getParameter gives null for others.
    float plain (TopazWrenProcessor& processor, const char* id)
    {
        auto* p = processor.apvts.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    // The value goes to the 0 to 1 scale and back, which can round it, so tests read it back with
    // a tolerance, such as 0.1 around 4321.
    void setPlain (TopazWrenProcessor& processor, const char* id, float value)
    {
        auto* p = processor.apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // Delivers the processor's pending asynchronous update, as the message loop would.
    bool deliverAsyncUpdate (TopazWrenProcessor& processor)
    {
        // Read first, because handling the update clears the flag. The result tells the test
        // whether anything was waiting; with nothing pending, the call below does nothing.
        const auto pending = processor.isUpdatePending();
        processor.handleUpdateNowIfNeeded();
        return pending;
    }
}

TEST (PluginState, BlockIsJuceXmlWithTheRecordInOrder)
{
    TopazWrenProcessor processor;
    processor.loadFactoryProgram (3);
    const auto block = saveState (processor);

    // Four bytes of magic, four of length and one closing zero frame the text, so a larger block
    // has some text in it and the reads below stay inside it.
    ASSERT_GT (block.getSize(), 9u);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u) << "magic VC2!";
    const auto textLength = juce::ByteOrder::littleEndianInt (bytes + 4);
    // The length field counts the text alone: 100 bytes of text make a block of 109.
    EXPECT_EQ (block.getSize(), 8 + textLength + 1);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("TopazWren"));

    // XmlElement keeps attributes in the order they were set, so this is the order of writing. It
    // matters because other tests here compare whole saved blocks byte for byte.
    const juce::StringArray expectedOrder { "program", "presetName", "presetCategory", "presetAuthor",
                                            "presetFile", "presetFactory", "presetModified", "pluginVersion" };
    juce::StringArray order;

    for (int i = 0; i < xml->getNumAttributes(); ++i)
        order.add (xml->getAttributeName (i));

    EXPECT_EQ (order, expectedOrder);
    EXPECT_EQ (xml->getStringAttribute ("program"), "3");
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Facet Lead");
    EXPECT_EQ (xml->getStringAttribute ("presetCategory"), "Leads");
    EXPECT_EQ (xml->getStringAttribute ("presetAuthor"), "Corvid Lane");
    EXPECT_EQ (xml->getStringAttribute ("presetFactory"), "3");
    EXPECT_EQ (xml->getStringAttribute ("presetModified"), "0");
    // A literal, so it has to be changed together with the plug-in's version.
    EXPECT_EQ (xml->getStringAttribute ("pluginVersion"), "1.1.2");

    // One child for each parameter. Adding a parameter changes this number and the same one in the
    // test of unreadable values.
    EXPECT_EQ (xml->getNumChildElements(), 46);
    const auto* delay = xml->getChildByAttribute ("id", "delay_time");
    ASSERT_NE (delay, nullptr);
    EXPECT_NEAR (delay->getDoubleAttribute ("value"), 0.375, 1e-6);
}

TEST (PluginState, RoundTripInAFreshInstanceRestoresTheWholeSound)
{
    TopazWrenProcessor source;
    // The program loads before the edits, since loading it afterwards would overwrite them.
    source.loadFactoryProgram (9);
    setPlain (source, "cutoff", 1234.0f);
    setPlain (source, "voice_mode", 1.0f);
    setPlain (source, "bend_range", 7.0f);

    PresetInfo record;
    record.name = "My Arp";
    record.category = "Plucks";
    record.author = "Someone";
    record.file = "/home/someone/Presets/My Arp.twpreset";
    // -1 marks a sound that is no factory preset. The program index is stored apart from the
    // record, so 9 is still the current program after the restore.
    record.factoryIndex = -1;
    source.presets.setCurrentPreset (record);
    const auto block = saveState (source);

    TopazWrenProcessor restored;
    loadState (restored, block);

    // Covers the parameters left as program 9 set them as well as the three edited above.
    for (int i = 0; i < source.presets.parameters.size(); ++i)
        EXPECT_NEAR (restored.presets.parameters[i]->getValue(), source.presets.parameters[i]->getValue(), 1e-6f)
            << source.presets.parameters[i]->paramID;

    record.forcedModified = true;   // the edits above make the stored sound modified
    expectSameRecord (restored.presets.getCurrentPreset(), record);
    EXPECT_TRUE (restored.presets.isModified());
    EXPECT_EQ (restored.getCurrentProgram(), 9);
    EXPECT_TRUE (restored.presets.undoHistory.empty()) << "a state load pushes no undo entry";

    // Saved again unchanged, the block is the same.
    EXPECT_EQ (saveState (restored), block);
}

TEST (PluginState, ReadingRulesForTheRecord)
{
    // One state and what must be read from it. The states name no parameters, so only the record
    // and the program are at stake.
    struct Case
    {
        const char* what;
        std::map<juce::String, juce::String> attributes;
        int program;
        PresetInfo expected;
    };

    // Names and authors are cut to 64 characters and categories to 32, so 70 and 40 are both long
    // enough to show the cut.
    const auto longName = juce::String::repeatedString ("n", 70);
    const auto longCategory = juce::String::repeatedString ("c", 40);

    auto record = [] (juce::String name, juce::String category, juce::String author, juce::String file, int factory, bool modified)
    {
        PresetInfo info;
        info.name = name;
        info.category = category;
        info.author = author;
        info.file = file;
        info.factoryIndex = factory;
        info.forcedModified = modified;
        return info;
    };

    // The program is clamped to 0 to 55 and supplies what the record leaves out: program 2 with
    // the name "Mine" keeps the category "Bass". Without a presetName the record is that factory
    // preset; with one, the factory index is -1 unless presetFactory lies in the table, so 7 stays
    // while 56 and -2 become -1. An empty name takes the program's name but still gives -1. A file
    // path is kept when it starts with a slash and dropped when it is relative or starts with a
    // drive letter.
    const Case cases[] = {
        { "program only", { { "program", "3" } }, 3, record ("Facet Lead", "Leads", "", "", 3, false) },
        { "nothing at all", {}, 0, record ("Topaz Init", "Init", "", "", 0, false) },
        { "program clamped high", { { "program", "99" } }, 55, record ("Lava Drift", "Textures", "", "", 55, false) },
        { "program clamped low", { { "program", "-4" } }, 0, record ("Topaz Init", "Init", "", "", 0, false) },
        { "name without factory", { { "program", "2" }, { "presetName", "Mine" } }, 2,
          record ("Mine", "Bass", "", "", -1, false) },
        { "factory past the table", { { "presetName", "A" }, { "presetFactory", "56" } }, 0, record ("A", "Init", "", "", -1, false) },
        { "negative factory", { { "presetName", "A" }, { "presetFactory", "-2" } }, 0, record ("A", "Init", "", "", -1, false) },
        { "factory kept", { { "presetName", "A" }, { "presetFactory", "7" } }, 0, record ("A", "Init", "", "", 7, false) },
        { "long texts cut", { { "presetName", longName }, { "presetCategory", longCategory }, { "presetAuthor", longName } }, 0,
          record (longName.substring (0, 64), longCategory.substring (0, 32), longName.substring (0, 64), "", -1, false) },
        { "empty name", { { "program", "4" }, { "presetName", "" }, { "presetCategory", "Keys" } }, 4,
          record ("Rose Keys", "Keys", "", "", -1, false) },
        { "absolute file", { { "presetName", "A" }, { "presetFile", "/home/u/Presets/A.twpreset" } }, 0,
          record ("A", "Init", "", "/home/u/Presets/A.twpreset", -1, false) },
        { "relative file", { { "presetName", "A" }, { "presetFile", "Presets/A.twpreset" } }, 0, record ("A", "Init", "", "", -1, false) },
        { "windows file", { { "presetName", "A" }, { "presetFile", "C:\\Presets\\A.twpreset" } }, 0,
          record ("A", "Init", "", "", -1, false) },
        { "modified mark", { { "program", "1" }, { "presetModified", "1" } }, 1, record ("Crimson Pad", "Pads", "", "", 1, true) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new processor for each case, so a field the state leaves out cannot be filled from the
        // case before.
        TopazWrenProcessor processor;
        loadState (processor, makeState (c.attributes));

        expectSameRecord (processor.presets.getCurrentPreset(), c.expected);
        EXPECT_EQ (processor.getCurrentProgram(), c.program);
        // Loading makes the loaded values the baseline, so the stored mark is all that can make
        // the sound count as modified here.
        EXPECT_EQ (processor.presets.isModified(), c.expected.forcedModified);
    }
}

TEST (PluginState, ParametersTheStateDoesNotNameOrCannotReadKeepTheirValues)
{
    TopazWrenProcessor processor;
    setPlain (processor, "cutoff", 555.0f);
    setPlain (processor, "master", 0.3f);
    setPlain (processor, "resonance", 0.9f);
    setPlain (processor, "delay_mix", 0.4f);

    // Three parameters come with text that reads as a non-finite number and "master" does not come
    // at all. "drift" is the readable one: it shows that the state was applied and not refused as
    // a whole.
    loadState (processor, makeState ({ { "program", "0" } },
                                     { { "cutoff", "nan" }, { "resonance", "inf" }, { "delay_mix", "-inf" },
                                       { "drift", "0.75" } }));

    EXPECT_NEAR (plain (processor, "cutoff"), 555.0f, 0.01f);
    EXPECT_NEAR (plain (processor, "resonance"), 0.9f, 1e-6f);
    EXPECT_NEAR (plain (processor, "delay_mix"), 0.4f, 1e-6f);
    EXPECT_NEAR (plain (processor, "master"), 0.3f, 1e-6f) << "absent from the state";
    EXPECT_NEAR (plain (processor, "drift"), 0.75f, 1e-6f);
    EXPECT_FALSE (processor.presets.isModified()) << "the loaded values are the new baseline";

    // Every parameter is in the tree again, so the next save is complete.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saveState (processor).getData(), (int) saveState (processor).getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 46);
}

TEST (PluginState, ChildrenOfAnotherTagCannotCarryNonFiniteValues)
{
    // The parameter tree reads a value from any child that carries a parameter's id.
    TopazWrenProcessor processor;
    setPlain (processor, "cutoff", 555.0f);
    setPlain (processor, "resonance", 0.9f);

    // Built by hand because makeState writes a single tag and cannot hold the same id twice.
    juce::XmlElement root ("TopazWren");
    root.setAttribute ("program", "0");

    // The second "cutoff" follows the readable one, so if its "nan" counted, it could replace the
    // 1000. "resonance" appears under the other tag alone and has to keep its 0.9.
    const std::pair<const char*, const char*> children[] = {
        { "PARAM", "cutoff" }, { "Other", "cutoff" }, { "Other", "resonance" } };

    for (const auto& [tag, id] : children)
    {
        auto* child = root.createNewChildElement (tag);
        child->setAttribute ("id", id);
        child->setAttribute ("value", juce::String (tag) == "PARAM" ? "1000" : "nan");
    }

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (root, block);
    loadState (processor, block);

    EXPECT_NEAR (plain (processor, "cutoff"), 1000.0f, 0.01f);
    EXPECT_NEAR (plain (processor, "resonance"), 0.9f, 1e-6f);

    for (auto* p : processor.presets.parameters)
        EXPECT_TRUE (std::isfinite (p->getValue())) << p->paramID;
}

TEST (PluginState, UnreadableBlocksChangeNothing)
{
    TopazWrenProcessor processor;
    processor.loadFactoryProgram (6);
    setPlain (processor, "cutoff", 777.0f);
    // Taken after the edit, so a block that reloaded program 6 would show up as well as one that
    // brought in values of its own.
    const auto before = processor.presets.captureValues();
    const auto good = saveState (processor);

    juce::MemoryBlock wrongMagic (good);
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    // The magic and the length field survive, but the XML text breaks off and cannot be parsed.
    const juce::MemoryBlock truncated (good.getData(), good.getSize() / 2);
    // The header alone: a valid magic and a length with no text behind it.
    const juce::MemoryBlock eightBytes (good.getData(), 8);
    // 35 counts the 34 characters and the closing zero.
    const juce::MemoryBlock garbage ("not a state at all, just some text", 35);

    struct Block { const char* what; const void* data; int size; };
    // Null comes with a size of 100, so checking the size is not enough, and the empty block has a
    // valid pointer, so checking the pointer is not enough either.
    const Block blocks[] = {
        { "null", nullptr, 100 },
        { "empty", good.getData(), 0 },
        { "eight bytes", eightBytes.getData(), (int) eightBytes.getSize() },
        { "wrong magic", wrongMagic.getData(), (int) wrongMagic.getSize() },
        { "truncated", truncated.getData(), (int) truncated.getSize() },
        { "garbage", garbage.getData(), (int) garbage.getSize() },
    };

    setPlain (processor, "cutoff", 777.0f);

    for (const auto& b : blocks)
    {
        SCOPED_TRACE (b.what);
        processor.setStateInformation (b.data, b.size);
        EXPECT_EQ (processor.presets.captureValues(), before);
        EXPECT_EQ (processor.presets.getCurrentPreset().name, "Geode Sync");
        EXPECT_EQ (processor.getCurrentProgram(), 6);
        // A refused block must not count as a state load, or it would start the guard that keeps
        // setCurrentProgram from reloading the current program.
        EXPECT_EQ (processor.lastStateLoadTime.load(), 0u);
    }

    // Well-formed, with a readable program and cutoff; the root tag is the one thing wrong, and it
    // has to be enough to refuse the state.
    const auto otherTag = makeState ({ { "program", "2" } }, { { "cutoff", "100" } }, "SomethingElse");
    loadState (processor, otherTag);
    EXPECT_EQ (processor.presets.captureValues(), before);
    EXPECT_EQ (processor.lastStateLoadTime.load(), 0u);
}

TEST (PluginState, ProgramsAreTheFactoryPresets)
{
    TopazWrenProcessor processor;
    ASSERT_EQ (processor.getNumPrograms(), 56);

    for (int i = 0; i < 56; ++i)
        EXPECT_EQ (processor.getProgramName (i), getFactoryPresets()[(size_t) i].name);

    EXPECT_EQ (processor.getProgramName (56), "");
    EXPECT_EQ (processor.getProgramName (-1), "");

    // Written straight into the field to get a value out of range; the host must still be told a
    // valid index.
    processor.currentProgram = -3;
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // Factory names are fixed: the call is accepted but changes nothing.
    processor.changeProgramName (2, "Renamed");
    EXPECT_EQ (processor.getProgramName (2), "Garnet Bass");

    // The indices just outside 0 to 55 are ignored. A load would have left an undo entry, so the
    // empty history shows that neither happened.
    processor.loadFactoryProgram (-1);
    processor.loadFactoryProgram (56);
    EXPECT_TRUE (processor.presets.undoHistory.empty());

    processor.loadFactoryProgram (12);
    EXPECT_EQ (processor.getCurrentProgram(), 12);
    EXPECT_EQ (processor.presets.getCurrentPreset().name, "Dusk Choir");
}

TEST (PluginState, HostProgramChangesAndTheGuardAfterAStateLoad)
{
    TopazWrenProcessor processor;
    loadState (processor, makeState ({ { "program", "5" } }));
    ASSERT_EQ (processor.getCurrentProgram(), 5);

    setPlain (processor, "cutoff", 4321.0f);
    // A host may repeat the restored program right after a restore. Loading it then would replace
    // the restored sound with the bare program.
    processor.setCurrentProgram (5);
    EXPECT_NEAR (plain (processor, "cutoff"), 4321.0f, 0.1f) << "the program the state names is not reloaded at once";

    // The guard covers the restored program alone; another one loads even this soon, and at once,
    // as this is the message thread.
    processor.setCurrentProgram (6);
    EXPECT_EQ (processor.getCurrentProgram(), 6);
    EXPECT_EQ (processor.presets.getCurrentPreset().name, "Geode Sync");

    processor.setCurrentProgram (56);
    processor.setCurrentProgram (-1);
    EXPECT_EQ (processor.getCurrentProgram(), 6);

    // Past the guard the same program loads again.
    loadState (processor, makeState ({ { "program", "5" } }));
    // Moves the load 1600 ms into the past instead of sleeping, which is beyond the guard.
    processor.lastStateLoadTime = juce::Time::getMillisecondCounter() - 1600;
    setPlain (processor, "cutoff", 4321.0f);
    processor.setCurrentProgram (5);
    // 300 is the cutoff of program 5 itself; 4321 would mean that the program was not loaded
    // again.
    EXPECT_NEAR (plain (processor, "cutoff"), 300.0f, 0.1f);
    EXPECT_EQ (processor.presets.getCurrentPreset().name, "Ember Pluck");
}

TEST (PluginState, ProgramChangesFromOtherThreadsArriveOnTheMessageThread)
{
    TopazWrenProcessor processor;

    std::thread host ([&processor]
    {
        processor.setCurrentProgram (10);
        processor.setCurrentProgram (11);
    });
    // Both picks are made by the time this returns, and no messages are dispatched meanwhile, so
    // the update is still waiting below.
    host.join();

    EXPECT_EQ (processor.presets.getCurrentPreset().name, "Topaz Init") << "nothing loads off the message thread";
    EXPECT_EQ (processor.getCurrentProgram(), 11) << "the program on its way counts as current";
    EXPECT_TRUE (deliverAsyncUpdate (processor));
    EXPECT_EQ (processor.getCurrentProgram(), 11) << "only the last index arrives";
    EXPECT_EQ (processor.presets.getCurrentPreset().name, "Warm Ember Strings");
    // One entry for one load; had program 10 loaded on the way to 11, there would be two.
    EXPECT_EQ (processor.presets.undoHistory.size(), 1u);

    // A program change in the MIDI input goes the same way.
    ProcessorHarness harness;
    harness.addEvent (juce::MidiMessage::programChange (1, 3));
    harness.render (128);
    EXPECT_EQ (harness.processor->presets.getCurrentPreset().name, "Topaz Init");
    EXPECT_EQ (harness.processor->getCurrentProgram(), 0) << "a MIDI pick counts once it has loaded";
    EXPECT_TRUE (deliverAsyncUpdate (*harness.processor));
    EXPECT_EQ (harness.processor->getCurrentProgram(), 3);
    EXPECT_EQ (harness.processor->presets.getCurrentPreset().name, "Facet Lead");
}

// Whichever thread makes it, the last pick is the program that loads and the one reported.
TEST (PluginState, TheLastProgramPickHoldsWhicheverThreadMadeIt)
{
    {
        SCOPED_TRACE ("another thread, then the message thread");
        TopazWrenProcessor processor;
        std::thread ([&] { processor.setCurrentProgram (10); }).join();
        // Loads at once and has to withdraw the waiting 10, which would otherwise load over 20
        // when the update is delivered.
        processor.setCurrentProgram (20);
        EXPECT_EQ (processor.getCurrentProgram(), 20);

        deliverAsyncUpdate (processor);
        EXPECT_EQ (processor.getCurrentProgram(), 20);
        EXPECT_EQ (processor.presets.getCurrentPreset().name, processor.getProgramName (20));
        EXPECT_EQ (processor.presets.undoHistory.size(), 1u);
    }

    {
        // Back to the program a state just restored, within the guard: the restored sound
        // stays as it is and the pick still on its way is withdrawn.
        SCOPED_TRACE ("back to the restored program");
        TopazWrenProcessor processor;
        // "Mine" and 2345 differ from program 5's own "Ember Pluck" and 300, so a reload of the
        // program would show.
        loadState (processor, makeState ({ { "program", "5" }, { "presetName", "Mine" } }, { { "cutoff", "2345" } }));
        std::thread host ([&]
        {
            processor.setCurrentProgram (6);
            // Checked on the host thread because the next call withdraws the pick; after the join
            // there would be nothing left to see.
            EXPECT_EQ (processor.getCurrentProgram(), 6);
            processor.setCurrentProgram (5);
        });
        host.join();
        EXPECT_EQ (processor.getCurrentProgram(), 5);

        deliverAsyncUpdate (processor);
        EXPECT_EQ (processor.getCurrentProgram(), 5);
        EXPECT_EQ (processor.presets.getCurrentPreset().name, "Mine");
        EXPECT_NEAR (plain (processor, "cutoff"), 2345.0f, 0.1f);
        EXPECT_TRUE (processor.presets.undoHistory.empty());
    }

    {
        SCOPED_TRACE ("a MIDI program change beyond the table");
        ProcessorHarness harness;
        harness.processor->loadFactoryProgram (4);
        // 100 is a valid MIDI program number but lies past the last program, 55.
        harness.addEvent (juce::MidiMessage::programChange (1, 100));
        harness.render (128);
        EXPECT_EQ (harness.processor->getCurrentProgram(), 4);
    }
}

// While a waiting pick loads, it is the program the plug-in reports: a host that compares its
// next pick with that (as JUCE's wrapper does) keeps a pick of the program being left, and
// that newer pick loads after it.
TEST (PluginState, APickIsCurrentUntilItsProgramHasLoaded)
{
    // Notes the program reported at each parameter write of a load and, at the first one, makes
    // the host's newer pick while the load is still under way. It registers itself for its own
    // lifetime, so the processor has to outlive it.
    struct DuringLoad : juce::AudioProcessorListener
    {
        explicit DuringLoad (TopazWrenProcessor& p) : processor (p) { processor.addListener (this); }
        ~DuringLoad() override { processor.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
        {
            reported.push_back (processor.getCurrentProgram());

            // Acts as a host that skips a pick equal to the reported program: if 3 were still
            // reported while 7 loads, the pick would be lost. The size is 1 only on the first
            // write, as the entry was just added. Joining inside the callback means that
            // setCurrentProgram must not wait for the message thread, which is busy here.
            if (reported.size() == 1 && processor.getCurrentProgram() != hostPick)
                std::thread ([this] { processor.setCurrentProgram (hostPick); }).join();
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        TopazWrenProcessor& processor;
        const int hostPick = 3;
        std::vector<int> reported;
    };

    TopazWrenProcessor processor;
    // Loaded before the listener exists, so its writes are not among those reported.
    processor.loadFactoryProgram (3);
    std::thread ([&] { processor.setCurrentProgram (7); }).join();

    {
        // The scope ends the listener before the second delivery, so the writes of program 3 are
        // neither noted nor answered with another pick.
        DuringLoad load (processor);
        EXPECT_TRUE (deliverAsyncUpdate (processor));
        ASSERT_FALSE (load.reported.empty()) << "program 7 wrote no parameter";
        EXPECT_EQ (load.reported.front(), 7) << "the pick on its way is the current program";
    }

    EXPECT_EQ (processor.getCurrentProgram(), 3) << "the host's newer pick is still on its way";
    EXPECT_TRUE (deliverAsyncUpdate (processor));
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    // The index was already 3 while the pick waited, so it is the name that shows the program has
    // really loaded.
    EXPECT_EQ (processor.presets.getCurrentPreset().name, processor.getProgramName (3));
}

// A program picked in the editor is newer than a host's or a MIDI pick still on its way.
TEST (PluginState, AnEditorPickWithdrawsAPickStillWaiting)
{
    const struct
    {
        const char* what;
        std::function<void (ProcessorHarness&)> pick;
    } waiting[] {
        { "the host's pick from another thread", [] (auto& h) { std::thread ([&] { h.processor->setCurrentProgram (10); }).join(); } },
        { "a MIDI program change", [] (auto& h) { h.addEvent (juce::MidiMessage::programChange (1, 10)); h.render (128); } },
    };

    for (const auto& c : waiting)
    {
        SCOPED_TRACE (c.what);
        ProcessorHarness h;
        c.pick (h);
        // A negative value means that no pick is waiting, and then the rest of the case would
        // prove nothing.
        ASSERT_GE (h.processor->pendingProgram.load(), 0);

        h.processor->loadFactoryProgram (20);
        deliverAsyncUpdate (*h.processor);
        EXPECT_EQ (h.processor->getCurrentProgram(), 20);
        EXPECT_EQ (h.processor->presets.getCurrentPreset().name, h.processor->getProgramName (20));
        // A single entry: program 20 loaded and the withdrawn 10 did not.
        EXPECT_EQ (h.processor->presets.undoHistory.size(), 1u);
    }
}

// A host's slider leaves an on/off parameter between its steps; a state that selects the
// same step must still make it read back exactly as the state holds it.
TEST (PluginState, OnOffValuesBetweenStepsReadBackAsTheState)
{
    struct Case { const char* id; float hostValue; const char* stateValue; float expected; };
    // The steps meet at 0.5, so 0.46 already counts as off and a state of "0" selects the step the
    // parameter is on; an update that compared steps alone would leave 0.46 standing. The last two
    // rows change the step, from 0.46 to on and from 0.7 to off.
    const Case cases[] = {
        { "sync", 0.46f, "0", 0.0f },     { "ring", 0.46f, "0", 0.0f },     { "lfo_sync", 0.3f, "0", 0.0f },
        { "sync", 0.7f, "1", 1.0f },      { "ring", 0.51f, "1", 1.0f },     { "lfo_sync", 0.99f, "1", 1.0f },
        { "sync", 0.46f, "1", 1.0f },     { "lfo_sync", 0.7f, "0", 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " from " + juce::String (c.hostValue));
        TopazWrenProcessor processor;
        auto* parameter = processor.apvts.getParameter (c.id);
        parameter->setValueNotifyingHost (c.hostValue);

        loadState (processor, makeState ({}, { { c.id, c.stateValue } }));
        EXPECT_EQ (parameter->getValue(), c.expected);
        // The tree is compared as text, so it has to hold "0" just as the state wrote it; "0.46"
        // or "0.0" would fail.
        EXPECT_EQ (processor.apvts.state.getChildWithProperty ("id", c.id).getProperty ("value").toString(),
                   c.stateValue);
    }
}

// Program changes and controller values still waiting for the message thread when a state
// is restored are dropped: the restored sound is what remains.
TEST (PluginState, ARestoreSupersedesChangesRequestedBeforeIt)
{
    // Edited without loading a program, so the block names program 0 and "Topaz Init", which none
    // of the picks below do.
    TopazWrenProcessor source;
    setPlain (source, "cutoff", 1234.0f);
    setPlain (source, "master", 0.25f);
    const auto block = saveState (source);

    for (auto program : { 3, 30, 55 })
    {
        SCOPED_TRACE ("program " + std::to_string (program));
        TopazWrenProcessor processor;
        // Both calls come from one thread, so the restore is certain to be the later one, and the
        // pick's update cannot run before deliverAsyncUpdate.
        std::thread host ([&] { processor.setCurrentProgram (program); loadState (processor, block); });
        host.join();
        EXPECT_EQ (processor.getCurrentProgram(), 0) << "the restored program, before the update too";

        deliverAsyncUpdate (processor);
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        EXPECT_EQ (processor.presets.getCurrentPreset().name, "Topaz Init");
        EXPECT_NEAR (plain (processor, "cutoff"), 1234.0f, 0.1f);
        EXPECT_TRUE (processor.presets.undoHistory.empty());
        // Byte for byte the same, so the dropped pick has left no trace in the program, the record
        // or the parameters.
        EXPECT_EQ (saveState (processor), block);
    }

    // Captured from the MIDI input: a program change and a controller move (CC 7, master).
    ProcessorHarness harness;
    harness.addEvent (juce::MidiMessage::programChange (1, 3));
    harness.addEvent (juce::MidiMessage::controllerEvent (1, 7, 127));
    harness.render (128);
    // Comes between capture and delivery. If the controller move outlived it, the update would
    // replace the restored 0.25 of "master".
    loadState (*harness.processor, block);
    deliverAsyncUpdate (*harness.processor);

    EXPECT_EQ (harness.processor->getCurrentProgram(), 0);
    EXPECT_NEAR (plain (*harness.processor, "master"), 0.25f, 1e-4f);
    EXPECT_NEAR (plain (*harness.processor, "cutoff"), 1234.0f, 0.1f);

    // A request made after the restore still arrives.
    harness.addEvent (juce::MidiMessage::programChange (1, 3));
    harness.render (128);
    deliverAsyncUpdate (*harness.processor);
    EXPECT_EQ (harness.processor->getCurrentProgram(), 3);
}
