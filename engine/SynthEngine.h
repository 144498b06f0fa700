/*
 * Declares the engine that the processor prepares, hands parameters and MIDI messages, and asks
 * for audio one stretch of a block at a time. Its state is held in public members, and the
 * processor reads some of them directly: prepared before it renders, and the voices' amplitude
 * envelopes afterwards. Call prepare before the first renderBlock.
 */
#pragma once

#include "engine/EngineRecords.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

// Eight-voice, two-oscillator synthesiser. Plain class: no virtuals, no locks; used from one
// thread at a time (the processor's prepareToPlay and processBlock).
class SynthEngine
{
public:
    static constexpr int numVoices = 8;
    static constexpr int numSmoothers = 16;
    // One entry per MIDI note number, 0 to 127; a note of 128 would index past the arrays sized by
    // this.
    static constexpr int numNotes = 128;

    SynthEngine() = default;

    void prepare (double sampleRate);
    void applyParameters (const EngineParams& p);
    void handleMidiEvent (const juce::MidiMessage& message);
    // Both pointers must be valid up to startSample + numSamples; for mono output the processor
    // passes a scratch buffer as right.
    void renderBlock (float* left, float* right, int startSample, int numSamples);
    void resetVoices();

    // Voice allocation and MIDI
    void noteOn (int note, float velocity);
    void noteOff (int note);
    void setSustainPedal (bool down);
    void startVoice (SynthVoice& v, int note, float velocity, float detune, float pan, float gain,
                     bool retrigger, bool glide, uint64_t startOrder, float driftAmount);
    void startStackedNote (int note, float velocity, bool retrigger, bool glide);
    // The result points into voices, so the engine keeps ownership.
    SynthVoice* findVoice (int note, const SynthVoice* exclude);

    std::array<Smoother, numSmoothers> smoothers {};
    std::array<SynthVoice, numVoices> voices {};
    EngineParams params;
    StereoDelay delay;
    juce::Reverb reverb;
    bool reverbActive = false;
    int reverbTail = 0;
    int delayTail = 0;
    float sampleRate = 48000.0f;
    // Always the reciprocal of sampleRate: prepare sets the two together.
    float invSampleRate = 1.0f / 48000.0f;
    float smoothingCoef = 0.01f;
    float lfoPhase = 0.0f;
    float vibratoPhase = 0.0f;
    float bendSmoothed = 0.0f;
    float pitchBend = 0.0f;
    float modWheel = 0.0f;
    float pressure = 0.0f;
    float lastVelocity = 1.0f;
    bool sustainPedal = false;
    bool snapSmoothing = true;
    bool prepared = false;
    std::array<bool, numNotes> keyHeld {};
    std::array<bool, numNotes> sustained {};
    std::array<int, numNotes> noteStack {};
    int noteStackSize = 0;
    int lastVoiceMode = 0;
    uint64_t voiceCounter = 0;
};
