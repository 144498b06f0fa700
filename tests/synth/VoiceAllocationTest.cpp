/*
 * Pins down which voices a note gets in each voice mode, and how voices start, glide, release and
 * reset. The tests drive an EngineFixture with notes, controllers or raw MIDI messages, then read
 * the engine's state directly. Many checks follow a call with no render between, so they see what
 * the call itself did; renders serve to move envelopes, pitch and delay on to a known point. The
 * sample rate is 48000 Hz throughout, so 4800 samples are 0.1 s.
 */
#include "EngineFixture.h"
#include "engine/synth/VoiceDsp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
    // These go into voice_mode as plain ints, so the numbers must match the ones the engine uses
    // for its modes.
    enum Mode
    {
        poly = 0,
        duo = 1,
        unison = 2,
        mono = 3
    };

    EngineParams inMode (int mode)
    {
        EngineParams p;
        p.voice_mode = mode;
        return p;
    }

    // Gives the lowest index whose gate is on for this note, or -1. A releasing voice has its gate
    // off, so it counts as not playing although it may still be heard. Where several voices share
    // a note, as in duo and unison, only the first is reported.
    int voiceIndexPlaying (const SynthEngine& e, int note)
    {
        for (size_t i = 0; i < e.voices.size(); ++i)
            if (e.voices[i].gate && e.voices[i].note == note)
                return (int) i;

        return -1;
    }

    // Goes by envelope stage, not gate, so a releasing voice is counted until it reaches Idle.
    int soundingVoices (const SynthEngine& e)
    {
        int count = 0;

        for (const auto& v : e.voices)
            count += v.ampEnv.stage != Idle ? 1 : 0;

        return count;
    }
}

TEST (VoiceAllocation, PolyStealsTheOldestAndReusesAReleasingNote)
{
    EngineFixture f (48000.0, inMode (poly));

    for (int i = 0; i < 8; ++i)
    {
        // Notes 60 to 67 fill voices 0 to 7 in order, so below, note n is found in voice n - 60.
        f.noteOn (60 + i);
        f.render (64);
        EXPECT_EQ (voiceIndexPlaying (f.engine, 60 + i), i);
    }

    f.noteOn (80);
    EXPECT_EQ (voiceIndexPlaying (f.engine, 80), 0) << "the ninth note steals the oldest start";
    EXPECT_EQ (voiceIndexPlaying (f.engine, 60), -1);

    // A releasing note played again while it still sounds takes its own voice back, even
    // though another voice is releasing too.
    f.noteOff (63);
    f.noteOff (65);
    f.render (64);
    f.noteOn (65);
    // Notes 63 and 65 were in voices 3 and 5. Taking the first releasing voice would give 3.
    EXPECT_EQ (voiceIndexPlaying (f.engine, 65), 5);
    EXPECT_EQ (f.engine.voices[5].ampEnv.stage, Attack);
}

TEST (VoiceAllocation, PolyTakesTheQuietestReleasingVoiceBeforeStealing)
{
    EngineFixture f (48000.0, inMode (poly));

    for (int i = 0; i < 8; ++i)
        f.noteOn (60 + i);

    f.render (4800);
    f.noteOff (62);
    f.render (2400);
    f.noteOff (66);
    f.render (240);

    // Voice 2 has released longest, so it is quieter than voice 6.
    f.noteOn (90);
    // Voice 2 has released for 2400 + 240 = 2640 samples (55 ms), voice 6 for 240 (5 ms). Voice 0
    // is the oldest start, but it is still held and must not be stolen while a releasing voice is
    // available.
    EXPECT_EQ (voiceIndexPlaying (f.engine, 90), 2);
}

TEST (VoiceAllocation, EachModeGivesItsVoicesDetunePanAndGain)
{
    struct Expected
    {
        int voice;
        float detune, panL, panR, gain;
    };

    struct Case
    {
        int mode;
        std::vector<Expected> voices;
    };

    // The detunes belong to the depth of 0.5 set below. Duo and unison list their first and last
    // voices, which mirror each other. Each pan pair has constant power: for duo, 0.9511 squared
    // plus 0.3090 squared is about 1. The pans are rounded to four decimals, hence their wider
    // tolerance.
    const Case cases[] = {
        { poly, { { 0, 0.0f, 0.7853f, 0.6191f, 0.55f } } },
        { duo, { { 0, -0.15f, 0.9511f, 0.3090f, 0.42f }, { 1, 0.15f, 0.3090f, 0.9511f, 0.42f } } },
        { unison, { { 0, -0.25f, 0.9931f, 0.1175f, 0.26f }, { 7, 0.25f, 0.1175f, 0.9931f, 0.26f } } },
        { mono, { { 0, 0.0f, 0.7071f, 0.7071f, 0.6f } } },
    };

    for (const auto& c : cases)
    {
        EngineFixture f (48000.0, inMode (c.mode));
        f.params.voice_depth = 0.5f;
        // No block is rendered in this test, so the changed depth is handed to the engine
        // explicitly before the note starts.
        f.engine.applyParameters (f.params);
        f.noteOn (60);

        EXPECT_EQ (soundingVoices (f.engine), c.mode == unison ? 8 : (c.mode == duo ? 2 : 1)) << c.mode;

        for (const auto& e : c.voices)
        {
            const auto& v = f.engine.voices[(size_t) e.voice];
            EXPECT_EQ (v.note, 60);
            EXPECT_NEAR (v.detune, e.detune, 1.0e-6f) << "mode " << c.mode << " voice " << e.voice;
            EXPECT_NEAR (v.panL, e.panL, 1.0e-4f) << "mode " << c.mode << " voice " << e.voice;
            EXPECT_NEAR (v.panR, e.panR, 1.0e-4f) << "mode " << c.mode << " voice " << e.voice;
            EXPECT_FLOAT_EQ (v.gain, e.gain);
        }
    }

    EngineFixture f (48000.0, inMode (poly));

    // It takes eight held notes to reach voice 7, whose pan is that of voice 0 in the table with
    // left and right swapped.
    for (int i = 0; i < 8; ++i)
        f.noteOn (60 + i);

    EXPECT_NEAR (f.engine.voices[7].panL, 0.6191f, 1.0e-4f);
    EXPECT_NEAR (f.engine.voices[7].panR, 0.7853f, 1.0e-4f);
}

TEST (VoiceAllocation, MonoIsLegatoAndReturnsToTheHeldNote)
{
    EngineFixture f (48000.0, inMode (mono));
    f.params.voice_depth = 0.5f;
    auto& v = f.engine.voices[0];

    f.noteOn (60, 50);
    f.render (4800);
    // The checks below read Decay as "not retriggered", which means something only once the first
    // attack is over.
    ASSERT_EQ (v.ampEnv.stage, Decay);

    // Legato: no new attack, and with portamento 0 the pitch lands at once.
    f.noteOn (64, 120);
    EXPECT_EQ (v.ampEnv.stage, Decay);
    EXPECT_FLOAT_EQ (v.targetPitch, 64.0f);
    // The note sets targetPitch at once, but pitch moves during rendering, so one sample is needed
    // before it can be checked.
    f.render (1);
    EXPECT_FLOAT_EQ (v.pitch, 64.0f);

    // Back to C at the velocity of the E press.
    f.noteOff (64);
    EXPECT_EQ (v.ampEnv.stage, Decay);
    EXPECT_TRUE (v.gate);
    EXPECT_FLOAT_EQ (v.targetPitch, 60.0f);
    EXPECT_FLOAT_EQ (v.velocity, 120.0f / 127.0f);

    // Releasing 64 only fell back to 60, which was still held. This release empties the stack, and
    // that is what drops the gate.
    f.noteOff (60);
    EXPECT_FALSE (v.gate);
    EXPECT_EQ (v.ampEnv.stage, Release);
    EXPECT_EQ (f.engine.noteStackSize, 0);

    // From an empty stack the next note attacks again.
    f.noteOn (67);
    EXPECT_EQ (v.ampEnv.stage, Attack);
}

TEST (VoiceAllocation, MonoGlidesWithPortamento)
{
    EngineFixture f (48000.0, inMode (mono));
    f.params.portamento = 0.5f;
    auto& v = f.engine.voices[0];

    f.noteOn (60);
    f.render (480);
    EXPECT_FLOAT_EQ (v.pitch, 60.0f) << "a note from silence starts on its pitch";

    f.noteOn (72);
    f.render (24000);

    // Time constant 0.5 s: after 0.5 s, 1/e of the 12 semitones is left.
    EXPECT_NEAR (72.0f - v.pitch, 12.0f * std::exp (-1.0f), 0.01f);
}

// Unison follows the same held-note rules as mono, applied to all eight voices: 67 is taken
// without a new attack, its release returns to 60, and only the last release ends the sound.
TEST (VoiceAllocation, UnisonMovesAllEightVoicesTogether)
{
    EngineFixture f (48000.0, inMode (unison));
    f.noteOn (60);
    f.render (4800);
    f.noteOn (67);

    for (const auto& v : f.engine.voices)
    {
        EXPECT_EQ (v.note, 67);
        EXPECT_EQ (v.ampEnv.stage, Decay) << "no retrigger while a note is held";
    }

    f.noteOff (67);

    for (const auto& v : f.engine.voices)
        EXPECT_FLOAT_EQ (v.targetPitch, 60.0f);

    f.noteOff (60);

    for (const auto& v : f.engine.voices)
        EXPECT_EQ (v.ampEnv.stage, Release);
}

TEST (VoiceAllocation, SustainPedalHoldsReleasedNotesUntilItLifts)
{
    EngineFixture f (48000.0, inMode (poly));

    // 64 is the lowest value that counts as pedal down, and 63, sent below, the highest that
    // counts as up.
    f.controller (64, 64);
    f.noteOn (60);
    f.noteOff (60);
    EXPECT_EQ (voiceIndexPlaying (f.engine, 60), 0);
    EXPECT_TRUE (f.engine.sustained[60]);

    // Playing a sustained note again clears its mark: pedal up leaves it sounding.
    f.noteOn (62);
    f.noteOff (62);
    f.noteOn (62);

    f.controller (64, 63);
    EXPECT_FALSE (f.engine.sustainPedal);
    EXPECT_EQ (voiceIndexPlaying (f.engine, 60), -1);
    EXPECT_EQ (f.engine.voices[0].ampEnv.stage, Release);
    // The replayed note may have landed in another voice, so only its presence is checked, not its
    // index.
    EXPECT_NE (voiceIndexPlaying (f.engine, 62), -1);
}

TEST (VoiceAllocation, ResetControllers)
{
    // 123 releases with the normal release, ignoring the pedal.
    {
        EngineFixture f (48000.0, inMode (poly));
        f.controller (64, 127);
        f.noteOn (60);
        f.noteOn (64);
        f.render (480);
        f.controller (123, 0);

        // Both voices still sound while neither has its gate on: the notes were released, not cut.
        EXPECT_EQ (soundingVoices (f.engine), 2);
        EXPECT_EQ (voiceIndexPlaying (f.engine, 60), -1);
        EXPECT_EQ (voiceIndexPlaying (f.engine, 64), -1);
        EXPECT_FALSE (f.engine.sustainPedal);
        EXPECT_EQ (f.engine.voices[0].ampEnv.stage, Release);
    }

    // 120 silences at once and empties the delay lines.
    {
        EngineFixture f (48000.0, inMode (poly));
        f.params.delay_mix = 0.8f;
        f.noteOn (60);
        // Half a second of sound goes into the delay first, so an uncleared line would have
        // something to echo.
        f.render (24000);
        f.controller (120, 0);

        EXPECT_EQ (soundingVoices (f.engine), 0);

        // Nothing is left to echo within the delay time.
        const auto out = f.render (14000);
        EXPECT_EQ (peakOf (out.left, 0, out.left.size()), 0.0f);
        EXPECT_EQ (peakOf (out.right, 0, out.right.size()), 0.0f);
    }

    // 121 centres the wheels and lets the pedal go.
    {
        EngineFixture f (48000.0, inMode (poly));
        f.midi (juce::MidiMessage::pitchWheel (1, 0));
        f.controller (1, 127);
        f.midi (juce::MidiMessage::channelPressureChange (1, 64));
        f.controller (64, 127);
        // Only the pedal holds 60 now, while 62 is pressed again and its key stays down. Letting
        // the pedal go must release the first and keep the second.
        f.noteOn (60);
        f.noteOff (60);
        f.noteOn (62);
        f.noteOff (62);
        f.noteOn (62);
        f.render (480);
        const auto bendBefore = f.engine.bendSmoothed;

        f.controller (121, 0);
        EXPECT_EQ (f.engine.pitchBend, 0.0f);
        EXPECT_EQ (f.engine.modWheel, 0.0f);
        EXPECT_EQ (f.engine.pressure, 0.0f);
        EXPECT_FALSE (f.engine.sustainPedal);
        EXPECT_EQ (voiceIndexPlaying (f.engine, 60), -1);
        EXPECT_NE (voiceIndexPlaying (f.engine, 62), -1) << "its key is still down";

        // The smoothed bend glides back.
        f.render (1);
        // bendSmoothed was below zero. After one sample it must lie strictly between its old value
        // and 0: a jump to the centre fails the first check, no movement fails the second.
        EXPECT_LT (f.engine.bendSmoothed, 0.0f);
        EXPECT_GT (f.engine.bendSmoothed, bendBefore);
    }
}

TEST (VoiceAllocation, ChannelMessagesSetWheelPressureAndPedal)
{
    EngineFixture f (48000.0, inMode (poly));

    // The bend is (wheel - 8192) / 8192, so the highest wheel value, 16383, stops just short of 1.
    for (const auto& [wheel, bend] : { std::pair { 0, -1.0f }, { 8192, 0.0f }, { 16383, 8191.0f / 8192.0f } })
    {
        f.midi (juce::MidiMessage::pitchWheel (1, wheel));
        EXPECT_FLOAT_EQ (f.engine.pitchBend, bend);
    }

    f.midi (juce::MidiMessage::channelPressureChange (1, 127));
    EXPECT_FLOAT_EQ (f.engine.pressure, 1.0f);
    f.controller (1, 127);
    EXPECT_FLOAT_EQ (f.engine.modWheel, 1.0f);

    // Down and up alternate, so a message that had no effect would leave the previous state and
    // fail.
    for (const auto& [value, down] : { std::pair { 64, true }, { 63, false }, { 127, true }, { 0, false } })
    {
        f.controller (64, value);
        EXPECT_EQ (f.engine.sustainPedal, down) << value;
    }
}

TEST (VoiceAllocation, VelocityZeroIsANoteOff)
{
    for (const auto mode : { poly, duo, unison, mono })
    {
        // Both engines get the same history, then one gets an ordinary note-off and the other a
        // note-on with velocity 0. Their audio must match sample for sample, both where 64 is
        // released and where the voices return to the held 60.
        EngineFixture a (48000.0, inMode (mode));
        EngineFixture b (48000.0, inMode (mode));

        for (auto* f : { &a, &b })
        {
            f->noteOn (60);
            f->noteOn (64);
            f->render (2400);
        }

        a.noteOff (64);
        // The cast selects the overload that takes the raw velocity byte.
        b.midi (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 0));

        const auto outA = a.render (9600);
        const auto outB = b.render (9600);
        EXPECT_EQ (outA.left, outB.left) << mode;
        EXPECT_EQ (outA.right, outB.right) << mode;
        EXPECT_EQ (voiceIndexPlaying (b.engine, 64), -1);
    }
}

TEST (VoiceAllocation, InvalidNoteBytesAreIgnoredAndVelocityIsClamped)
{
    EngineFixture f (48000.0, inMode (poly));

    // Note numbers end at 127, so 128 is the first invalid one. Building the messages from raw
    // bytes lets such values through.
    f.midi (juce::MidiMessage (0x90, 200, 100));
    f.midi (juce::MidiMessage (0x90, 128, 100));
    f.midi (juce::MidiMessage (0x80, 255, 0));
    EXPECT_EQ (soundingVoices (f.engine), 0);

    f.midi (juce::MidiMessage (0x90, 60, 200));
    ASSERT_EQ (voiceIndexPlaying (f.engine, 60), 0);
    // Without the clamp, 200 / 127 would give about 1.57.
    EXPECT_FLOAT_EQ (f.engine.voices[0].velocity, 1.0f);
}

// Each voice a start touches draws exactly one number, its cutoff offset; every other
// voice's generator stays where it was.
TEST (VoiceAllocation, EveryVoiceStartDrawsOneCutoffOffset)
{
    // `before` sets the scene, `event` is the step under test, and `started` lists the voices that
    // must draw during it.
    struct Case
    {
        const char* what;
        int mode;
        std::function<void (EngineFixture&)> before, event;
        std::vector<size_t> started;
    };

    // The notes are captured by value because the returned function runs after the argument of
    // this call is gone.
    const auto play = [] (std::vector<int> notes) {
        return [notes] (EngineFixture& f) { for (const auto n : notes) f.noteOn (n); };
    };

    // In mono, releasing a note below the top also draws for voice 0, although the top note stays
    // the same. Only the release that empties the stack draws nothing.
    const Case cases[] = {
        { "poly note", poly, play ({ 60 }), play ({ 64 }), { 1 } },
        { "duo note", duo, play ({ 60 }), play ({ 64 }), { 2, 3 } },
        { "unison legato note", unison, play ({ 60 }), play ({ 64 }), { 0, 1, 2, 3, 4, 5, 6, 7 } },
        { "mono legato note", mono, play ({ 60 }), play ({ 64 }), { 0 } },
        { "mono release of the top note", mono, play ({ 60, 64 }), [] (EngineFixture& f) { f.noteOff (64); }, { 0 } },
        { "mono release of a note below the top", mono, play ({ 60, 64 }), [] (EngineFixture& f) { f.noteOff (60); }, { 0 } },
        { "mono release of the last note", mono, play ({ 60 }), [] (EngineFixture& f) { f.noteOff (60); }, {} },
    };

    for (const auto& c : cases)
    {
        auto p = inMode (c.mode);
        // Drift scales the offset; at 0 every offset would be 0 and the values would prove little.
        p.drift = 0.7f;
        EngineFixture f (48000.0, p);
        c.before (f);
        f.render (64);

        const auto before = f.engine.voices;
        c.event (f);

        for (size_t i = 0; i < before.size(); ++i)
        {
            // A copy of the seed from before the event. voiceRandom advances it once, so finding
            // the engine's seed equal to it shows that exactly one number was drawn.
            auto seed = before[i].seed;
            const auto isStarted = std::find (c.started.begin(), c.started.end(), i) != c.started.end();

            if (! isStarted)
            {
                EXPECT_EQ (f.engine.voices[i].seed, seed) << c.what << " voice " << i;
                EXPECT_EQ (f.engine.voices[i].cutoffOffset, before[i].cutoffOffset) << c.what << " voice " << i;
                continue;
            }

            // A draw of 0.75 gives 0.5 * 0.18 * 0.7 = 0.063, and the offset stays within 0.126
            // either way. The comparison is exact, so regrouping the product could change the last
            // bit and fail.
            const auto expected = (2.0f * voiceRandom (seed) - 1.0f) * 0.18f * 0.7f;
            EXPECT_EQ (f.engine.voices[i].seed, seed) << c.what << " voice " << i;
            EXPECT_EQ (f.engine.voices[i].cutoffOffset, expected) << c.what << " voice " << i;
        }
    }
}

// The full reset stops voices and clears the note memory and the effects' contents, and
// nothing else: the delay's position, filters and time, both tails, the modulation clocks
// and controllers, and the voices' oscillators and generators run on.
TEST (VoiceAllocation, ResetVoicesTouchesOnlyWhatItClears)
{
    for (const auto viaController : { false, true })
    {
        auto p = inMode (mono);
        p.delay_mix = 0.6f;
        p.reverb_mix = 0.5f;
        EngineFixture f (48000.0, p);
        // Controllers are moved off their rest positions so that keeping them can be told from
        // clearing them; wheel 12000 is a bend of 3808 / 8192, about 0.46.
        f.midi (juce::MidiMessage::pitchWheel (1, 12000));
        f.controller (1, 90);
        f.midi (juce::MidiMessage::channelPressureChange (1, 40));
        f.controller (64, 127);
        // 60 stays held and 67 is released under the pedal, which gives the reset a held key, a
        // sustained note and a note stack to clear.
        f.noteOn (60);
        f.noteOn (67);
        f.noteOff (67);
        f.render (20000);

        // `e` follows the live engine, while the values below are copies taken before the reset.
        const auto& e = f.engine;
        const auto delay = e.delay;
        const auto voice = e.voices[0];
        const auto kept = std::vector<float> { e.lfoPhase, e.vibratoPhase, e.pitchBend, e.modWheel, e.pressure,
                                               e.bendSmoothed, e.lastVelocity };
        const auto tails = std::pair { e.delayTail, e.reverbTail };
        const auto counter = e.voiceCounter;

        // Nothing is rendered between the reset and the checks, since that would advance the
        // positions and phases compared for equality. Both routes must leave the same state.
        if (viaController)
            f.controller (120, 0);
        else
            f.engine.resetVoices();

        const auto what = viaController ? "controller 120" : "resetVoices";
        EXPECT_EQ (e.voices[0].ampEnv.stage, Idle) << what;
        EXPECT_EQ (e.voices[0].modEnv.level, 0.0f) << what;
        EXPECT_EQ (e.voices[0].note, -1) << what;
        EXPECT_FALSE (e.voices[0].gate) << what;
        EXPECT_EQ (e.voices[0].s1, 0.0f) << what;
        EXPECT_EQ (e.noteStackSize, 0) << what;
        EXPECT_FALSE (e.sustainPedal) << what;
        EXPECT_FALSE (e.keyHeld[60]) << what;
        EXPECT_FALSE (e.sustained[67]) << what;
        // The lines are emptied in place: their contents are zero, yet writePos below has not
        // moved.
        EXPECT_EQ (peakOf (e.delay.lineL, 0, e.delay.lineL.size()), 0.0f) << what;
        EXPECT_EQ (peakOf (e.delay.lineR, 0, e.delay.lineR.size()), 0.0f) << what;

        EXPECT_EQ (e.delay.writePos, delay.writePos) << what;
        EXPECT_EQ (e.delay.hpL, delay.hpL) << what;
        EXPECT_EQ (e.delay.dampR, delay.dampR) << what;
        EXPECT_EQ (e.delay.delaySamples, delay.delaySamples) << what;
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ ((std::pair { e.delayTail, e.reverbTail }), tails) << what;
        EXPECT_EQ ((std::vector<float> { e.lfoPhase, e.vibratoPhase, e.pitchBend, e.modWheel, e.pressure,
                                         e.bendSmoothed, e.lastVelocity }), kept) << what;
        EXPECT_EQ (e.voiceCounter, counter) << what;
        EXPECT_EQ (e.voices[0].phase1, voice.phase1) << what;
        EXPECT_EQ (e.voices[0].pitch, voice.pitch) << what;
        EXPECT_EQ (e.voices[0].seed, voice.seed) << what;
        EXPECT_EQ (e.voices[0].drift1, voice.drift1) << what;
        EXPECT_EQ (e.voices[0].startOrder, voice.startOrder) << what;
    }
}
