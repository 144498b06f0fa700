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
    releaseUnitHandler();
}

void Vst3ProgramListNotice::setIComponentHandler (Steinberg::FUnknown* handler)
{
    releaseUnitHandler();

    if (handler == nullptr)
        return;

    void* found = nullptr;

    if (handler->queryInterface (Steinberg::Vst::IUnitHandler_iid, &found) == Steinberg::kResultOk)
        unitHandler = static_cast<Steinberg::Vst::IUnitHandler*> (found);
}

void Vst3ProgramListNotice::notifyProgramListChange (int program)
{
    if (unitHandler != nullptr)
        unitHandler->notifyProgramListChange (wrapperProgramListId, program);
}

void Vst3ProgramListNotice::releaseUnitHandler()
{
    if (unitHandler != nullptr)
        unitHandler->release();

    unitHandler = nullptr;
}
