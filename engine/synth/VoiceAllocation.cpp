/*
 * Turns MIDI messages into voice starts, releases and controller values. handleMidiEvent decodes a
 * message; noteOn then either asks findVoice for voices (poly and duo) or pushes the note on a
 * stack that drives voice 0 or all voices (mono and unison). keyHeld and sustained together decide
 * when a released key really reaches noteOff. Starting and releasing set gates, pitches and
 * envelope stages but leave envelope levels alone, and findVoice reads those same fields to choose
 * the next voice.
 */
#include "engine/synth/SynthEngine.h"

#include "engine/synth/VoiceDsp.h"

#include <cmath>

namespace
{
    // The order matters: noteOff treats values below unison as modes without a note stack.
    enum VoiceMode : int
    {
        poly = 0,
        duo = 1,
        unison = 2,
        mono = 3
    };

    constexpr float halfPi = 1.57079632679490f;

    // An idle envelope stays idle; moved to Release, a silent voice would no longer count as free
    // in findVoice. Releasing a voice twice changes nothing.
    void releaseVoice (SynthVoice& v)
    {
        v.gate = false;

        for (auto* env : { &v.ampEnv, &v.modEnv })
            if (env->stage != Idle)
                env->stage = Release;
    }

    float clampUnit (float x, float low)
    {
        return juce::jlimit (low, 1.0f, x);
    }
}

void SynthEngine::handleMidiEvent (const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    const auto size = message.getRawDataSize();

    if (size < 1)
        return;

    // The low four bits, the channel, are ignored, so all channels play the same voices. Missing
    // data bytes read as 0.
    const auto kind = (data[0] >> 4) & 0x0f;
    const auto byte1 = size > 1 ? (int) data[1] : 0;
    const auto byte2 = size > 2 ? (int) data[2] : 0;

    if (kind == 0x9 || kind == 0x8)
    {
        // The note arrays hold 128 entries; a larger note byte is not MIDI and is dropped.
        if (byte1 >= numNotes)
            return;

        // A note-on with velocity 0 is a note-off in MIDI and falls through to the release below.
        if (kind == 0x9 && byte2 > 0)
        {
            noteOn (byte1, juce::jmin (1.0f, message.getFloatVelocity()));
            return;
        }

        // Cleared even with the pedal down, so that lifting the pedal later finds the key up and
        // releases the note.
        keyHeld[(size_t) byte1] = false;

        if (sustainPedal)
            sustained[(size_t) byte1] = true;
        else
            noteOff (byte1);

        return;
    }

    if (kind == 0xe)
    {
        // The wheel sends 0 to 16383 with its centre at 8192, giving -1 to just under 1.
        pitchBend = clampUnit ((float) (message.getPitchWheelValue() - 8192) / 8192.0f, -1.0f);
        return;
    }

    if (kind == 0xd)
    {
        pressure = clampUnit ((float) message.getChannelPressureValue() / 127.0f, 0.0f);
        return;
    }

    if (kind == 0xb)
        handleController (byte1, byte2);
}

void SynthEngine::handleController (int number, int value)
{
    switch (number)
    {
        case 123: // all notes off: a normal release, whatever the pedal
            for (auto& v : voices)
                releaseVoice (v);

            // Forgetting keys and pedal too keeps a later pedal or key release from bringing back
            // an old stacked note.
            noteStackSize = 0;
            sustainPedal = false;
            keyHeld.fill (false);
            sustained.fill (false);
            break;

        case 120: // all sound off
            resetVoices();
            break;

        case 1:
            modWheel = clampUnit ((float) value / 127.0f, 0.0f);
            break;

        case 64:
            setSustainPedal (value >= 64);
            break;

        case 121: // reset all controllers; the smoothed bend glides back
            pitchBend = 0.0f;
            modWheel = 0.0f;
            pressure = 0.0f;
            sustainPedal = false;
            // Keys still down keep sounding; only notes held by the pedal alone are released.
            releaseSustainedNotes();
            break;

        default:
            break;
    }
}

void SynthEngine::noteOn (int note, float velocity)
{
    keyHeld[(size_t) note] = true;
    sustained[(size_t) note] = false;

    const bool glide = params.portamento > 0.0005f;

    if (params.voice_mode == poly)
    {
        auto* v = findVoice (note, nullptr);
        // The slot sets the pan: voice 0 sits at -0.15 and voice 7 at 0.15.
        const auto index = (float) (v - voices.data());
        ++voiceCounter;
        startVoice (*v, note, velocity, 0.0f, (index / 7.0f - 0.5f) * 0.3f, 0.55f, true, glide, voiceCounter, params.drift);
        return;
    }

    if (params.voice_mode == duo)
    {
        const auto d = params.voice_depth * 0.3f;

        auto* a = findVoice (note, nullptr);
        ++voiceCounter;
        startVoice (*a, note, velocity, -d, -0.6f, 0.42f, true, glide, voiceCounter, params.drift);

        // Excluding a guarantees that the pair uses two different voices.
        auto* b = findVoice (note, a);
        ++voiceCounter;
        startVoice (*b, note, velocity, d, 0.6f, 0.42f, true, glide, voiceCounter, params.drift);
        return;
    }

    // Read before the stack changes: only the first note restarts the envelopes, and later ones
    // glide even with portamento off.
    const bool wasEmpty = noteStackSize <= 0;
    // A repeated note moves to the top instead of appearing twice, so the stack never needs more
    // than numNotes entries.
    removeFromNoteStack (note);

    if (noteStackSize < numNotes)
        noteStack[(size_t) noteStackSize++] = note;

    startStackedNote (note, velocity, wasEmpty, glide || ! wasEmpty);
}

void SynthEngine::noteOff (int note)
{
    // In duo both voices of the pair carry the note, so the loop releases them together.
    if (params.voice_mode < unison)
    {
        for (auto& v : voices)
            if (v.gate && v.note == note)
                releaseVoice (v);

        return;
    }

    removeFromNoteStack (note);

    if (noteStackSize > 0)
    {
        // Falls back to the latest note still on the stack, without a new attack: with 60 and then
        // 64 held, releasing 64 glides back to 60.
        startStackedNote (noteStack[(size_t) noteStackSize - 1], lastVelocity, false, true);
        return;
    }

    for (auto& v : voices)
        if (v.gate)
            releaseVoice (v);
}

void SynthEngine::setSustainPedal (bool down)
{
    sustainPedal = down;

    if (! down)
        releaseSustainedNotes();
}

// A note whose key is still down only loses its mark; its own note-off ends it later.
void SynthEngine::releaseSustainedNotes()
{
    for (int note = 0; note < numNotes; ++note)
    {
        if (! sustained[(size_t) note])
            continue;

        sustained[(size_t) note] = false;

        if (! keyHeld[(size_t) note])
            noteOff (note);
    }
}

void SynthEngine::removeFromNoteStack (int note)
{
    // Compacts in place and keeps the order, so the newest note stays last: removing 64 from 60,
    // 64, 67 leaves 60, 67. kept never passes i, so no unread entry is overwritten.
    int kept = 0;

    for (int i = 0; i < noteStackSize; ++i)
        if (noteStack[(size_t) i] != note)
            noteStack[(size_t) kept++] = noteStack[(size_t) i];

    noteStackSize = kept;
}

void SynthEngine::startVoice (SynthVoice& v, int note, float velocity, float detune, float pan, float gain,
                              bool retrigger, bool glide, uint64_t startOrder, float driftAmount)
{
    v.gain = gain;
    v.note = note;
    v.gate = true;
    v.startOrder = startOrder;
    v.velocity = velocity;
    v.targetPitch = (float) note;
    v.detune = detune;

    // A glide needs a sounding voice to start from; otherwise the pitch jumps to the note.
    if (! glide || v.ampEnv.stage == Idle)
        v.pitch = (float) note;

    // Pan -1 to 1 becomes an angle from 0 to half pi, so panL and panR squared always add up to 1;
    // the centre gives about 0.707 each.
    const auto angle = (pan * 0.5f + 0.5f) * halfPi;
    v.panL = std::cos (angle);
    v.panR = std::sin (angle);

    v.cutoffOffset = (2.0f * voiceRandom (v.seed) - 1.0f) * 0.18f * driftAmount;

    // An idle voice needs an attack even on a legato start, or it would stay silent. The level is
    // not reset, so a stolen voice attacks from where it stands.
    if (retrigger || v.ampEnv.stage == Idle)
    {
        v.ampEnv.stage = Attack;
        v.modEnv.stage = Attack;
        v.lfoPhase = 0.0f;
    }
}

void SynthEngine::startStackedNote (int note, float velocity, bool retrigger, bool glide)
{
    lastVelocity = velocity;

    if (params.voice_mode == mono)
    {
        ++voiceCounter;
        startVoice (voices[0], note, velocity, 0.0f, 0.0f, 0.6f, retrigger, glide, voiceCounter, params.drift);
        return;
    }

    for (int i = 0; i < numVoices; ++i)
    {
        ++voiceCounter;
        // Runs evenly from -1 for voice 0 to 1 for voice 7 and sets both detune and pan.
        const auto spread = 2.0f * (float) i / 7.0f - 1.0f;
        startVoice (voices[(size_t) i], note, velocity, spread * params.voice_depth * 0.5f, spread * 0.85f, 0.26f,
                    retrigger, glide, voiceCounter, params.drift);
    }
}

// Tries the least audible choice first: in poly a releasing voice of the same note, then the idle
// voice started longest ago, then the quietest releasing one, and last the oldest held one. With
// eight voices and at most one excluded the result is never null, which the callers rely on.
SynthVoice* SynthEngine::findVoice (int note, const SynthVoice* exclude)
{
    if (params.voice_mode == poly)
        for (auto& v : voices)
            if (&v != exclude && v.note == note && v.ampEnv.stage != Idle && ! v.gate)
                return &v;

    SynthVoice* best = nullptr;

    for (auto& v : voices)
        if (&v != exclude && v.ampEnv.stage == Idle && (best == nullptr || v.startOrder < best->startOrder))
            best = &v;

    if (best != nullptr)
        return best;

    for (auto& v : voices)
        if (&v != exclude && ! v.gate && (best == nullptr || v.ampEnv.level < best->ampEnv.level))
            best = &v;

    if (best != nullptr)
        return best;

    for (auto& v : voices)
        if (&v != exclude && (best == nullptr || v.startOrder < best->startOrder))
            best = &v;

    return best;
}

void silenceVoice (SynthVoice& v)
{
    v.gate = false;
    v.ampEnv.stage = v.modEnv.stage = Idle;
    v.ampEnv.level = v.modEnv.level = 0.0f;
    // Matches no MIDI note. startOrder is kept, so idle voices are still reused oldest first.
    v.note = -1;
    v.s1 = v.s2 = v.s3 = v.s4 = 0.0f;
    v.ic1 = v.ic2 = 0.0f;
}

// Also runs when applyParameters sees a new voice mode, so no voice or stacked note outlives the
// mode that started it. Delay and reverb tails are cut too, while bend, wheel and pressure keep
// their values.
void SynthEngine::resetVoices()
{
    for (auto& v : voices)
        silenceVoice (v);

    noteStackSize = 0;
    sustainPedal = false;
    keyHeld.fill (false);
    sustained.fill (false);

    std::fill (delay.lineL.begin(), delay.lineL.end(), 0.0f);
    std::fill (delay.lineR.begin(), delay.lineR.end(), 0.0f);
    dcBlockerL.reset();
    dcBlockerR.reset();
    reverb.reset();
}
