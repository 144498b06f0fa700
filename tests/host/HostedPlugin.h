#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace juce
{
    // JUCE's own dispatch step (juce_events), to keep the host's message queue moving.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// Loads the built VST3 bundle through JUCE's own VST3 hosting, as a host would.
struct HostedPlugin
{
    static juce::File bundle() { return juce::File (TOPAZ_VST3_BUNDLE); }

    static juce::PluginDescription describe()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundle().getFullPathName());
        // Returned by value because the array deletes its descriptions on return.
        return found.isEmpty() ? juce::PluginDescription() : *found.getFirst();
    }

    static std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512)
    {
        juce::VST3PluginFormat format;
        juce::String error;
        // A failed load gives a null pointer and the error text is dropped, so callers assert on
        // the result.
        auto instance = format.createInstanceFromDescription (describe(), sampleRate, blockSize, error);
        return instance;
    }
};

// Keeps audio and messages flowing, as a host does, until the condition holds or the
// attempts (10 ms apart, two seconds by default) have run out.
inline bool settlesTo (juce::AudioPluginInstance& plugin, const std::function<bool()>& condition,
                       bool playing = true, int attempts = 200)
{
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        if (condition())
            return true;

        if (playing)
            plugin.processBlock (buffer, midi);

        while (juce::dispatchNextMessageOnSystemQueue (true)) {}

        juce::Thread::sleep (10);
    }

    return condition();
}

// The program parameter that JUCE's wrapper lists after the plug-in's own.
inline juce::AudioProcessorParameter* programParameter (juce::AudioPluginInstance& plugin)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (64) == "Program")
            return p;

    return nullptr;
}
