/*
 * Moves a first run to a low-latency device type and then to a small buffer, undoing each step
 * separately if it fails. With no matching type, neither the type nor the buffer size is touched.
 */
#include "app/FirstRunAudio.h"

namespace
{
    const char* const lowLatencyMarker = "Low Latency";
    constexpr int firstRunBufferSize = 128;

    juce::String findLowLatencyType (juce::AudioDeviceManager& deviceManager)
    {
        for (auto* type : deviceManager.getAvailableDeviceTypes())
            if (type->getTypeName().contains (lowLatencyMarker))
                return type->getTypeName();

        return {};
    }

    // A setup the device refuses closes it; the setup that ran is opened again.
    void applyBufferSize (juce::AudioDeviceManager& deviceManager, int bufferSize)
    {
        // accepted keeps the running setup as a copy, so it can be restored whole after wanted is
        // refused. setAudioDeviceSetup returns an error text, and an empty one means success.
        const auto accepted = deviceManager.getAudioDeviceSetup();
        auto wanted = accepted;
        wanted.bufferSize = bufferSize;

        if (deviceManager.setAudioDeviceSetup (wanted, true).isNotEmpty())
            deviceManager.setAudioDeviceSetup (accepted, true);
    }
}

void applyFirstRunAudioDefaults (juce::AudioDeviceManager& deviceManager)
{
    const auto lowLatencyType = findLowLatencyType (deviceManager);

    if (lowLatencyType.isEmpty())
        return;

    // Read before the switch, because afterwards the manager reports the new type.
    const auto previousType = deviceManager.getCurrentAudioDeviceType();
    deviceManager.setCurrentAudioDeviceType (lowLatencyType, true);

    if (deviceManager.getCurrentAudioDevice() == nullptr)
    {
        deviceManager.setCurrentAudioDeviceType (previousType, true);
        return;
    }

    applyBufferSize (deviceManager, firstRunBufferSize);
}
