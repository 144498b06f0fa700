/*
 * Turns an audio device's channels, sample rates and buffer sizes into combo box items, and picks
 * output channels and buffer sizes. Each item's id carries its value: the first channel counted
 * from 1, the rate in whole Hz, or the size in samples.
 */
#include "editor/settings/AudioDeviceItems.h"

int toWholeRate (double sampleRate)
{
    return (int) sampleRate;
}

std::vector<ComboItem> makeChannelPairItems (const juce::StringArray& outputChannelNames)
{
    std::vector<ComboItem> items;

    // Three channel names give a pair with id 1 and a single channel with id 3.
    for (int first = 0; first < outputChannelNames.size(); first += 2)
    {
        auto text = outputChannelNames[first];

        if (first + 1 < outputChannelNames.size())
            text << "  +  " << outputChannelNames[first + 1];

        items.push_back ({ text, first + 1 });
    }

    return items;
}

int findActivePairId (const juce::BigInteger& activeOutputChannels)
{
    // findNextSetBit gives -1 when no channel is active, which jmax turns into the first pair.
    const auto lowest = juce::jmax (0, activeOutputChannels.findNextSetBit (0));
    // Integer division rounds down to the start of the pair: channel 3 gives (3 / 2) * 2 + 1 = 3,
    // the id makeChannelPairItems gives channels 2 and 3.
    return (lowest / 2) * 2 + 1;
}

std::vector<ComboItem> makeSampleRateItems (const juce::Array<double>& rates)
{
    std::vector<ComboItem> items;

    for (auto rate : rates)
        items.push_back ({ juce::String (toWholeRate (rate)) + " Hz", toWholeRate (rate) });

    return items;
}

std::vector<ComboItem> makeBufferSizeItems (const juce::Array<int>& sizes, double sampleRate)
{
    // The floor of 1 avoids dividing by zero when no rate is known. At 48000 Hz, 256 samples read
    // as 5.3 ms.
    const auto rate = juce::jmax (1.0, sampleRate);
    std::vector<ComboItem> items;

    for (auto size : sizes)
        items.push_back ({ juce::String (size) + " samples   (" + juce::String (size * 1000.0 / rate, 1) + " ms)", size });

    return items;
}

void selectOutputPair (int firstChannel, int channelCount, juce::AudioDeviceManager::AudioDeviceSetup& setup)
{
    // JUCE ignores outputChannels while the default flag is set.
    setup.useDefaultOutputChannels = false;
    setup.outputChannels.clear();

    if (firstChannel >= 0)
        setup.outputChannels.setBit (firstChannel);

    // Channels count from 0 here. With 3 channels and first channel 2, only bit 2 is set.
    if (firstChannel + 1 >= 0 && firstChannel + 1 < channelCount)
        setup.outputChannels.setBit (firstChannel + 1);
}

int chooseLowLatencyBufferSize (const juce::Array<int>& availableSizes)
{
    // Takes the first size of at least 64 in list order: 32, 64, 128 gives 64. If none is that
    // large the first entry is used, and an empty list gives 128.
    for (auto size : availableSizes)
        if (size >= 64)
            return size;

    return availableSizes.isEmpty() ? 128 : availableSizes.getFirst();
}

int chooseNormalBufferSize (int normalSize, const juce::Array<int>& availableSizes)
{
    if (availableSizes.isEmpty() || availableSizes.contains (normalSize))
        return normalSize;

    // Relies on ascending sizes to find the nearest larger one. From 128, 512, 1024, a normal size
    // of 256 gives 512, and 2048 falls back to the last entry, 1024.
    for (auto size : availableSizes)
        if (size >= normalSize)
            return size;

    return availableSizes.getLast();
}
