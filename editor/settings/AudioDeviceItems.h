#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <vector>

// The items of the AUDIO page's boxes, built from what the open device reports.
struct ComboItem
{
    juce::String text;
    int id = 0;
};

// Rates are listed and compared as whole numbers, the fraction dropped.
int toWholeRate (double sampleRate);

// Output channels in pairs "A  +  B" with the first channel's number from 1 as id; an odd
// last channel stands alone.
std::vector<ComboItem> makeChannelPairItems (const juce::StringArray& outputChannelNames);

// The pair holding the lowest active output channel (channel 0 when none is active).
int findActivePairId (const juce::BigInteger& activeOutputChannels);

std::vector<ComboItem> makeSampleRateItems (const juce::Array<double>& rates);

// "<s> samples   (<ms> ms)" at the given rate (at least 1).
std::vector<ComboItem> makeBufferSizeItems (const juce::Array<int>& sizes, double sampleRate);

// Uses output channel firstChannel and, when the device has it, firstChannel + 1.
void selectOutputPair (int firstChannel, int channelCount, juce::AudioDeviceManager::AudioDeviceSetup& setup);

// Reduce-latency on: the first size of at least 64, else the first, else 128.
int chooseLowLatencyBufferSize (const juce::Array<int>& availableSizes);

// Reduce-latency off: the stored size when available (or nothing is known), else the first
// larger one, else the largest.
int chooseNormalBufferSize (int normalSize, const juce::Array<int>& availableSizes);
