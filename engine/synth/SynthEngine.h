#pragma once

#include "engine/synth/DcBlocker.h"
#include "engine/synth/EngineRecords.h"
#include "engine/synth/StereoReverb.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

struct VoiceBank;

// The line's value delaySamples before the delay's write position, linearly interpolated.
float readDelayInterpolated (const StereoDelay& delay, const std::vector<float>& line, float delaySamples);

// Stops a voice at once: gate off, both envelopes idle at 0, filter states cleared.
void silenceVoice (SynthVoice& v);

// Eight-voice, two-oscillator synthesiser. Plain class: no virtuals, no locks; used from one
// thread at a time (the processor's prepareToPlay and processBlock).
class SynthEngine
{
public:
    static constexpr int numVoices = 8;
    static constexpr int numSmoothers = 16;
    static constexpr int numNotes = 128;

    SynthEngine() = default;

    void prepare (double sampleRate);
    void applyParameters (const EngineParams& p);
    void handleMidiEvent (const juce::MidiMessage& message);
    void renderBlock (float* left, float* right, int startSample, int numSamples);
    void resetVoices();

    // Block rendering. During a call the smoothers run side by side in SmootherLanes.
    struct SmootherLanes
    {
        alignas (16) float current[numSmoothers];
        alignas (16) float target[numSmoothers];
        float cutoffExponent, cutoff; // 2^cutoffExponent, reused while the exponent holds
        bool settled;       // a step leaves every smoother and the bend unchanged
        bool contextFilled; // the context holds the smoothed values already
    };

    // A delay time that one smoothing step leaves unchanged holds for the whole call: every
    // read then lies the same whole number of samples behind the write position, at the
    // same fraction.
    struct SettledDelayTap
    {
        bool settled = false;
        int behind = 0;
        float frac = 0.0f;
    };

    SmootherLanes loadSmoothers() const;
    void storeSmoothers (const SmootherLanes& lanes);
    VoiceContext makeBlockContext() const;
    void stepModulationState (SmootherLanes& lanes);
    void advanceModulation (VoiceContext& context, SmootherLanes& lanes);
    void takeSmoothedValues (VoiceContext& context, SmootherLanes& lanes) const;
    SettledDelayTap findSettledDelayTap (float dCoef) const;
    void processDelay (float& sumL, float& sumR, float mix, float fb, float hpCoef, float dCoef,
                       const SettledDelayTap& settled);
    void advanceSilently (SmootherLanes& lanes, int numSamples, float dCoef);
    void renderOneVoice (VoiceBank& bank, const SynthVoice& voice, VoiceContext& context, SmootherLanes& lanes,
                         float* outL, float* outR, int numSamples, float hpCoef, float dCoef,
                         const SettledDelayTap& settledTap);
    void mixSample (float sumL, float sumR, const SmootherLanes& lanes, float hpCoef, float dCoef,
                    const SettledDelayTap& settledTap, float& left, float& right);
    void runDelayOverCall (float* left, float* right, int numSamples, const SmootherLanes& lanes, float hpCoef,
                           float dCoef, const SettledDelayTap& settledTap);
    static constexpr int delayStretch = 128;
    int runSettledDelay (float* left, float* right, int numSamples, float mix, float fb, float hpCoef,
                         const SettledDelayTap& settledTap, float gain);
    void runDelaySamples (float* left, float* right, int numSamples, float mix, float fb, float hpCoef,
                          const SettledDelayTap& settledTap, float gain);
    void runDelayStretch (float* left, float* right, int numSamples, float mix, float fb, float hpCoef,
                          const SettledDelayTap& settledTap, float gain);
    void stepLfoAndVibrato (float* lfoValues, float* vibratos, int numSamples);
    void finishCall (VoiceBank& bank, const SmootherLanes& lanes, float* outL, float* outR, int numSamples);

    // Voice allocation and MIDI
    void handleController (int number, int value);
    void noteOn (int note, float velocity);
    void noteOff (int note);
    void setSustainPedal (bool down);
    void startVoice (SynthVoice& v, int note, float velocity, float detune, float pan, float gain,
                     bool retrigger, bool glide, uint64_t startOrder, float driftAmount);
    void startStackedNote (int note, float velocity, bool retrigger, bool glide);
    SynthVoice* findVoice (int note, const SynthVoice* exclude);
    void releaseSustainedNotes();
    void removeFromNoteStack (int note);

    std::array<Smoother, numSmoothers> smoothers {};
    std::array<SynthVoice, numVoices> voices {};
    EngineParams params;
    StereoDelay delay;
    DcBlocker dcBlockerL, dcBlockerR; // on the voice sum, before the delay
    StereoReverb reverb;              // bit-identical to juce::Reverb
    bool reverbActive = false;
    int reverbTail = 0;
    int delayTail = 0;
    float sampleRate = 48000.0f;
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
