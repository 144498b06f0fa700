/*
 * Lets a juce::AudioDeviceManager be driven through opening, starting, refusing and switching
 * devices using settings held in plain data. DeviceSpec values go into a DeviceType, which answers
 * the manager's name and index queries from them and builds a Device from a copy of the matching
 * one. A Device must be opened before it is started, and its open state, callback and optional
 * thread are unwound in the reverse order. The free functions at the end build types and hand them
 * to a manager.
 */
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Audio device types with no hardware behind them, for device-manager tests: named outputs,
// set rates and buffer sizes, a driver latency, a dropout count, and refusals on request.
// A device opens synchronously; only a rendering one calls its callback, from a thread of
// its own at about the real rate.
namespace FakeAudio
{
    struct DeviceSpec
    {
        juce::String name { "Fake Output" };
        juce::StringArray outputs { "A", "B", "C", "D", "E" };
        juce::Array<double> rates { 44100.5, 48000.0, 96000.0 };
        juce::Array<int> bufferSizes { 32, 64, 128, 256, 512 };
        int defaultBufferSize = 256;
        int outputLatency = 32;
        int dropouts = 0;              // negative: the device cannot count them
        bool renders = false;          // calls its callback with silent blocks while started

        // An error text for a setting the device refuses; empty accepts it.
        std::function<juce::String (double rate, int bufferSize)> refuse;
    };

    class Device : public juce::AudioIODevice,
                   private juce::Thread
    {
    public:
        Device (const DeviceSpec& specToUse, const juce::String& nameOfType)
            : juce::AudioIODevice (specToUse.name, nameOfType), juce::Thread ("Fake audio device"), spec (specToUse)
        {
        }

        // Runs while the members and the thread base still exist, so a rendering thread ends
        // before anything it reads is destroyed.
        ~Device() override                                   { close(); }

        juce::StringArray getOutputChannelNames() override   { return spec.outputs; }
        juce::StringArray getInputChannelNames() override    { return {}; }
        juce::Array<double> getAvailableSampleRates() override { return spec.rates; }
        juce::Array<int> getAvailableBufferSizes() override  { return spec.bufferSizes; }
        int getDefaultBufferSize() override                  { return spec.defaultBufferSize; }

        juce::String open (const juce::BigInteger&, const juce::BigInteger& outputs, double rate, int bufferSize) override
        {
            // Ends a running callback and its thread first, because run() reads the channels, rate
            // and buffer size without a lock. It also means that a refused open leaves the device
            // closed, still reporting the settings of the last successful one.
            close();
            lastError = spec.refuse ? spec.refuse (rate, bufferSize) : juce::String();

            if (lastError.isNotEmpty())
                return lastError;

            activeOutputs = outputs;
            // Drops requested channels the device does not have. With 5 outputs and bits 0 to 7
            // requested, the highest bit is 7, so 8 bits are cleared from bit 5 up and channels 0
            // to 4 remain. An empty request has highest bit -1, which gives a length of 0.
            activeOutputs.setRange (spec.outputs.size(), juce::jmax (0, activeOutputs.getHighestBit() + 1), false);
            currentRate = rate;
            currentBufferSize = bufferSize;
            opened = true;
            return {};
        }

        void close() override
        {
            stop();
            opened = false;
        }

        bool isOpen() override                                { return opened; }

        void start (juce::AudioIODeviceCallback* newCallback) override
        {
            // Starting again with the callback already in use changes nothing, so it gets no
            // second audioDeviceAboutToStart.
            if (! opened || newCallback == nullptr || newCallback == callback)
                return;

            // A different callback that was playing is told it has stopped before the new one is
            // prepared.
            stop();
            // The callback prepares before the thread exists, so its first block cannot arrive
            // ahead of this call.
            newCallback->audioDeviceAboutToStart (this);
            callback = newCallback;

            if (spec.renders)
                startThread();
        }

        void stop() override
        {
            if (callback == nullptr)
                return;

            // The thread must be finished before the pointer is cleared, since run() uses it on
            // every pass. If no thread was started, this returns at once.
            stopThread (2000);
            // Clears the pointer before the call, so isPlaying() is already false inside
            // audioDeviceStopped and a nested stop() does nothing.
            std::exchange (callback, nullptr)->audioDeviceStopped();
        }

        bool isPlaying() override                             { return callback != nullptr; }
        juce::String getLastError() override                  { return lastError; }
        int getCurrentBufferSizeSamples() override            { return currentBufferSize; }
        double getCurrentSampleRate() override                { return currentRate; }
        int getCurrentBitDepth() override                     { return 32; }
        juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
        juce::BigInteger getActiveInputChannels() const override  { return {}; }
        int getOutputLatencyInSamples() override              { return spec.outputLatency; }
        int getInputLatencyInSamples() override               { return 0; }
        int getXRunCount() const noexcept override            { return spec.dropouts; }

    private:
        void run() override
        {
            const auto channels = activeOutputs.countNumberOfSetBits();
            // Keeps at least one channel allocated even when no outputs are active; the callback
            // is still told the real count, 0.
            juce::AudioBuffer<float> buffer (juce::jmax (1, channels), currentBufferSize);
            // 256 samples at 48000 Hz last 5.33 ms and round to 5. 32 samples at 96000 Hz round to
            // 0, and the minimum of 1 keeps the loop from spinning.
            const auto blockMilliseconds = juce::jmax (1, juce::roundToInt (1000.0 * currentBufferSize / currentRate));

            while (! threadShouldExit())
            {
                buffer.clear();
                callback->audioDeviceIOCallbackWithContext (nullptr, 0, buffer.getArrayOfWritePointers(), channels,
                                                            currentBufferSize, {});
                // Unlike a plain sleep, this wait is cut short when stopThread() notifies the
                // thread.
                wait (blockMilliseconds);
            }
        }

        DeviceSpec spec;
        // Non-null exactly while playing. It is set before the thread starts and cleared after it
        // ends, which is why it needs no lock.
        juce::AudioIODeviceCallback* callback = nullptr;
        juce::BigInteger activeOutputs;
        double currentRate = 0.0;
        int currentBufferSize = 0;
        bool opened = false;
        juce::String lastError;
    };

    class DeviceType : public juce::AudioIODeviceType
    {
    public:
        DeviceType (const juce::String& nameOfType, std::vector<DeviceSpec> devicesToOffer)
            : juce::AudioIODeviceType (nameOfType), devices (std::move (devicesToOffer))
        {
        }

        // Nothing to scan: the other methods read the device list directly on each call.
        void scanForDevices() override {}

        juce::StringArray getDeviceNames (bool wantInputNames) const override
        {
            juce::StringArray names;

            if (! wantInputNames)
                for (const auto& device : devices)
                    names.add (device.name);

            return names;
        }

        int getDefaultDeviceIndex (bool forInput) const override   { return forInput || devices.empty() ? -1 : 0; }

        int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override
        {
            // Matches by name, so devices sharing a name all map to the index of the first.
            return device == nullptr || asInput ? -1 : getDeviceNames (false).indexOf (device->getName());
        }

        bool hasSeparateInputsAndOutputs() const override           { return true; }

        // The caller owns the returned device. A name that matches no spec gives null.
        juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String&) override
        {
            for (const auto& device : devices)
                if (device.name == outputDeviceName)
                    return new Device (device, getTypeName());

            return nullptr;
        }

        std::vector<DeviceSpec> devices;
    };

    // Gives the manager these types (JUCE adds its own only to a manager that has none) and
    // opens the first device of the first type.
    inline void addTypesAndOpenFirst (juce::AudioDeviceManager& manager, std::vector<std::unique_ptr<DeviceType>> types)
    {
        // Read before the loop, which moves the pointers out and leaves the vector's entries null.
        const auto first = types.empty() ? juce::String() : types.front()->getTypeName();

        for (auto& type : types)
            manager.addAudioDeviceType (std::move (type));

        manager.setCurrentAudioDeviceType (first, true);
    }

    inline std::unique_ptr<DeviceType> makeType (const juce::String& name, std::vector<DeviceSpec> devices)
    {
        return std::make_unique<DeviceType> (name, std::move (devices));
    }
}
