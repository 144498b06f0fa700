/*
 * Lets a test run a JUCE device manager without audio hardware. The type offers a fixed list of
 * output names and creates a device for a known name, handing it a copy of its options. A device
 * must be opened before start has an effect; start informs the callback and then launches the
 * thread that feeds it blocks. Stopping runs the other way round: the thread ends first, then the
 * callback pointer is cleared and the callback is told. The open and playing states are separate,
 * and close goes through stop.
 */
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>
#include <vector>

// Stand-ins for a driver: an output-only device type whose devices call their callback from
// a thread of their own at about the real rate, and may refuse some buffer sizes.
namespace AppTest
{
    struct FakeDeviceOptions
    {
        juce::Array<double> sampleRates { 44100.0, 48000.0 };
        juce::Array<int> bufferSizes { 64, 128, 256, 512 };
        int defaultBufferSize = 512;
        // Sizes that open turns down even if bufferSizes lists them. With 128 in here a device
        // still offers 128, but opening it at 128 returns an error.
        juce::Array<int> refusedBufferSizes;
    };

    class FakeAudioDevice : public juce::AudioIODevice,
                            private juce::Thread
    {
    public:
        FakeAudioDevice (const juce::String& deviceName, const juce::String& deviceTypeName, FakeDeviceOptions optionsToUse)
            : juce::AudioIODevice (deviceName, deviceTypeName), juce::Thread ("Fake audio device"), options (std::move (optionsToUse))
        {
        }

        // The thread has to end while the members that run reads still exist, and before the
        // juce::Thread base is destroyed.
        ~FakeAudioDevice() override { close(); }

        juce::StringArray getOutputChannelNames() override { return { "Out 1", "Out 2" }; }
        juce::StringArray getInputChannelNames() override { return {}; }
        juce::Array<double> getAvailableSampleRates() override { return options.sampleRates; }
        juce::Array<int> getAvailableBufferSizes() override { return options.bufferSizes; }
        int getDefaultBufferSize() override { return options.defaultBufferSize; }

        juce::String open (const juce::BigInteger&, const juce::BigInteger& outputChannels, double rate, int bufferSize) override
        {
            // Closing comes first, so a refused size leaves the device closed even if it was
            // playing before, with the earlier rate and size still stored.
            close();
            lastError = {};

            if (options.refusedBufferSizes.contains (bufferSize))
            {
                lastError = "Buffer size refused";
                return lastError;
            }

            activeOutputs = outputChannels;
            // Keeps only the two outputs that exist. The second argument is a count: a mask of
            // bits 0 to 3 clears four bits from bit 2 on, which leaves 0 and 1. An empty mask
            // gives a count of 0 and stays empty.
            activeOutputs.setRange (2, activeOutputs.getHighestBit() + 1, false);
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

        bool isOpen() override { return opened; }

        void start (juce::AudioIODeviceCallback* newCallback) override
        {
            if (! opened || newCallback == nullptr)
                return;

            stop();
            // The callback learns the rate and block size before its first block, and the pointer
            // must be set before the thread starts because run uses it without a check.
            newCallback->audioDeviceAboutToStart (this);
            callback = newCallback;
            startThread();
        }

        void stop() override
        {
            // A null callback means nothing is playing, so a second stop, or close after stop,
            // doesn't send audioDeviceStopped again.
            if (callback == nullptr)
                return;

            // Ends the wait in run early and gives the thread up to 2 seconds to leave. Clearing
            // the pointer before this could pull it away from a block in progress.
            stopThread (2000);
            auto* stopped = callback;
            callback = nullptr;
            stopped->audioDeviceStopped();
        }

        bool isPlaying() override { return callback != nullptr; }
        juce::String getLastError() override { return lastError; }
        int getCurrentBufferSizeSamples() override { return currentBufferSize; }
        double getCurrentSampleRate() override { return currentRate; }
        int getCurrentBitDepth() override { return 32; }
        juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
        juce::BigInteger getActiveInputChannels() const override { return {}; }
        int getOutputLatencyInSamples() override { return 0; }
        int getInputLatencyInSamples() override { return 0; }

    private:
        void run() override
        {
            const auto channels = activeOutputs.countNumberOfSetBits();
            // At least one channel is allocated even for an empty output mask, while the callback
            // is still told the true count of 0.
            juce::AudioBuffer<float> buffer (juce::jmax (1, channels), currentBufferSize);
            // 512 samples at 48000 Hz give 10.67, rounded to 11 ms. The minimum of 1 keeps very
            // small blocks from rounding to 0 and looping without a pause.
            const auto blockMilliseconds = juce::jmax (1, juce::roundToInt (1000.0 * currentBufferSize / currentRate));

            while (! threadShouldExit())
            {
                buffer.clear();
                callback->audioDeviceIOCallbackWithContext (nullptr, 0, buffer.getArrayOfWritePointers(), channels,
                                                            currentBufferSize, {});
                wait (blockMilliseconds);
            }
        }

        FakeDeviceOptions options;
        // Not owned. Set from start until stop, and read by the audio thread in between.
        juce::AudioIODeviceCallback* callback = nullptr;
        juce::BigInteger activeOutputs;
        juce::String lastError;
        double currentRate = 48000.0;
        int currentBufferSize = 512;
        bool opened = false;
    };

    class FakeDeviceType : public juce::AudioIODeviceType
    {
    public:
        FakeDeviceType (const juce::String& deviceTypeName, juce::StringArray deviceNamesToOffer, FakeDeviceOptions optionsToUse = {})
            : juce::AudioIODeviceType (deviceTypeName), deviceNames (std::move (deviceNamesToOffer)), options (std::move (optionsToUse))
        {
        }

        void scanForDevices() override {}
        juce::StringArray getDeviceNames (bool wantInputNames) const override { return wantInputNames ? juce::StringArray() : deviceNames; }
        int getDefaultDeviceIndex (bool) const override { return 0; }
        int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override
        {
            return device == nullptr || asInput ? -1 : deviceNames.indexOf (device->getName());
        }
        bool hasSeparateInputsAndOutputs() const override { return true; }

        // The caller owns the returned device. An unknown output name gives null, and the input
        // name is ignored.
        juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String&) override
        {
            if (! deviceNames.contains (outputDeviceName))
                return nullptr;

            return new FakeAudioDevice (outputDeviceName, getTypeName(), options);
        }

    private:
        juce::StringArray deviceNames;
        FakeDeviceOptions options;
    };
}
