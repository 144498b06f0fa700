// Realtime factors of the processor at 48 kHz in 128-sample blocks, one thread.
// "realtime" is seconds of audio rendered per second of CPU; "voice_ns" is the CPU time
// per sample divided by the sounding voices.
#include "engine/processor/TopazWrenProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 128;

    // One processor with its stereo buffer, prepared before use. Each benchmark function builds
    // its own, so no notes or parameter values carry over.
    struct BenchProcessor
    {
        BenchProcessor()
        {
            processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
            processor->prepareToPlay (sampleRate, blockSize);
        }

        void set (const char* id, float plainValue)
        {
            // Takes the value in the parameter's own units and normalises it, as the host call
            // expects 0 to 1. The id must exist, since the pointer is used as it comes.
            auto* p = processor->apvts.getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
        }

        // Starts all notes at sample 0 of one block and renders that block, so they sound before
        // any timed loop begins.
        void play (std::initializer_list<int> notes)
        {
            juce::MidiBuffer midi;

            for (const auto note : notes)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

            render (midi);
        }

        void render (juce::MidiBuffer& midi) { processor->processBlock (buffer, midi); }

        std::unique_ptr<TopazWrenProcessor> processor = std::make_unique<TopazWrenProcessor>();
        juce::AudioBuffer<float> buffer { 2, blockSize };
        juce::MidiBuffer empty;
    };

    void report (benchmark::State& state, int voices)
    {
        // 375 iterations give 48000 samples, one second of audio; if they take 0.01 s of CPU,
        // "realtime" is 100.
        const auto samples = (double) state.iterations() * blockSize;
        state.counters["realtime"] = benchmark::Counter (samples / sampleRate, benchmark::Counter::kIsRate);

        // The inverted rate is CPU time over samples times voices, in nanoseconds: 0.01 s for
        // 48000 samples and 8 voices gives about 26. Zero voices would leave nothing to divide by,
        // so the counter is left out.
        if (voices > 0)
            state.counters["voice_ns"] = benchmark::Counter (samples * voices * 1.0e-9,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void renderLoop (benchmark::State& state, BenchProcessor& b)
    {
        // Untimed: 400 blocks are 51200 samples, so roughly the first 1.07 s after the notes start
        // stays out of the result.
        for (int i = 0; i < 400; ++i)
            b.render (b.empty);

        for (auto _ : state)
        {
            b.render (b.empty);
            benchmark::DoNotOptimize (b.buffer.getReadPointer (0)[0]);
        }
    }

    // Eight notes; the benchmarks that play it pass 8 to report(), and the two must change
    // together.
    const std::initializer_list<int> chord { 48, 52, 55, 59, 62, 65, 69, 72 };

    void PolyChord (benchmark::State& state)
    {
        BenchProcessor b;
        b.play (chord);
        renderLoop (state, b);
        report (state, 8);
    }

    void PolyNote (benchmark::State& state)
    {
        BenchProcessor b;
        b.play ({ 60 });
        renderLoop (state, b);
        report (state, 1);
    }

    void PolyFourNotes (benchmark::State& state)
    {
        BenchProcessor b;
        b.play ({ 48, 55, 59, 64 });
        renderLoop (state, b);
        report (state, 4);
    }

    void PolyChordDelayReverb (benchmark::State& state)
    {
        BenchProcessor b;
        b.set ("delay_mix", 0.5f);
        b.set ("reverb_mix", 0.5f);
        b.play (chord);
        renderLoop (state, b);
        report (state, 8);
    }

    void Unison (benchmark::State& state)
    {
        BenchProcessor b;
        b.set ("voice_mode", 2.0f);
        // An empty block lets the processor run once with the new mode before the note arrives.
        b.render (b.empty);
        b.play ({ 60 });
        renderLoop (state, b);
        // One key is held, but the cost is divided by 8 voices.
        report (state, 8);
    }

    void MonoGlide (benchmark::State& state)
    {
        BenchProcessor b;
        b.set ("voice_mode", 3.0f);
        b.set ("portamento", 0.5f);
        b.render (b.empty);
        b.play ({ 48 });

        // Legato notes a quarter second apart keep the voice gliding.
        juce::MidiBuffer up, down;
        // The new note starts one sample before the old one ends, so the two overlap. Note 48 is
        // never released and stays held beneath them.
        up.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        up.addEvent (juce::MidiMessage::noteOff (1, 55), 1);
        down.addEvent (juce::MidiMessage::noteOn (1, 55, (juce::uint8) 100), 0);
        down.addEvent (juce::MidiMessage::noteOff (1, 60), 1);

        int block = 0;

        for (auto _ : state)
        {
            // A cycle is 188 blocks, about 0.5 s: block 0 goes up to 60, block 94 down to 55, and
            // the rest carry no MIDI.
            const auto phase = block++ % 188;
            b.render (phase == 0 ? up : (phase == 94 ? down : b.empty));
            benchmark::DoNotOptimize (b.buffer.getReadPointer (0)[0]);
        }

        report (state, 1);
    }

    void IdleProcessor (benchmark::State& state)
    {
        BenchProcessor b;
        renderLoop (state, b);
        report (state, 0);
    }
}

BENCHMARK (PolyChord);
BENCHMARK (PolyNote);
BENCHMARK (PolyFourNotes);
BENCHMARK (PolyChordDelayReverb);
BENCHMARK (Unison);
BENCHMARK (MonoGlide);
BENCHMARK (IdleProcessor);

int main (int argc, char** argv)
{
    // Has to outlive every processor the benchmarks create, so it is set up first and lasts until
    // main returns.
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);

    // Initialize() has removed the options it knows; anything left over ends the run before a
    // benchmark starts.
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
