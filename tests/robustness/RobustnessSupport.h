/*
 * Drives a processor with seeded random parameters, notes and controller moves and judges what
 * comes out. AudioThreadRenderer fills a MIDI buffer, calls processBlock and hands the audio to
 * its OutputCheck, which adds up bad samples over the whole run. parameterFaults looks at the
 * parameters instead, while stateOf, setState and plainValues let a test compare the sounds of two
 * processors. The processor has to be prepared before the first block is rendered.
 */
#pragma once

#include "support/MessageThreadSupport.h"
#include "engine/processor/ParameterLayout.h"
#include "engine/processor/TopazWrenProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Robustness
{
    using namespace TestSupport;

    inline juce::MemoryBlock stateOf (TopazWrenProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    inline void setState (TopazWrenProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    // Uses the setter that notifies the host, so listeners run on the calling thread as they do
    // for automation. The values are drawn in parameter order, so the same seed gives the same
    // sound.
    inline void randomiseParameters (TopazWrenProcessor& processor, juce::Random& random)
    {
        for (auto* p : processor.getParameters())
            p->setValueNotifyingHost (fuzzValue (random));
    }

    // Follows the order of rawParams, so the vectors of two processors can be compared element by
    // element. Each value is loaded on its own: while another thread changes parameters, the
    // result can mix old and new ones.
    inline std::vector<float> plainValues (const TopazWrenProcessor& processor)
    {
        std::vector<float> values;

        for (auto* raw : processor.rawParams)
            values.push_back (raw->load());

        return values;
    }

    // Every parameter finite and inside its own range, both as the tree's plain value (what
    // the engine reads) and as the normalised value a host sees. Returns what is wrong.
    inline std::string parameterFaults (TopazWrenProcessor& processor)
    {
        std::ostringstream faults;

        for (size_t i = 0; i < processor.rawParams.size(); ++i)
        {
            // One index walks both lists, so rawParams has to keep the order of inLayoutOrder;
            // otherwise a value would be held against another parameter's range.
            const auto* id = ParameterIds::inLayoutOrder[i];
            auto* p = processor.apvts.getParameter (id);
            const auto plain = processor.rawParams[i]->load();
            const auto& range = p->getNormalisableRange();
            const auto normalised = p->getValue();

            // NaN fails both comparisons, so the range test alone would let it pass; isfinite
            // catches it.
            if (! std::isfinite (plain) || plain < range.start || plain > range.end)
                faults << id << " plain " << plain << "; ";

            if (! std::isfinite (normalised) || normalised < 0.0f || normalised > 1.0f)
                faults << id << " normalised " << normalised << "; ";
        }

        return faults.str();
    }

    // Everything a host must never receive from an instrument.
    struct OutputCheck
    {
        juce::int64 nonFinite = 0;
        juce::int64 outOfRange = 0;
        juce::int64 subnormal = 0;
        float peak = 0.0f;

        void add (const juce::AudioBuffer<float>& buffer)
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                {
                    const auto s = buffer.getSample (ch, i);

                    if (! std::isfinite (s))
                    {
                        ++nonFinite;
                        // Keeps a NaN or an infinity out of the peak and the range count, so it is
                        // counted once and the peak stays a usable number.
                        continue;
                    }

                    // Zero has a class of its own, so silence does not count as subnormal.
                    subnormal += std::fpclassify (s) == FP_SUBNORMAL ? 1 : 0;
                    // Exactly 1.0 or -1.0 passes; 1.001 counts.
                    outOfRange += std::abs (s) > 1.0f ? 1 : 0;
                    peak = juce::jmax (peak, std::abs (s));
                }
        }

        // Also true before a block has been added, so it says something only after rendering. The
        // peak plays no part; it is there to help read a failure.
        bool clean() const { return nonFinite == 0 && outOfRange == 0 && subnormal == 0; }

        std::string summary() const
        {
            std::ostringstream out;
            out << nonFinite << " not finite, " << outOfRange << " outside [-1, 1], " << subnormal
                << " subnormal, peak " << peak;
            return out.str();
        }
    };

    // Renders one block of the given size with a few random notes, and optionally controller
    // moves and program changes; used by the audio thread of the threading tests. The check
    // is only read once the thread has finished.
    struct AudioThreadRenderer
    {
        AudioThreadRenderer (TopazWrenProcessor& p, int channels, int size, juce::int64 seed)
            : processor (p), buffer (channels, size), random (seed)
        {
        }

        void renderBlock()
        {
            // Without this, the events of the previous block could play again.
            midi.clear();
            // An offset from 0 to the block size minus 1. nextInt needs a positive limit, so the
            // buffer must hold at least one sample.
            const auto at = [this] { return random.nextInt (buffer.getNumSamples()); };

            // About one block in four gets a note event, for a note from 36 to 83. Note-offs are
            // drawn without regard to what is sounding, so some match no held note and some notes
            // ring on.
            if (random.nextInt (4) == 0)
            {
                const auto note = 36 + random.nextInt (48);
                midi.addEvent (random.nextBool() ? juce::MidiMessage::noteOn (1, note, (juce::uint8) 100)
                                                 : juce::MidiMessage::noteOff (1, note),
                               at());
            }

            if (withControllers && random.nextInt (3) == 0)
            {
                // The 7 given to nextInt below is the length of this list: with a shorter list it
                // would read past the end, and an eighth entry would never be picked.
                const int mapped[] = { 7, 43, 44, 50, 84, 91, 94 };
                midi.addEvent (juce::MidiMessage::controllerEvent (1, mapped[random.nextInt (7)], random.nextInt (128)), at());
            }

            // Numbers run from 0 to 63. PluginStateTest counts 56 programs, so 56 to 63 name none,
            // which the processor has to cope with.
            if (withProgramChanges && random.nextInt (8) == 0)
                midi.addEvent (juce::MidiMessage::programChange (1, random.nextInt (64)), at());

            buffer.clear();
            processor.processBlock (buffer, midi);
            check.add (buffer);
        }

        TopazWrenProcessor& processor;
        juce::AudioBuffer<float> buffer;
        juce::MidiBuffer midi;
        juce::Random random;
        OutputCheck check;
        // Both switches are plain bools that renderBlock reads, so set them before the audio
        // thread starts.
        bool withControllers = false;
        bool withProgramChanges = false;
    };

}
