/*
 * Builds the tags for a take's WAV file: the Broadcast Wave fields come first, then two RIFF INFO
 * entries join the same array, so one metadata argument carries both.
 */
#include "engine/recorder/RecorderMetadata.h"

#include "product/ProductIdentity.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
    const juce::String productName { "Topaz Wren" };
    const juce::String makerName { ProductIdentity::company };
}

juce::StringPairArray createRecordingMetadata (juce::Time start)
{
    // The last two arguments are a time reference of 0 samples and an empty coding history.
    auto metadata = juce::WavAudioFormat::createBWAVMetadata (productName + " performance",
                                                              makerName,
                                                              productName + " " + ProductIdentity::version,
                                                              start,
                                                              0,
                                                              {});

    metadata.set (juce::WavAudioFormat::riffInfoSoftware,
                  productName + " " + ProductIdentity::version + " (" + makerName + ")");
    metadata.set (juce::WavAudioFormat::riffInfoComment2, "Recorded with " + productName + " by " + makerName);
    return metadata;
}
