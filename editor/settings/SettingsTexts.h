#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// The settings card's computed texts, as functions of the numbers they show.

// "~3.3 ms output latency   (128 buffer + 32 driver samples @ 48000 Hz)"; a negative
// driver latency counts as 0, a rate below 1 as 1.
juce::String makeLatencyText (int bufferSamples, int driverSamples, double sampleRate);

// "Audio CPU 13%", then the dropout count when the device reports one (0 or more).
juce::String makeCpuText (double cpuUsage, int dropoutCount);

// "Sample rate  48000 Hz      Block size  512 samples      Plugin latency  0 samples"
juce::String makeHostAudioFactsText (double sampleRate, int blockSize);

// The version, then " (" + the edition word + ", built " + buildDate + ")".
juce::String makeVersionRowText (const juce::String& buildDate);

// The compiler's date of this build, as "Mmm dd yyyy" with the day space-padded.
juce::String getBuildDateText();

// "Standalone application", or "VST3 plugin in " + the host's description.
juce::String makeFormatText (juce::AudioProcessor::WrapperType wrapperType, const juce::String& hostDescription);

// The ABOUT page's rows: label (as written; painted in capitals) and value.
struct AboutRow
{
    juce::String label, value;
};

std::vector<AboutRow> makeAboutRows (juce::AudioProcessor::WrapperType wrapperType, const juce::String& hostDescription,
                                     int factoryCount, int userCount);

// "56 factory  /  3 user"
juce::String makePresetCountsText (int factoryCount, int userCount);

// The folder path, a line break, and "56 factory presets, 3 user presets".
juce::String makePresetsFolderText (const juce::String& folderPath, int factoryCount, int userCount);

juce::String makeRecordingsFolderText (const juce::String& folderPath);

// The maker's web address, a build setting of the product.
juce::String getCompanyWebsite();
