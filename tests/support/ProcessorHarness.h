#pragma once

#include "engine/processor/TopazWrenProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Drives a processor the way a host does: prepare, feed MIDI at sample positions, render
// blocks, read the output. Used by tests across domains.
struct ProcessorHarness
{
    explicit ProcessorHarness (double sampleRate = 48000.0, int samplesPerBlock = 128, int channels = 2)
        : processor (std::make_unique<TopazWrenProcessor>()), blockSize (samplesPerBlock), numChannels (channels)
    {
        if (numChannels == 1)
        {
            TopazWrenProcessor::BusesLayout mono;
            mono.outputBuses.add (juce::AudioChannelSet::mono());
            processor->setBusesLayout (mono);
        }

        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    // Sets a parameter by its plain value, as the editor or a host would.
    void setPlain (const char* id, float plainValue)
    {
        auto* p = processor->apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    float getPlain (const char* id) const
    {
        auto* p = processor->apvts.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    // Queues an event for the next rendered block at the given sample offset.
    void addEvent (const juce::MidiMessage& message, int sampleOffset = 0)
    {
        pending.addEvent (message, sampleOffset);
    }

    void noteOn (int note, int velocity = 100, int sampleOffset = 0)
    {
        addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity), sampleOffset);
    }

    void noteOff (int note, int sampleOffset = 0)
    {
        addEvent (juce::MidiMessage::noteOff (1, note), sampleOffset);
    }

    // Renders numSamples in blocks of blockSize; queued events go into the first block.
    juce::AudioBuffer<float> render (int numSamples)
    {
        juce::AudioBuffer<float> out (numChannels, numSamples);
        juce::AudioBuffer<float> block (numChannels, blockSize);

        for (int done = 0; done < numSamples; done += blockSize)
        {
            const auto n = juce::jmin (blockSize, numSamples - done);
            block.setSize (numChannels, n, false, false, true);
            processor->processBlock (block, pending);
            pending.clear();

            for (int ch = 0; ch < numChannels; ++ch)
                out.copyFrom (ch, done, block, ch, 0, n);
        }

        return out;
    }

    juce::AudioBuffer<float> renderSeconds (double seconds)
    {
        return render ((int) (seconds * processor->getSampleRate()));
    }

    std::unique_ptr<TopazWrenProcessor> processor;
    int blockSize;
    int numChannels;
    juce::MidiBuffer pending;
};
