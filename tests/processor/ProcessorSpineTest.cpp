/*
 * Runs the processor through its audio callback and checks the path from MIDI and parameter values
 * to output samples. Counters and masks such as noteOnCounter, pendingProgram and
 * voiceActivityMask show what a block did, and handleUpdateNowIfNeeded carries out what the block
 * put off. The parameter tests store values, call snapshotParameters and read the result through a
 * table of field readers in layout order. Several tests first assert that there is sound, since
 * comparing two silent buffers would prove nothing.
 */
#include "engine/processor/MidiValidation.h"
#include "engine/synth/OutputGuard.h"
#include "engine/processor/ParameterLayout.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    // Silence gives -1, which is below any event offset, so a test that asks for a start at or
    // after the offset also fails when nothing sounds.
    int firstNonZero (const juce::AudioBuffer<float>& buffer, int channel)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (buffer.getSample (channel, i) != 0.0f)
                return i;

        return -1;
    }

    float peak (const juce::AudioBuffer<float>& buffer)
    {
        return buffer.getMagnitude (0, buffer.getNumSamples());
    }
}

TEST (ProcessorSpine, DescribesItselfToTheHost)
{
    TopazWrenProcessor processor;
    EXPECT_EQ (processor.getName(), "Topaz Wren Vesper");
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 4.0);
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getBusCount (true), 0);
    EXPECT_EQ (processor.getBusCount (false), 1);

    // Builds a layout with a single output bus and no inputs, matching the bus counts checked
    // above.
    auto layoutWith = [] (juce::AudioChannelSet set)
    {
        TopazWrenProcessor::BusesLayout layout;
        layout.outputBuses.add (set);
        return layout;
    };

    EXPECT_TRUE (processor.isBusesLayoutSupported (layoutWith (juce::AudioChannelSet::stereo())));
    EXPECT_TRUE (processor.isBusesLayoutSupported (layoutWith (juce::AudioChannelSet::mono())));
    EXPECT_FALSE (processor.isBusesLayoutSupported (layoutWith (juce::AudioChannelSet::create5point1())));
}

TEST (ProcessorSpine, UnpreparedProcessorIsSilentAndLeavesMidiAlone)
{
    TopazWrenProcessor processor;
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.applyGain (0.0f);
    // This one sample proves that the processor clears the buffer itself; an untouched buffer
    // would still have a peak of 0.5.
    buffer.setSample (0, 3, 0.5f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

    processor.processBlock (buffer, midi);
    EXPECT_EQ (peak (buffer), 0.0f);
    EXPECT_EQ (midi.getNumEvents(), 1);
    EXPECT_EQ (processor.noteOnCounter.load(), 0);
}

TEST (ProcessorSpine, EmptyBlocksReturnAtOnce)
{
    ProcessorHarness h;
    // 0x55 is a marker: no voice is sounding, so a block that was really processed would replace
    // it with 0.
    h.processor->voiceActivityMask = 0x55;

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

    juce::AudioBuffer<float> noSamples (2, 0);
    h.processor->processBlock (noSamples, midi);
    juce::AudioBuffer<float> noChannels (0, 64);
    h.processor->processBlock (noChannels, midi);

    EXPECT_EQ (midi.getNumEvents(), 1);
    EXPECT_EQ (h.processor->noteOnCounter.load(), 0);
    EXPECT_EQ (h.processor->voiceActivityMask.load(), 0x55);
}

TEST (ProcessorSpine, RatesOutsideTheRangeRunAt44100)
{
    // Both limits, 8000 and 768000, are still accepted. NaN needs its own case because every
    // ordered comparison with it is false, so a test for "too low or too high" alone would let it
    // through.
    struct RateCase { double requested, used; };
    for (auto c : { RateCase { 48000.0, 48000.0 }, RateCase { 8000.0, 8000.0 }, RateCase { 768000.0, 768000.0 },
                    RateCase { 7999.0, 44100.0 }, RateCase { 800000.0, 44100.0 }, RateCase { 0.0, 44100.0 },
                    RateCase { std::numeric_limits<double>::quiet_NaN(), 44100.0 } })
    {
        TopazWrenProcessor processor;
        processor.prepareToPlay (c.requested, 256);
        // The engine keeps the rate as a float and the processor as a double; both must hold the
        // rate in use, not the one requested.
        EXPECT_FLOAT_EQ (processor.engine.sampleRate, (float) c.used) << c.requested;
        EXPECT_DOUBLE_EQ (processor.preparedSampleRate.load(), c.used);
    }
}

TEST (ProcessorSpine, NoteOnCounterSkipsVelocityZero)
{
    ProcessorHarness h;
    // A note-on with velocity 0 is a note-off in MIDI, so only notes 60 and 64 count. Velocity 1
    // is the lowest that still starts a note.
    h.noteOn (60, 100, 0);
    h.noteOn (62, 0, 1);
    h.noteOn (64, 1, 2);
    h.render (128);
    EXPECT_EQ (h.processor->noteOnCounter.load(), 2);
}

TEST (ProcessorSpine, EventsActAtTheirSamplePosition)
{
    // The oscillators start at the midpoint of their edge, so the very first sample of a
    // note may be 0; sound must begin within two samples of the event, never before it.
    for (int offset : { 0, 100, 509 })
    {
        // Offset 509 is the last that leaves room for the two-sample tolerance: 509 + 2 = 511, the
        // final sample of the block.
        ProcessorHarness h (48000.0, 512);
        // A slow attack could keep the first samples at zero and make the note seem late, so the
        // attack is made very short.
        h.setPlain ("amp_a", 0.0005f);
        h.noteOn (69, 127, offset);
        const auto start = firstNonZero (h.render (512), 0);
        EXPECT_GE (start, offset);
        EXPECT_LE (start, offset + 2);
    }
}

TEST (ProcessorSpine, EventBeyondTheBlockActsAtItsEnd)
{
    ProcessorHarness h (48000.0, 256);
    // The event is taken in by the first block, where the counter already shows it, but at the
    // block's end no samples are left to sound. The note is first heard in the second block.
    h.noteOn (69, 127, 1000);
    const auto first = h.render (256);
    EXPECT_EQ (peak (first), 0.0f);
    EXPECT_EQ (h.processor->noteOnCounter.load(), 1);

    const auto second = h.render (256);
    EXPECT_GT (peak (second), 0.0f);
}

TEST (ProcessorSpine, MalformedMidiIsDropped)
{
    // Note-on and controller messages need two data bytes after the status byte, and a data byte
    // ends at 127. Here two messages lack their last byte, and one has note 0xc8, which is 200.
    const juce::uint8 truncatedNoteOn[] = { 0x90, 60 };
    const juce::uint8 noteBeyondRange[] = { 0x90, 0xc8, 100 };
    const juce::uint8 truncatedController[] = { 0xb0, 43 };

    EXPECT_FALSE (isWellFormedChannelMessage (juce::MidiMessage (truncatedNoteOn, 2)));
    EXPECT_FALSE (isWellFormedChannelMessage (juce::MidiMessage (noteBeyondRange, 3)));
    EXPECT_FALSE (isWellFormedChannelMessage (juce::MidiMessage (truncatedController, 2)));
    // A program change is complete with two bytes, so the check has to go by the kind of message
    // and not by one fixed length.
    EXPECT_TRUE (isWellFormedChannelMessage (juce::MidiMessage::programChange (1, 5)));
    EXPECT_TRUE (isWellFormedChannelMessage (juce::MidiMessage::noteOn (1, 127, (juce::uint8) 127)));

    ProcessorHarness h;
    juce::MidiBuffer midi;
    // The raw bytes go straight into the buffer, so the processor itself has to drop them. A
    // controller message let through without its value would show up in pendingCC[43].
    midi.addEvent (truncatedNoteOn, 2, 0);
    midi.addEvent (noteBeyondRange, 3, 1);
    midi.addEvent (truncatedController, 2, 2);
    juce::AudioBuffer<float> buffer (2, 128);
    h.processor->processBlock (buffer, midi);

    EXPECT_EQ (h.processor->noteOnCounter.load(), 0);
    EXPECT_EQ (h.processor->pendingCC[43].load(), -1);
    EXPECT_EQ (peak (buffer), 0.0f);
}

TEST (ProcessorSpine, ProgramChangeReachesTheAsyncUpdate)
{
    ProcessorHarness h;
    h.addEvent (juce::MidiMessage::programChange (1, 3), 10);
    h.render (128);
    // The audio block only notes the number; the preset is loaded in the update, which then sets
    // the slot back to -1. The preset's name is checked as well, because the program number alone
    // does not prove that the sound changed.
    EXPECT_EQ (h.processor->pendingProgram.load(), 3);

    h.processor->handleUpdateNowIfNeeded();
    EXPECT_EQ (h.processor->pendingProgram.load(), -1);
    EXPECT_EQ (h.processor->getCurrentProgram(), 3);
    EXPECT_EQ (h.processor->presets.getCurrentPreset().name, "Facet Lead");
}

TEST (ProcessorSpine, ProgramChangeBeyondTheTableIsDropped)
{
    ProcessorHarness h;
    h.addEvent (juce::MidiMessage::programChange (1, 100), 0);
    h.render (128);
    h.processor->handleUpdateNowIfNeeded();
    EXPECT_EQ (h.processor->getCurrentProgram(), 0);
}

TEST (OutputGuard, ClampsFiniteSamplesAndFlagsNonFinite)
{
    // The left channel is clamped to 1, -1, 0.25 and -1. On the right, 0.5 is kept, the NaN ends
    // the walk, and the 2 after it stays as it was, so a true result means the buffer is not fully
    // clamped and must not be played.
    juce::AudioBuffer<float> buffer (2, 4);
    const float left[] = { 1.5f, -3.0f, 0.25f, -1.0f };
    const float right[] = { 0.5f, std::numeric_limits<float>::quiet_NaN(), 2.0f, 0.0f };
    buffer.copyFrom (0, 0, left, 4);
    buffer.copyFrom (1, 0, right, 4);

    EXPECT_TRUE (clampOutputAndFindNonFinite (buffer));
    EXPECT_EQ (buffer.getSample (0, 0), 1.0f);
    EXPECT_EQ (buffer.getSample (0, 1), -1.0f);
    EXPECT_EQ (buffer.getSample (0, 2), 0.25f);
    EXPECT_EQ (buffer.getSample (1, 0), 0.5f);
    EXPECT_EQ (buffer.getSample (1, 3 - 1), 2.0f);   // the walk of that channel stopped at the NaN

    juce::AudioBuffer<float> finite (1, 2);
    // The largest float is still finite, so it is clamped to 1 like any loud sample and does not
    // raise the flag.
    finite.setSample (0, 0, std::numeric_limits<float>::max());
    finite.setSample (0, 1, -0.5f);
    EXPECT_FALSE (clampOutputAndFindNonFinite (finite));
    EXPECT_EQ (finite.getSample (0, 0), 1.0f);
}

TEST (OutputGuard, NonFiniteOutputSilencesTheBlockAndResetsVoices)
{
    ProcessorHarness h;
    h.noteOn (60);
    h.render (1024);
    // At least one voice must be sounding, or the NaN gain would never reach the output and the
    // idle voices below would prove nothing.
    ASSERT_NE (h.processor->voiceActivityMask.load(), 0);

    // A non-finite voice gain turns every output sample into NaN.
    for (auto& voice : h.processor->engine.voices)
        voice.gain = std::numeric_limits<float>::quiet_NaN();

    const auto out = h.render (128);
    EXPECT_EQ (peak (out), 0.0f);

    // Clearing the block is not enough: voices left running would carry on into the next one, so
    // each envelope must be back at Idle.
    for (const auto& voice : h.processor->engine.voices)
        EXPECT_EQ (voice.ampEnv.stage, Idle);

    // The scope saw that block's samples before the guard cleared it.
    EXPECT_GE (h.processor->scopeFifo.getNumReady(), 1024 + 128);
}

TEST (ProcessorSpine, MonoBusRendersTheStereoSoundFolded)
{
    for (int blockSize : { 128, 2048 })
    {
        ProcessorHarness stereo (48000.0, blockSize, 2);
        ProcessorHarness mono (48000.0, blockSize, 1);

        // Both processors get the same setting and the same notes at the same samples, so the bus
        // width is the only difference. The delay is turned up so that the effects are part of the
        // comparison.
        for (auto* h : { &stereo, &mono })
        {
            h->setPlain ("delay_mix", 0.4f);
            h->noteOn (48, 110);
            h->noteOn (55, 90, 7);
        }

        const auto s = stereo.render (8192);
        const auto m = mono.render (8192);
        ASSERT_GT (peak (s), 0.01f);

        // The mono output is the average of left and right, not their sum, so two equal channels
        // keep their level. The tolerance leaves room for float rounding.
        for (int i = 0; i < 8192; ++i)
            ASSERT_NEAR (m.getSample (0, i), (s.getSample (0, i) + s.getSample (1, i)) * 0.5f, 1e-6f) << i;
    }
}

TEST (ProcessorSpine, ScopeReceivesTheMonoMixAndDropsWhatDoesNotFit)
{
    ProcessorHarness h;
    h.noteOn (60);
    const auto out = h.render (128);

    int start1, size1, start2, size2;
    // A ring buffer hands out two ranges in case the data wraps. The FIFO was empty before this
    // render, so all 128 samples must be in the first range, and the loop can index from start1
    // alone.
    h.processor->scopeFifo.prepareToRead (128, start1, size1, start2, size2);
    ASSERT_EQ (size1, 128);

    for (int i = 0; i < 128; ++i)
        EXPECT_FLOAT_EQ (h.processor->scopeBuffer[(size_t) (start1 + i)],
                         (out.getSample (0, i) + out.getSample (1, i)) * 0.5f);

    h.processor->scopeFifo.finishedRead (size1 + size2);

    // With 8191 unread samples a new block sends nothing.
    h.processor->scopeFifo.reset();
    // This only moves the FIFO's write position; no samples are stored. The next block then finds
    // 8191 unread, and the count must not change.
    h.processor->scopeFifo.prepareToWrite (8191, start1, size1, start2, size2);
    h.processor->scopeFifo.finishedWrite (size1 + size2);
    h.render (128);
    EXPECT_EQ (h.processor->scopeFifo.getNumReady(), 8191);
}

TEST (ProcessorSpine, VoiceActivityMaskFollowsSoundingVoices)
{
    ProcessorHarness h;
    h.noteOn (60);
    h.noteOn (64);
    h.render (2048);
    // Each sounding voice sets one bit, so two notes on the first two voices give 1 + 2 = 0x03.
    EXPECT_EQ (h.processor->voiceActivityMask.load(), 0x03);

    // All sound off cuts the voices without their release, so the mask is already 0 after a single
    // short render.
    h.addEvent (juce::MidiMessage::allSoundOff (1));
    h.render (128);
    EXPECT_EQ (h.processor->voiceActivityMask.load(), 0);
}

namespace
{
    using FieldReader = float (*) (const EngineParams&);

    // A lambda without captures converts to a plain function pointer, so the readers fit in one
    // array. The cast to float gives fields of different types one common form.
    #define TOPAZ_FIELD(name) [] (const EngineParams& e) { return (float) e.name; }

    // The engine record's field for each parameter, in layout order.
    const FieldReader fieldsInLayoutOrder[] = {
        TOPAZ_FIELD (vco1_wave), TOPAZ_FIELD (vco1_oct), TOPAZ_FIELD (vco1_pitch), TOPAZ_FIELD (vco1_shape),
        TOPAZ_FIELD (vco2_wave), TOPAZ_FIELD (vco2_oct), TOPAZ_FIELD (vco2_pitch), TOPAZ_FIELD (vco2_shape),
        TOPAZ_FIELD (xmod), TOPAZ_FIELD (pitch_eg), TOPAZ_FIELD (sync), TOPAZ_FIELD (ring),
        TOPAZ_FIELD (mix_vco1), TOPAZ_FIELD (mix_vco2), TOPAZ_FIELD (mix_noise), TOPAZ_FIELD (cutoff),
        TOPAZ_FIELD (resonance), TOPAZ_FIELD (filter_eg), TOPAZ_FIELD (filter_poles), TOPAZ_FIELD (key_track),
        TOPAZ_FIELD (filter_vel), TOPAZ_FIELD (amp_a), TOPAZ_FIELD (amp_d), TOPAZ_FIELD (amp_s),
        TOPAZ_FIELD (amp_r), TOPAZ_FIELD (eg_a), TOPAZ_FIELD (eg_d), TOPAZ_FIELD (eg_s),
        TOPAZ_FIELD (eg_r), TOPAZ_FIELD (lfo_wave), TOPAZ_FIELD (lfo_rate), TOPAZ_FIELD (lfo_int),
        TOPAZ_FIELD (lfo_target), TOPAZ_FIELD (lfo_sync), TOPAZ_FIELD (delay_time), TOPAZ_FIELD (delay_fb),
        TOPAZ_FIELD (delay_hpf), TOPAZ_FIELD (delay_mix), TOPAZ_FIELD (reverb_mix), TOPAZ_FIELD (voice_mode),
        TOPAZ_FIELD (voice_depth), TOPAZ_FIELD (portamento), TOPAZ_FIELD (drift), TOPAZ_FIELD (vel_amp),
        TOPAZ_FIELD (bend_range), TOPAZ_FIELD (master),
    };

    #undef TOPAZ_FIELD

    std::vector<float> fieldValues (const EngineParams& params)
    {
        std::vector<float> values;

        for (auto* read : fieldsInLayoutOrder)
            values.push_back (read (params));

        return values;
    }
}

TEST (ProcessorSpine, SnapshotCopiesEachParameterIntoItsOwnFieldAndTheEngine)
{
    // A parameter added to the layout without a reader in the table stops the build here, before
    // any index could go out of step.
    static_assert (std::size (fieldsInLayoutOrder) == ParameterIds::count);
    ProcessorHarness h;
    auto& processor = *h.processor;

    for (int i = 0; i < ParameterIds::count; ++i)
    {
        SCOPED_TRACE (ParameterIds::inLayoutOrder[(size_t) i]);
        processor.snapshotParameters();
        const auto baseline = fieldValues (processor.engineParams);
        auto* param = processor.getParameters()[i];
        const auto defaultValue = param->getValue();
        // The new value lies on the other side of the middle from the default, so switches and
        // choices change too: a default of 0 goes to 0.9, a default of 1 to 0.1.
        param->setValueNotifyingHost (defaultValue > 0.5f ? 0.1f : 0.9f);
        processor.snapshotParameters();

        const auto raw = processor.rawParams[(size_t) i]->load();
        const auto copied = fieldValues (processor.engineParams);
        const auto applied = fieldValues (processor.engine.params);
        // If the value had not moved, a field that was never copied would pass the checks below.
        ASSERT_NE (raw, baseline[(size_t) i]);

        for (size_t k = 0; k < copied.size(); ++k)
        {
            // Field i must hold the new value and every other field its old one, which catches
            // swapped fields as well as one value written to two places.
            EXPECT_EQ (copied[k], (int) k == i ? raw : baseline[k]) << "field " << ParameterIds::inLayoutOrder[k];
            EXPECT_EQ (applied[k], copied[k]) << "engine field " << ParameterIds::inLayoutOrder[k];
        }

        // Going back to the default keeps the next round's baseline free of this change.
        param->setValueNotifyingHost (defaultValue);
    }
}

TEST (ProcessorSpine, SnapshotRoundsChoicesHalfAwayFromZeroAndSwitchesAboveHalf)
{
    struct RoundingCase { int index; float raw; float expected; };
    // The exact halves tell the rules apart: 2.5 becomes 3, where rounding to even would give 2,
    // and key_track at 0.5 becomes 1, while the sync switch at 0.5 stays off because it needs more
    // than half.
    const RoundingCase cases[] = {
        { ParameterIds::key_track, 0.5f, 1 },     { ParameterIds::vco1_oct, 2.5f, 3 },
        { ParameterIds::voice_mode, 2.4999f, 2 }, { ParameterIds::bend_range, 2.5f, 3 },
        { ParameterIds::bend_range, 11.49f, 11 }, { ParameterIds::sync, 0.5f, 0 },
        { ParameterIds::ring, 0.5001f, 1 },       { ParameterIds::lfo_sync, 0.9f, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (ParameterIds::inLayoutOrder[(size_t) c.index]) + " " + juce::String (c.raw));
        ProcessorHarness h;
        // Writing to the raw value goes around the parameter's own range, which would snap to a
        // whole step, so the snapshot really sees the fraction.
        h.processor->rawParams[(size_t) c.index]->store (c.raw);
        h.processor->snapshotParameters();
        EXPECT_EQ (fieldsInLayoutOrder[c.index] (h.processor->engineParams), c.expected);
    }
}

TEST (ProcessorSpine, PrepareDropsQueuedKeyboardNotes)
{
    ProcessorHarness h;
    // The key press is both held in the keyboard state and queued for the next block. The prepare
    // has to drop both, or the note would sound or the key would still show as down.
    h.processor->keyboardState.noteOn (1, 60, 0.8f);
    h.processor->prepareToPlay (48000.0, 128);

    const auto out = h.render (1024);
    EXPECT_EQ (h.processor->noteOnCounter.load(), 0);
    EXPECT_FALSE (h.processor->keyboardState.isNoteOn (1, 60));
    EXPECT_EQ (peak (out), 0.0f);

    // Without the prepare, the same queued note is merged into the block and plays.
    h.processor->keyboardState.noteOn (1, 60, 0.8f);
    EXPECT_GT (peak (h.render (1024)), 0.0f);
    // The count is 1 for the whole test, so the note dropped by the prepare was not merged late.
    EXPECT_EQ (h.processor->noteOnCounter.load(), 1);
}

TEST (ProcessorSpine, NonFiniteParameterValuesPlayAsTheirDefaults)
{
    ProcessorHarness reference;
    ProcessorHarness poisoned;

    // With NaN in every raw value, the note can only match the reference if each parameter falls
    // back to its own default.
    for (auto* raw : poisoned.processor->rawParams)
        raw->store (std::numeric_limits<float>::quiet_NaN());

    for (auto* h : { &reference, &poisoned })
        h->noteOn (60);

    const auto expected = reference.render (4096);
    const auto actual = poisoned.render (4096);
    ASSERT_GT (peak (expected), 0.01f);

    // Exact equality works because two processors given the same values and the same note must
    // produce identical samples. Anything random that differed between instances would break this
    // test.
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ (actual.getSample (0, i), expected.getSample (0, i)) << i;
}
