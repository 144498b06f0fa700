#include "engine/recorder/RecorderMetadata.h"

#include "engine/ProductVersion.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
    const juce::String productName { "Topaz Wren" };
    const juce::String makerName { "Corvid Lane" };
}

juce::StringPairArray createRecordingMetadata (juce::Time start)
{
    auto metadata = juce::WavAudioFormat::createBWAVMetadata (productName + " performance",
                                                              makerName,
                                                              productName + " " + productVersion,
                                                              start,
                                                              0,
                                                              {});

    metadata.set (juce::WavAudioFormat::riffInfoSoftware,
                  productName + " " + productVersion + " (" + makerName + ")");
    metadata.set (juce::WavAudioFormat::riffInfoComment2, "Recorded with " + productName + " by " + makerName);
    return metadata;
}
