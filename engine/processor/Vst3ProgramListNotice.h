#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace Steinberg::Vst
{
    class IUnitHandler;
}

// Tells a VST3 host's unit handler which program the plug-in chose itself: some hosts follow
// a plug-in's program through this alone, not through the program parameter. JUCE's VST3
// wrapper hands the component handler to a processor that derives from this; elsewhere
// (the standalone, a host without a unit handler) the notice does nothing.
class Vst3ProgramListNotice : public juce::VST3ClientExtensions
{
public:
    Vst3ProgramListNotice() = default;
    ~Vst3ProgramListNotice() override;

    void setIComponentHandler (Steinberg::FUnknown* handler) override;
    void notifyProgramListChange (int program);

private:
    void replaceUnitHandler (Steinberg::Vst::IUnitHandler* handler);

    // Holds one reference. The wrapper sets it once, when the controller connects.
    std::atomic<Steinberg::Vst::IUnitHandler*> unitHandler { nullptr };

    JUCE_DECLARE_NON_COPYABLE (Vst3ProgramListNotice)
};
