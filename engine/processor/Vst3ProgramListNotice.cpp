/*
 * Keeps one counted reference to the host's unit handler and passes it the programs the plug-in
 * reports; the pointer is changed through replaceUnitHandler, which releases the one it displaces.
 */
#include "engine/processor/Vst3ProgramListNotice.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wnon-virtual-dtor", "-Wzero-as-null-pointer-constant")
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace
{
    // JUCE's VST3 wrapper names the root unit's program list after its program parameter, 'prst'.
    constexpr Steinberg::Vst::ProgramListID wrapperProgramListId = 0x70727374;
}

Vst3ProgramListNotice::~Vst3ProgramListNotice()
{
    replaceUnitHandler (nullptr);
}

void Vst3ProgramListNotice::setIComponentHandler (Steinberg::FUnknown* handler)
{
    void* found = nullptr;

    // A successful queryInterface adds a reference, which unitHandler takes over; a null handler,
    // or one without the interface, clears whatever was held before.
    if (handler == nullptr || handler->queryInterface (Steinberg::Vst::IUnitHandler_iid, &found) != Steinberg::kResultOk)
        found = nullptr;

    replaceUnitHandler (static_cast<Steinberg::Vst::IUnitHandler*> (found));
}

void Vst3ProgramListNotice::notifyProgramListChange (int program)
{
    if (auto* handler = unitHandler.load())
        handler->notifyProgramListChange (wrapperProgramListId, program);
}

void Vst3ProgramListNotice::replaceUnitHandler (Steinberg::Vst::IUnitHandler* handler)
{
    if (auto* previous = unitHandler.exchange (handler))
        previous->release();
}
