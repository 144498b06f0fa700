#include "support/ProcessorHarness.h"
#include "support/ProgramNoticeRecorder.h"

#include <gtest/gtest.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wnon-virtual-dtor", "-Wzero-as-null-pointer-constant")
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace
{
    using namespace Steinberg;

    // A host's component handler; with a unit handler it keeps every program list notice.
    struct FakeComponentHandler : Vst::IUnitHandler
    {
        explicit FakeComponentHandler (bool hasUnitHandler) : unitHandler (hasUnitHandler) {}

        tresult PLUGIN_API queryInterface (const TUID wanted, void** obj) override
        {
            const auto known = FUnknownPrivate::iidEqual (wanted, FUnknown_iid)
                               || (unitHandler && FUnknownPrivate::iidEqual (wanted, Vst::IUnitHandler_iid));
            *obj = known ? this : nullptr;

            if (! known)
                return kNoInterface;

            addRef();
            return kResultOk;
        }

        uint32 PLUGIN_API addRef() override { return (uint32) ++references; }
        uint32 PLUGIN_API release() override { return (uint32) --references; }
        tresult PLUGIN_API notifyUnitSelection (Vst::UnitID) override { return kResultOk; }

        tresult PLUGIN_API notifyProgramListChange (Vst::ProgramListID list, int32 program) override
        {
            notices.emplace_back (list, program);
            return kResultOk;
        }

        const bool unitHandler;
        int references = 1;
        std::vector<std::pair<Vst::ProgramListID, int32>> notices;
    };

    constexpr Vst::ProgramListID programListOfJucesWrapper = 0x70727374;

    juce::MemoryBlock stateNamingProgram (int program)
    {
        juce::XmlElement root ("TopazWren");
        root.setAttribute ("program", program);
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (root, block);
        return block;
    }
}

// The host follows a program the plug-in chose itself; a program the host chose, a restored
// state, a random patch and an edit need no notice.
TEST (HostProgramNotice, TheHostIsToldOfProgramsThePlugInChose)
{
    struct Case
    {
        const char* what;
        std::function<void (ProcessorHarness&)> act;
        int told;   // the program the host is told of, or -1 for no notice
        int program;
    };

    const Case cases[] = {
        { "a MIDI program change", [] (auto& h) { h.addEvent (juce::MidiMessage::programChange (1, 5)); h.render (128); }, 5, 5 },
        { "the editor's pick", [] (auto& h) { h.processor->loadFactoryProgram (12); }, 12, 12 },
        { "the host's pick", [] (auto& h) { h.processor->setCurrentProgram (7); }, -1, 7 },
        { "the host's pick from another thread", [] (auto& h) { std::thread ([&] { h.processor->setCurrentProgram (8); }).join(); }, -1, 8 },
        { "a restored state", [] (auto& h) { const auto block = stateNamingProgram (9);
                                              h.processor->setStateInformation (block.getData(), (int) block.getSize()); }, -1, 9 },
        { "a MIDI program beyond the table", [] (auto& h) { h.addEvent (juce::MidiMessage::programChange (1, 100)); h.render (128); }, -1, 0 },
        { "a random patch and an edit", [] (auto& h) { juce::Random random (3); h.processor->presets.randomise (random, 2);
                                                        h.setPlain ("cutoff", 900.0f); }, -1, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FakeComponentHandler host (true);
        ProcessorHarness h;
        h.processor->setIComponentHandler (&host);
        ProgramNoticeRecorder display (*h.processor);

        c.act (h);
        h.processor->handleUpdateNowIfNeeded();

        EXPECT_EQ (h.processor->getCurrentProgram(), c.program);

        if (c.told < 0)
        {
            EXPECT_TRUE (display.programs.empty());
            EXPECT_TRUE (host.notices.empty());
            continue;
        }

        EXPECT_EQ (display.programs, std::vector<int> { c.told });
        ASSERT_EQ (host.notices.size(), 1u);
        EXPECT_EQ (host.notices[0].first, programListOfJucesWrapper);
        EXPECT_EQ (host.notices[0].second, c.told);

        // The notice leaves the loaded sound as it is.
        EXPECT_EQ (h.processor->presets.undoHistory.size(), 1u);
        EXPECT_FALSE (h.processor->presets.isModified());
    }
}

// The processor holds the handler it was given until it is replaced or the processor goes; a
// host without a unit handler gets the display notice alone.
TEST (HostProgramNotice, TheHandlerIsHeldOnlyWhileItIsTheHosts)
{
    FakeComponentHandler withUnits (true);
    FakeComponentHandler withoutUnits (false);

    {
        TopazWrenProcessor processor;
        processor.setIComponentHandler (&withUnits);
        EXPECT_EQ (withUnits.references, 2);

        processor.setIComponentHandler (&withoutUnits);
        EXPECT_EQ (withUnits.references, 1);
        EXPECT_EQ (withoutUnits.references, 1);

        ProgramNoticeRecorder display (processor);
        processor.loadFactoryProgram (4);
        EXPECT_EQ (display.programs, std::vector<int> { 4 });
        EXPECT_TRUE (withUnits.notices.empty());

        processor.setIComponentHandler (&withUnits);
        processor.setIComponentHandler (nullptr);
        EXPECT_EQ (withUnits.references, 1);

        processor.setIComponentHandler (&withUnits);
    }

    EXPECT_EQ (withUnits.references, 1);
}

// A host may echo a notice back as a program change of its own, later. JUCE's wrapper passes
// it on only when it differs from the program the plug-in reports, so the echo of an earlier
// notice must not win over a MIDI pick that arrived meanwhile.
TEST (HostProgramNotice, TheEchoOfAnEarlierNoticeIsNoNewPick)
{
    ProcessorHarness h;
    auto& processor = *h.processor;
    ProgramNoticeRecorder display (processor);
    auto hostEchoes = [&] (int program)
    {
        std::thread ([&] { if (program != processor.getCurrentProgram()) processor.setCurrentProgram (program); }).join();
    };

    h.addEvent (juce::MidiMessage::programChange (1, 5));
    h.render (128);
    processor.handleUpdateNowIfNeeded();

    h.addEvent (juce::MidiMessage::programChange (1, 2));
    h.render (128);
    hostEchoes (5);
    processor.handleUpdateNowIfNeeded();
    hostEchoes (2);
    processor.handleUpdateNowIfNeeded();

    EXPECT_EQ (processor.getCurrentProgram(), 2);
    EXPECT_EQ (processor.presets.getCurrentPreset().name, processor.getProgramName (2));
    EXPECT_EQ (display.programs, (std::vector<int> { 5, 2 }));
}
