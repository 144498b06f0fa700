/*
 * Builds the strings the settings card shows from plain numbers and the product's build constants.
 * The functions keep no state, so the same arguments give the same text within one build.
 * makeAboutRows gathers several of the others into label and value pairs, which the ABOUT page
 * paints in the order given.
 */
#include "editor/settings/SettingsTexts.h"

#include "product/ProductIdentity.h"

#include <cmath>

juce::String makeLatencyText (int bufferSamples, int driverSamples, double sampleRate)
{
    // The floor of 1 avoids dividing by zero when no rate is known yet.
    const auto rate = juce::jmax (1.0, sampleRate);
    const auto driver = juce::jmax (0, driverSamples);
    // With 256 buffer samples, a driver figure of -1 and 44100 Hz this is 256 * 1000 / 44100,
    // shown as 5.8.
    const auto milliseconds = (bufferSamples + driver) * 1000.0 / rate;

    return "~" + juce::String (milliseconds, 1) + " ms output latency   (" + juce::String (bufferSamples)
         + " buffer + " + juce::String (driver) + " driver samples @ " + juce::String ((juce::int64) rate) + " Hz)";
}

juce::String makeCpuText (double cpuUsage, int dropoutCount)
{
    // Usage is a fraction and is limited before scaling, so 0.126 gives 13 and an overload of 1.7
    // gives 100.
    const auto percent = (int) std::lround (juce::jlimit (0.0, 1.0, cpuUsage) * 100.0);
    auto text = "Audio CPU " + juce::String (percent) + "%";

    // A negative count means there is no figure to show, whereas 0 is a real count and is printed.
    if (dropoutCount >= 0)
        text << "     Dropouts since start: " << dropoutCount;

    return text;
}

juce::String makeHostAudioFactsText (double sampleRate, int blockSize)
{
    return "Sample rate  " + juce::String ((juce::int64) sampleRate) + " Hz      Block size  " + juce::String (blockSize)
         + " samples      Plugin latency  0 samples";
}

juce::String makeVersionRowText (const juce::String& buildDate)
{
    return juce::String (ProductIdentity::version) + " (" + ProductIdentity::edition + ", built " + buildDate + ")";
}

juce::String getBuildDateText()
{
    // Filled in when this source is compiled, so it is fixed in the binary and does not follow the
    // system clock.
    return __DATE__;
}

juce::String makeFormatText (juce::AudioProcessor::WrapperType wrapperType, const juce::String& hostDescription)
{
    // The host description matters just for the other wrapper types, which all share the plugin
    // wording.
    if (wrapperType == juce::AudioProcessor::wrapperType_Standalone)
        return "Standalone application";

    return "VST3 plugin in " + hostDescription;
}

std::vector<AboutRow> makeAboutRows (juce::AudioProcessor::WrapperType wrapperType, const juce::String& hostDescription,
                                     int factoryCount, int userCount)
{
    // Each entry added here takes another 30 units of height in paintAboutPage.
    return {
        { "Publisher", ProductIdentity::company },
        { "Studio", ProductIdentity::company },
        { "Owner", "Rowan Ashby" },
        { "Website", getCompanyWebsite() },
        { "Version", makeVersionRowText (getBuildDateText()) },
        { "Format", makeFormatText (wrapperType, hostDescription) },
        { "Presets", makePresetCountsText (factoryCount, userCount) },
    };
}

juce::String makePresetCountsText (int factoryCount, int userCount)
{
    return juce::String (factoryCount) + " factory  /  " + juce::String (userCount) + " user";
}

juce::String makePresetsFolderText (const juce::String& folderPath, int factoryCount, int userCount)
{
    return folderPath + "\n" + juce::String (factoryCount) + " factory presets, " + juce::String (userCount) + " user presets";
}

juce::String makeRecordingsFolderText (const juce::String& folderPath)
{
    return folderPath + "\n24-bit WAV takes from File > Record Performance to WAV";
}

juce::String getCompanyWebsite()
{
    return ProductIdentity::website;
}
