#pragma once

#include "support/MessageThreadSupport.h"
#include "HostedPlugin.h"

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

// What a plug-in validator does to a plug-in, through JUCE's VST3 hosting.
namespace Conformance
{
    using namespace TestSupport;

    constexpr int numPluginParameters = 46;

    // Describing the bundle instantiates the plug-in, so it is done once per process.
    inline const juce::PluginDescription& description()
    {
        static const auto desc = HostedPlugin::describe();
        return desc;
    }

    inline std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512)
    {
        juce::VST3PluginFormat format;
        juce::String error;
        return format.createInstanceFromDescription (description(), sampleRate, blockSize, error);
    }

    // The plug-in's own parameters; the wrapper lists its bypass and program parameters after them.
    inline std::vector<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin)
    {
        const auto& all = plugin.getParameters();
        std::vector<juce::AudioProcessorParameter*> own;

        for (int i = 0; i < juce::jmin (numPluginParameters, all.size()); ++i)
            own.push_back (all[i]);

        return own;
    }

    // What the host reads back for each of the plug-in's parameters, as it is.
    inline std::vector<float> parameterValues (juce::AudioPluginInstance& plugin)
    {
        std::vector<float> values;

        for (auto* p : ownParameters (plugin))
            values.push_back (p->getValue());

        return values;
    }

    inline bool isStepped (const juce::AudioProcessorParameter& p)
    {
        return p.getNumSteps() >= 2 && p.getNumSteps() <= 1000;
    }

    // A value as a host's automation or generic slider sends it: for an on/off or choice
    // parameter it lies between its steps, rounding up or down to a random one.
    inline float hostValue (const juce::AudioProcessorParameter& p, juce::Random& random)
    {
        if (! isStepped (p))
            return fuzzValue (random);

        const auto stepSize = 1.0f / (float) (p.getNumSteps() - 1);
        const auto step = (float) random.nextInt (p.getNumSteps());
        const auto offset = (random.nextFloat() - 0.5f) * 0.9f;
        return juce::jlimit (0.0f, 1.0f, (step + offset) * stepSize);
    }

    inline void sendHostValues (juce::AudioPluginInstance& plugin, juce::Random& random)
    {
        for (auto* p : ownParameters (plugin))
            p->setValueNotifyingHost (hostValue (*p, random));
    }

    inline void randomiseParameters (juce::AudioPluginInstance& plugin, juce::Random& random)
    {
        for (auto* p : ownParameters (plugin))
            p->setValueNotifyingHost (fuzzValue (random));
    }

    // Everything a host must never receive from an instrument.
    struct OutputCheck
    {
        juce::int64 samples = 0;
        juce::int64 nonFinite = 0;
        juce::int64 outOfRange = 0;
        juce::int64 subnormal = 0;
        float peak = 0.0f;

        void add (const juce::AudioBuffer<float>& buffer)
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            {
                const auto* data = buffer.getReadPointer (ch);

                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    add (data[i]);
            }
        }

        void add (float s)
        {
            ++samples;

            if (! std::isfinite (s))
            {
                ++nonFinite;
                return;
            }

            if (std::fpclassify (s) == FP_SUBNORMAL)
                ++subnormal;

            if (std::abs (s) > 1.0f)
                ++outOfRange;

            peak = juce::jmax (peak, std::abs (s));
        }

        bool clean() const { return nonFinite == 0 && outOfRange == 0 && subnormal == 0; }

        std::string summary() const
        {
            std::ostringstream out;
            out << samples << " samples: " << nonFinite << " not finite, " << outOfRange << " outside [-1, 1], "
                << subnormal << " subnormal, peak " << peak;
            return out.str();
        }
    };

    // Random note-ons and note-offs (and now and then a pitch bend or mod wheel move) over
    // a fixed seed, never leaving more than a few notes hanging.
    struct NotePlayer
    {
        explicit NotePlayer (juce::int64 seed) : random (seed) {}

        void fill (juce::MidiBuffer& midi, int numSamples)
        {
            const auto events = random.nextInt (3);

            for (int e = 0; e < events; ++e)
            {
                const auto position = random.nextInt (juce::jmax (1, numSamples));
                const auto kind = random.nextInt (10);

                if (kind < 5 || held.empty())
                {
                    const auto note = 24 + random.nextInt (84);
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) (1 + random.nextInt (127))), position);
                    held.push_back (note);
                }
                else if (kind < 9)
                {
                    const auto index = (size_t) random.nextInt ((int) held.size());
                    midi.addEvent (juce::MidiMessage::noteOff (1, held[index]), position);
                    held.erase (held.begin() + (std::ptrdiff_t) index);
                }
                else
                {
                    midi.addEvent (random.nextBool() ? juce::MidiMessage::pitchWheel (1, random.nextInt (16384))
                                                     : juce::MidiMessage::controllerEvent (1, 1, random.nextInt (128)),
                                   position);
                }
            }
        }

        void releaseAll (juce::MidiBuffer& midi)
        {
            for (auto note : held)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);

            held.clear();
        }

        juce::Random random;
        std::vector<int> held;
    };

    // Renders numBlocks blocks, adding the player's notes to each; every block goes into check.
    inline void render (juce::AudioPluginInstance& plugin, int numChannels, int blockSize, int numBlocks,
                        NotePlayer& player, OutputCheck& check)
    {
        juce::AudioBuffer<float> buffer (numChannels, blockSize);
        juce::MidiBuffer midi;

        for (int b = 0; b < numBlocks; ++b)
        {
            midi.clear();
            player.fill (midi, blockSize);
            buffer.clear();
            plugin.processBlock (buffer, midi);
            check.add (buffer);
        }
    }

    // One held chord for a while: the peak tells whether the instrument sounds at all.
    inline OutputCheck renderChord (juce::AudioPluginInstance& plugin, int numChannels, int blockSize, double seconds)
    {
        OutputCheck check;
        juce::AudioBuffer<float> buffer (numChannels, blockSize);
        juce::MidiBuffer midi;

        for (auto note : { 48, 55, 60, 64 })
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

        const auto numBlocks = (int) (seconds * plugin.getSampleRate() / blockSize) + 1;

        for (int b = 0; b < numBlocks; ++b)
        {
            buffer.clear();
            plugin.processBlock (buffer, midi);
            midi.clear();
            check.add (buffer);
        }

        for (auto note : { 48, 55, 60, 64 })
            midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);

        buffer.clear();
        plugin.processBlock (buffer, midi);
        check.add (buffer);
        return check;
    }

    inline juce::MemoryBlock getState (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock block;
        plugin.getStateInformation (block);
        return block;
    }

    inline void setState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& block)
    {
        plugin.setStateInformation (block.getData(), (int) block.getSize());
    }
}
