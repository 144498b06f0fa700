#pragma once

#include "engine/processor/Vst3ProgramListNotice.h"
#include "engine/synth/EngineRecords.h"
#include "engine/synth/SynthEngine.h"
#include "presets/PresetStore.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

// The plug-in object of both deliverables: parameter tree, engine, preset store, keyboard
// state, scope feed, controller map and recorder.
class TopazWrenProcessor : public juce::AudioProcessor,
                           public juce::AsyncUpdater,
                           public Vst3ProgramListNotice
{
public:
    static constexpr int scopeCapacity = 8192;
    static constexpr int monoScratchSize = 1024;

    TopazWrenProcessor();
    ~TopazWrenProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void handleAsyncUpdate() override;

    void snapshotParameters();
    void loadFactoryProgram (int index);

    juce::String startRecording (const juce::File& file);
    juce::File stopRecording();

    juce::AudioProcessorValueTreeState apvts;
    PresetStore presets;
    juce::MidiKeyboardState keyboardState;
    std::atomic<bool> recordingInterrupted { false };
    juce::AbstractFifo scopeFifo { scopeCapacity };
    std::array<float, scopeCapacity> scopeBuffer {};
    std::atomic<int> voiceActivityMask { 0 };
    std::atomic<int> noteOnCounter { 0 };
    bool computerKeysMode = false;
    int computerKeysBaseNote = 48;
    int computerKeysVelocity = 100;
    SynthEngine engine;
    std::vector<float> monoScratch;
    std::array<std::atomic<int>, 128> pendingCC;
    EngineParams engineParams;
    std::atomic<int> currentProgram { 0 };
    std::atomic<juce::uint32> lastStateLoadTime { 0 };
    juce::SpinLock recorderLock;
    std::unique_ptr<juce::AudioFormatWriter::ThreadedWriter> recorderWriter;
    juce::AudioFormatWriter::ThreadedWriter* activeRecorderWriter = nullptr;
    juce::TimeSliceThread recorderThread { "Topaz Wren Recorder" };
    juce::File recordingFile;
    std::atomic<bool> recordingActive { false };
    std::atomic<juce::int64> recordedSampleCount { 0 };
    double recordingSampleRate = 0.0;
    // A program pick waiting for the message thread, or -1. A pick the host made itself carries
    // hostPickFlag beside its index: the host needs no notice of it.
    std::atomic<int> pendingProgram { -1 };
    static constexpr int hostPickFlag = 1 << 16;
    std::array<std::atomic<float>*, 46> rawParams {};
    std::array<juce::RangedAudioParameter*, 128> ccParams {};

    // The rate the engine was last prepared at (0 before the first prepare), and when the
    // last audio block arrived (juce::Time::getMillisecondCounter).
    std::atomic<double> preparedSampleRate { 0.0 };
    std::atomic<juce::uint32> lastBlockTime { 0 };

private:
    void renderRange (int start, int count);
    void pushScopeSamples (int fifoStart, int count, int blockOffset);
    void walkMidi (juce::MidiBuffer& midi, int numSamples);
    void captureForMessageThread (const juce::MidiMessage& message);
    void feedScope (int numSamples);
    void feedRecorder (juce::AudioBuffer<float>& buffer);
    void publishRecorderWriter (juce::AudioFormatWriter::ThreadedWriter* writer);
    void publishVoiceActivity();
    void applyPendingControllers();
    bool applyPendingProgram();
    void loadProgram (int index);
    void notifyHostOfProgram();
    void dropPendingChanges();
    void reportRestoredValues();

    // Held while a program load, a controller value from the MIDI input or a state restore
    // writes the parameters, so none of them lands in the middle of another.
    juce::CriticalSection soundChangeLock;

    // Restores waiting for the lock to drop what was requested before them.
    std::atomic<int> restoresWaiting { 0 };

    // Plain default of each parameter, in layout order: what the engine gets for a value
    // that is not a finite number.
    std::array<float, 46> defaultPlainValues {};

    // The block being processed: channel write pointers for renderRange and pushScopeSamples.
    float* blockLeft = nullptr;
    float* blockRight = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopazWrenProcessor)
};
