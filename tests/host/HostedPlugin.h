/*
 * Static helpers that tests chain: load() creates an instance from what describe() finds at the
 * path in TOPAZ_VST3_BUNDLE.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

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
