/*
 * Checks that processBlock neither allocates nor frees heap memory on the thread that calls it. A
 * phrase of MIDI blocks is built on the test thread, rendered on a separate thread under an
 * AllocationCounter, and the counts are handed back after the join. Message-thread work is drained
 * between runs. The second test proves that the counter sees real traffic, since a counter stuck
 * at zero would let the first test pass.
 */
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <thread>

namespace juce
{
    // JUCE's own dispatch step (juce_events), so this message thread can deliver updates.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    // Passing true makes the dispatch step return false on an empty queue instead of waiting,
    // which ends the loop.
    void deliverPendingMessages()
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
    }

    constexpr int blockSize = 128;

    // A phrase that touches every engine path: a chord larger than the voices, bend, wheel,
    // pressure, the pedal, mapped and reset controllers, a program change, releases.
    std::vector<juce::MidiBuffer> makePhrase()
    {
        // The helper below doesn't check its index, so events must stay in blocks 0 to 39 and at
        // offsets under 128.
        std::vector<juce::MidiBuffer> blocks (40);
        auto at = [&blocks] (int block, int offset, const juce::MidiMessage& m) { blocks[(size_t) block].addEvent (m, offset); };

        for (int i = 0; i < 10; ++i)
            at (0, i * 7, juce::MidiMessage::noteOn (1, 48 + i * 3, (juce::uint8) (60 + i * 6)));

        at (2, 5, juce::MidiMessage::pitchWheel (1, 12000));
        at (3, 9, juce::MidiMessage::controllerEvent (1, 1, 100));
        at (4, 1, juce::MidiMessage::channelPressureChange (1, 80));
        at (5, 0, juce::MidiMessage::controllerEvent (1, 64, 127));
        // The pedal went down in block 5, so these two releases stay pending until it comes up in
        // block 9.
        at (6, 17, juce::MidiMessage::noteOff (1, 48));
        at (6, 40, juce::MidiMessage::noteOff (1, 51));
        at (8, 3, juce::MidiMessage::controllerEvent (1, 43, 30));
        at (9, 60, juce::MidiMessage::controllerEvent (1, 64, 0));
        // Velocity 0 makes this a note-off by MIDI convention, here for a note the chord never
        // played.
        at (10, 2, juce::MidiMessage::noteOn (1, 70, (juce::uint8) 0));
        at (12, 0, juce::MidiMessage::controllerEvent (1, 121, 0));
        at (14, 90, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127));
        at (16, 11, juce::MidiMessage::controllerEvent (1, 123, 0));
        at (18, 5, juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100));
        at (18, 6, juce::MidiMessage::noteOn (1, 65, (juce::uint8) 100));
        at (20, 64, juce::MidiMessage::controllerEvent (1, 120, 0));
        at (22, 0, juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100));
        at (24, 1, juce::MidiMessage::programChange (1, 3));
        at (26, 30, juce::MidiMessage::noteOff (1, 67));
        return blocks;
    }

    // Renders the phrase on its own thread, counting that thread's heap traffic.
    std::pair<int64_t, int64_t> renderCounted (TopazWrenProcessor& processor, std::vector<juce::MidiBuffer>& blocks)
    {
        // The buffer is allocated here, outside the counted thread, as the phrase is by the
        // caller.
        juce::AudioBuffer<float> buffer (2, blockSize);
        std::pair<int64_t, int64_t> counts;

        std::thread audio ([&]
        {
            // The counter follows the thread it is created on, so it must be made inside the
            // lambda.
            const AllocationCounter counter;

            for (auto& midi : blocks)
                processor.processBlock (buffer, midi);

            counts = { counter.allocations(), counter.frees() };
        });

        // The join also makes the counts written by the other thread visible here.
        audio.join();
        return counts;
    }
}

TEST (RealtimeSafety, RenderingAllocatesAndFreesNothing)
{
    ProcessorHarness h (48000.0, blockSize);
    h.setPlain ("delay_mix", 0.5f);
    h.setPlain ("reverb_mix", 0.5f);
    h.setPlain ("lfo_sync", 1.0f);
    h.setPlain ("lfo_int", 0.4f);
    h.setPlain ("portamento", 0.3f);
    h.setPlain ("mix_noise", 0.2f);

    // The first async update JUCE posts may allocate its queue entry.
    auto warmUp = makePhrase();
    renderCounted (*h.processor, warmUp);
    deliverPendingMessages();

    for (const auto mode : { 0, 1, 2, 3 })
    {
        // Modes 0 and 2 run with filter_poles 0, modes 1 and 3 with 1, so four runs cover both
        // filters.
        h.setPlain ("voice_mode", (float) mode);
        h.setPlain ("filter_poles", (float) (mode % 2));
        auto phrase = makePhrase();

        const auto [allocations, frees] = renderCounted (*h.processor, phrase);
        EXPECT_EQ (allocations, 0) << "voice mode " << mode;
        EXPECT_EQ (frees, 0) << "voice mode " << mode;

        deliverPendingMessages();
    }
}

TEST (RealtimeSafety, CounterSeesAllocationsOnlyOnItsThread)
{
    // Starting at -1 makes the checks fail if the thread never stores its counts.
    int64_t allocations = -1, frees = -1;

    std::thread audio ([&]
    {
        const AllocationCounter counter;
        // Direct calls to operator new are used because a compiler may remove a matching pair of
        // new and delete expressions.
        auto* block = ::operator new (64);
        std::thread other ([] { ::operator delete (::operator new (64)); });
        other.join();
        ::operator delete (block);
        allocations = counter.allocations();
        frees = counter.frees();
    });

    audio.join();

    // Its own block and the other thread's start-up record; nothing from the other thread.
    EXPECT_GE (allocations, 1);
    EXPECT_GE (frees, 1);

    const AllocationCounter counter;
    ::operator delete (::operator new (64));
    // Both counts are read before EXPECT_EQ runs, so nothing the macro allocates can be included.
    const auto own = std::pair { counter.allocations(), counter.frees() };
    EXPECT_EQ (own, (std::pair<int64_t, int64_t> { 1, 1 }));
}
