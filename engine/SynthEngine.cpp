/*
 * Stores the sample rate and the latest parameter set, and fills the requested stretch of both
 * channels with silence; the note and MIDI handlers leave the state as it is.
 */
#include "engine/SynthEngine.h"

// Placeholder bodies; the full engine replaces them.
void SynthEngine::prepare (double rate)
{
    // TopazWrenProcessor::processBlock puts out silence while this is false, so prepare has to run
    // before any rendering.
    prepared = true;
    sampleRate = (float) rate;
    invSampleRate = 1.0f / sampleRate;
}

void SynthEngine::applyParameters (const EngineParams& p) { params = p; }
void SynthEngine::handleMidiEvent (const juce::MidiMessage&) {}

void SynthEngine::renderBlock (float* left, float* right, int startSample, int numSamples)
{
    // The range is half-open: start 64 with 32 samples writes indices 64 to 95, and a count of
    // zero writes nothing.
    for (int i = startSample; i < startSample + numSamples; ++i)
        left[i] = right[i] = 0.0f;
}

void SynthEngine::resetVoices() {}
void SynthEngine::noteOn (int, float) {}
void SynthEngine::noteOff (int) {}
void SynthEngine::setSustainPedal (bool) {}
void SynthEngine::startVoice (SynthVoice&, int, float, float, float, float, bool, bool, uint64_t, float) {}
void SynthEngine::startStackedNote (int, float, bool, bool) {}
SynthVoice* SynthEngine::findVoice (int, const SynthVoice*) { return &voices[0]; }
