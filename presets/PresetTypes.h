#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <vector>

// The record of the current sound.
struct PresetInfo
{
    juce::String name { "Topaz Init" };
    juce::String category { "Init" };
    juce::String author;
    juce::String file;          // full path of the saved user preset; empty when none
    int32_t factoryIndex = 0;   // -1 when the sound is not a factory preset
    bool isRandom = false;
    bool forcedModified = false;
};

// One user preset file as listed.
struct PresetEntry
{
    juce::String name;
    juce::String category;
    juce::String author;
    juce::String file;
};

// One undo entry: normalised values of every parameter, plus the record.
struct PresetSnapshot
{
    std::vector<float> values;
    PresetInfo info;
};

// One normalised value to apply. Values may be out of range or non-finite.
struct ParameterValue
{
    juce::RangedAudioParameter* parameter = nullptr;
    float value = 0.0f;
};
