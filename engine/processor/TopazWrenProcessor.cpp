/*
 * Connects the host to the engine. Each block takes one snapshot of the parameters, renders the
 * audio between MIDI events piece by piece, then feeds the scope, checks the output and feeds the
 * recorder. Controller and program changes met on the way are parked in atomics, and
 * handleAsyncUpdate applies them later on the message thread under soundChangeLock. recorderLock
 * guards the recorder's writer against a change of sample rate. Until prepareToPlay has run,
 * processBlock puts out silence.
 */
#include "engine/processor/TopazWrenProcessor.h"

#include "editor/EditorFactory.h"
#include "engine/processor/ControllerMap.h"
#include "engine/processor/MidiValidation.h"
#include "engine/processor/ParameterLayout.h"
#include "engine/synth/OutputGuard.h"
#include "product/ProductIdentity.h"

#include <cmath>

namespace
{
    constexpr double minimumSampleRate = 8000.0;
    constexpr double maximumSampleRate = 768000.0;
    constexpr double fallbackSampleRate = 44100.0;
    constexpr float activityThreshold = 0.002f;

    double usableSampleRate (double requested)
    {
        // A host that reports 0, a NaN or an absurd rate gets 44100, so the engine's 1 /
        // sampleRate stays finite.
        if (std::isfinite (requested) && requested >= minimumSampleRate && requested <= maximumSampleRate)
            return requested;

        return fallbackSampleRate;
    }
}

TopazWrenProcessor::TopazWrenProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "TopazWren", createParameterLayout()),
      presets (apvts),
      monoScratch ((size_t) monoScratchSize, 0.0f)
{
    for (size_t i = 0; i < rawParams.size(); ++i)
    {
        auto* parameter = apvts.getParameter (ParameterIds::inLayoutOrder[i]);
        // The atomic belongs to apvts; keeping its address spares the audio thread a lookup by
        // string in every block.
        rawParams[i] = apvts.getRawParameterValue (ParameterIds::inLayoutOrder[i]);
        // Kept in plain units because snapshotParameters uses it in place of a raw value that is
        // not finite.
        defaultPlainValues[i] = parameter->convertFrom0to1 (parameter->getDefaultValue());
    }

    // A null entry marks a controller that moves no parameter; captureForMessageThread passes over
    // it.
    ccParams.fill (nullptr);

    for (const auto& mapping : ccParameterMap)
        ccParams[(size_t) mapping.controller] = apvts.getParameter (mapping.parameterId);

    // -1 means nothing is waiting; 0 would not do, being a valid controller value.
    for (auto& pending : pendingCC)
        pending.store (-1);
}

TopazWrenProcessor::~TopazWrenProcessor()
{
    // A pending update must never run on members that are being destroyed.
    cancelPendingUpdate();
    // The recording is ended before its thread, which then gets up to two seconds to finish.
    stopRecording();
    recorderThread.stopThread (2000);
}

const juce::String TopazWrenProcessor::getName() const { return ProductIdentity::name; }
double TopazWrenProcessor::getTailLengthSeconds() const { return 4.0; }
bool TopazWrenProcessor::acceptsMidi() const { return true; }
bool TopazWrenProcessor::producesMidi() const { return false; }
bool TopazWrenProcessor::hasEditor() const { return true; }
void TopazWrenProcessor::releaseResources() {}

juce::AudioProcessorEditor* TopazWrenProcessor::createEditor()
{
    return createTopazEditor (*this);
}

bool TopazWrenProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto main = layouts.getMainOutputChannelSet();
    // Stereo is rendered straight into the host's buffer, while mono is folded down in
    // renderRange.
    return main == juce::AudioChannelSet::stereo() || main == juce::AudioChannelSet::mono();
}

void TopazWrenProcessor::prepareToPlay (double sampleRate, int)
{
    const auto rate = usableSampleRate (sampleRate);

    {
        const juce::SpinLock::ScopedLockType hold (recorderLock);

        // A new rate ends the take in progress: feedRecorder finds no writer from here on.
        // Preparing again at the same rate lets the take continue.
        if (activeRecorderWriter != nullptr && rate != recordingSampleRate)
        {
            activeRecorderWriter = nullptr;
            recordingInterrupted = true;
        }

        // Stored under the lock so a take being started cannot miss the change.
        preparedSampleRate = rate;
    }

    engine.prepare (rate);
    engine.resetVoices();

    // Drops controller values left from before the restart; a waiting program pick stays.
    for (auto& pending : pendingCC)
        pending.store (-1);

    snapshotParameters();
    keyboardState.reset();
}

void TopazWrenProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Decaying tails reach denormal numbers, which are very slow to compute on many processors;
    // this flushes them to zero for the length of the call.
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    if (numSamples < 1 || numChannels < 1)
        return;

    if (! engine.prepared)
    {
        buffer.clear();
        return;
    }

    lastBlockTime = juce::Time::getMillisecondCounter();
    // Besides tracking incoming notes, this inserts notes played on keyboardState itself into
    // midi, so it has to run before walkMidi.
    keyboardState.processNextMidiBuffer (midi, 0, numSamples, true);

    buffer.clear();
    // Only the first two channels are rendered; any others keep the silence written by clear.
    blockLeft = buffer.getWritePointer (0);
    blockRight = numChannels > 1 ? buffer.getWritePointer (1) : nullptr;

    snapshotParameters();
    walkMidi (midi, numSamples);
    feedScope (numSamples);

    // A true result silences the whole block, not just the bad samples. The check comes before
    // feedRecorder so that a take holds the same audio the host receives.
    if (clampOutputAndFindNonFinite (buffer))
    {
        buffer.clear();
        engine.resetVoices();
    }

    feedRecorder (buffer);
    publishVoiceActivity();

    // The pointers lead into the host's buffer, which is theirs to use only during this call.
    blockLeft = blockRight = nullptr;
}

// Splits the block at its events so that each takes effect at its own sample. With 512 samples and
// events at 100 and 300, it renders 0 to 99, 100 to 299 and 300 to 511, handling an event between
// the pieces.
void TopazWrenProcessor::walkMidi (juce::MidiBuffer& midi, int numSamples)
{
    int last = 0;

    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();

        if (! isWellFormedChannelMessage (message))
            continue;

        // An event stamped beyond the block is handled after its last sample instead of being
        // lost.
        const auto position = juce::jlimit (0, numSamples, metadata.samplePosition);
        renderRange (last, position - last);
        // Never moves backwards, so an event with an earlier position cannot cause a stretch to be
        // rendered twice; renderRange ignores the zero or negative count that results.
        last = juce::jmax (last, position);

        captureForMessageThread (message);

        // The false leaves out note-ons with velocity 0, which MIDI treats as note-offs.
        if (message.isNoteOn (false))
            noteOnCounter.fetch_add (1, std::memory_order_relaxed);

        engine.handleMidiEvent (message);
    }

    renderRange (last, numSamples - last);
}

void TopazWrenProcessor::captureForMessageThread (const juce::MidiMessage& message)
{
    if (message.isController())
    {
        const auto number = message.getControllerNumber();

        if (number >= 0 && number < (int) ccParams.size() && ccParams[(size_t) number] != nullptr)
        {
            // Stored before the update is triggered, so the handler finds it. A newer value
            // replaces one still waiting: a fast sweep may reach the parameter as its latest
            // position alone.
            pendingCC[(size_t) number].store (juce::jlimit (0, 127, message.getControllerValue()));
            triggerAsyncUpdate();
        }
    }
    else if (message.isProgramChange())
    {
        // Stored without hostPickFlag, which is how applyPendingProgram knows that the host has
        // not heard of this pick.
        pendingProgram.store (message.getProgramChangeNumber());
        triggerAsyncUpdate();
    }
}

void TopazWrenProcessor::renderRange (int start, int count)
{
    if (count < 1)
        return;

    if (blockRight != nullptr)
    {
        engine.renderBlock (blockLeft, blockRight, start, count);
        return;
    }

    // Mono output: render the right side into the scratch channel and fold to (L + R) / 2.
    for (int done = 0; done < count;)
    {
        // The scratch channel has a fixed size, so a longer range is rendered in several pieces.
        const auto chunk = juce::jmin (monoScratchSize, count - done);
        auto* left = blockLeft + start + done;
        // left already points at the piece, so a start of 0 fills both channels from their first
        // sample.
        engine.renderBlock (left, monoScratch.data(), 0, chunk);

        for (int i = 0; i < chunk; ++i)
            left[i] = (left[i] + monoScratch[(size_t) i]) * 0.5f;

        done += chunk;
    }
}

void TopazWrenProcessor::feedScope (int numSamples)
{
    int start1, size1, start2, size2;
    // Free space can come in two parts when the write position wraps, and can be less than asked
    // for when the reader lags; samples that do not fit are dropped.
    scopeFifo.prepareToWrite (numSamples, start1, size1, start2, size2);

    pushScopeSamples (start1, size1, 0);
    // The second part continues where the first stopped: if size1 is 200, it starts at block
    // sample 200.
    pushScopeSamples (start2, size2, size1);

    // Announced only after the copy, so the reader never sees slots that are not yet filled.
    scopeFifo.finishedWrite (size1 + size2);
}

void TopazWrenProcessor::pushScopeSamples (int fifoStart, int count, int blockOffset)
{
    for (int i = 0; i < count; ++i)
    {
        const auto left = blockLeft[blockOffset + i];
        scopeBuffer[(size_t) (fifoStart + i)] = blockRight != nullptr ? (left + blockRight[blockOffset + i]) * 0.5f
                                                                      : left;
    }
}

void TopazWrenProcessor::feedRecorder (juce::AudioBuffer<float>& buffer)
{
    if (! recordingActive.load())
        return;

    // Only tries the lock, so the audio thread does not wait for it; a block that finds it taken
    // is left out of the recording.
    const juce::SpinLock::ScopedTryLockType attempt (recorderLock);

    if (! attempt.isLocked() || activeRecorderWriter == nullptr)
        return;

    // A mono buffer supplies its single channel twice, as the writer is given two.
    const float* channels[] = { buffer.getReadPointer (0),
                                buffer.getReadPointer (buffer.getNumChannels() > 1 ? 1 : 0) };

    // Counts only the samples the writer accepted.
    if (activeRecorderWriter->write (channels, buffer.getNumSamples()))
        recordedSampleCount.fetch_add (buffer.getNumSamples());
}

void TopazWrenProcessor::publishVoiceActivity()
{
    int mask = 0;

    for (size_t i = 0; i < engine.voices.size(); ++i)
    {
        const auto& env = engine.voices[i].ampEnv;

        // Bit i stands for voice i, so voices 0 and 2 sounding give 5. A voice in a long, nearly
        // silent release is left out although its stage is not yet Idle.
        if (env.stage != Idle && env.level > activityThreshold)
            mask |= 1 << i;
    }

    voiceActivityMask.store (mask, std::memory_order_relaxed);
}

void TopazWrenProcessor::snapshotParameters()
{
    auto value = [this] (int index)
    {
        const auto v = rawParams[(size_t) index]->load (std::memory_order_relaxed);
        // Keeps a NaN or infinity in a parameter from reaching the engine.
        return std::isfinite (v) ? v : defaultPlainValues[(size_t) index];
    };
    // Choices and integers are stored as floats; rounding makes 2.9999 a 3 where a plain cast
    // would give 2.
    auto choice = [&value] (int index) { return (int) std::lround (value (index)); };
    auto toggle = [&value] (int index) { return value (index) > 0.5f; };

    auto& p = engineParams;
    p.vco1_wave = choice (ParameterIds::vco1_wave);
    p.vco1_oct = choice (ParameterIds::vco1_oct);
    p.vco1_pitch = value (ParameterIds::vco1_pitch);
    p.vco1_shape = value (ParameterIds::vco1_shape);
    p.vco2_wave = choice (ParameterIds::vco2_wave);
    p.vco2_oct = choice (ParameterIds::vco2_oct);
    p.vco2_pitch = value (ParameterIds::vco2_pitch);
    p.vco2_shape = value (ParameterIds::vco2_shape);
    p.xmod = value (ParameterIds::xmod);
    p.pitch_eg = value (ParameterIds::pitch_eg);
    p.sync = toggle (ParameterIds::sync);
    p.ring = toggle (ParameterIds::ring);
    p.mix_vco1 = value (ParameterIds::mix_vco1);
    p.mix_vco2 = value (ParameterIds::mix_vco2);
    p.mix_noise = value (ParameterIds::mix_noise);
    p.cutoff = value (ParameterIds::cutoff);
    p.resonance = value (ParameterIds::resonance);
    p.filter_eg = value (ParameterIds::filter_eg);
    p.filter_poles = choice (ParameterIds::filter_poles);
    p.key_track = choice (ParameterIds::key_track);
    p.filter_vel = value (ParameterIds::filter_vel);
    p.amp_a = value (ParameterIds::amp_a);
    p.amp_d = value (ParameterIds::amp_d);
    p.amp_s = value (ParameterIds::amp_s);
    p.amp_r = value (ParameterIds::amp_r);
    p.eg_a = value (ParameterIds::eg_a);
    p.eg_d = value (ParameterIds::eg_d);
    p.eg_s = value (ParameterIds::eg_s);
    p.eg_r = value (ParameterIds::eg_r);
    p.lfo_wave = choice (ParameterIds::lfo_wave);
    p.lfo_rate = value (ParameterIds::lfo_rate);
    p.lfo_int = value (ParameterIds::lfo_int);
    p.lfo_target = choice (ParameterIds::lfo_target);
    p.lfo_sync = toggle (ParameterIds::lfo_sync);
    p.delay_time = value (ParameterIds::delay_time);
    p.delay_fb = value (ParameterIds::delay_fb);
    p.delay_hpf = value (ParameterIds::delay_hpf);
    p.delay_mix = value (ParameterIds::delay_mix);
    p.reverb_mix = value (ParameterIds::reverb_mix);
    p.voice_mode = choice (ParameterIds::voice_mode);
    p.voice_depth = value (ParameterIds::voice_depth);
    p.portamento = value (ParameterIds::portamento);
    p.drift = value (ParameterIds::drift);
    p.vel_amp = value (ParameterIds::vel_amp);
    p.bend_range = choice (ParameterIds::bend_range);
    p.master = value (ParameterIds::master);

    engine.applyParameters (engineParams);
}

void TopazWrenProcessor::handleAsyncUpdate()
{
    bool hostNeedsNotice = false;

    {
        const juce::ScopedLock hold (soundChangeLock);
        // Controllers go first, so a program waiting at the same time is loaded after them.
        applyPendingControllers();
        hostNeedsNotice = applyPendingProgram();
    }

    // The host is told after the lock is released, so whatever it does in response does not run
    // inside this scope's hold on soundChangeLock.
    if (hostNeedsNotice)
        notifyHostOfProgram();
}

void TopazWrenProcessor::applyPendingControllers()
{
    for (size_t number = 0; number < pendingCC.size(); ++number)
    {
        // Reads and empties the slot in one step, so a value arriving from the audio thread in
        // between cannot be wiped out unread.
        const auto value = pendingCC[number].exchange (-1);

        // Maps 0 to 127 onto the full normalised range: 127 gives exactly 1 and 64 about 0.504.
        if (value >= 0 && ccParams[number] != nullptr)
            ccParams[number]->setValueNotifyingHost ((float) value / 127.0f);
    }
}

// Loads the pick waiting, if any; true when it came from the MIDI input, which the host has
// to be told of. A host's pick stays reported as current until currentProgram holds it, and
// a newer pick made during the load is kept for the next update.
bool TopazWrenProcessor::applyPendingProgram()
{
    // A restore that began while this update ran supersedes the request; it drops it itself.
    if (restoresWaiting.load() > 0)
        return false;

    const auto pick = pendingProgram.load();

    if (pick < 0)
        return false;

    const auto program = pick & ~hostPickFlag;
    // A MIDI program number can exceed the number of presets; such a pick is cleared below without
    // loading anything or notifying the host.
    const auto loads = program < getNumPrograms();

    if (loads)
        loadProgram (program);

    auto expected = pick;
    // Clears the slot only if it still holds this pick: when 5 replaced 3 during the load, the
    // exchange fails and 5 stays waiting.
    pendingProgram.compare_exchange_strong (expected, -1);
    return loads && (pick & hostPickFlag) == 0;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // JUCE's plug-in wrapper calls this factory and takes ownership of the result.
    return new TopazWrenProcessor();
}
