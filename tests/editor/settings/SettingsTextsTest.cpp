/*
 * Checks the functions behind the settings pages' combo box items, device setup and text lines by
 * calling them directly with literal inputs. Most tests walk a table of cases in one loop and
 * compare exact strings or ids, so a change in wording, spacing or rounding fails here. The edge
 * cases are empty device lists, zero rates and negative counts.
 */
#include "editor/settings/AudioDeviceItems.h"
#include "editor/settings/DawAudioSettingsHint.h"
#include "editor/settings/SettingsTexts.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // Keeps only text and id, in list order, so a whole list can be compared with one EXPECT_EQ
    // against a Pairs literal.
    std::vector<std::pair<juce::String, int>> asPairs (const std::vector<ComboItem>& items)
    {
        std::vector<std::pair<juce::String, int>> pairs;

        for (const auto& item : items)
            pairs.emplace_back (item.text, item.id);

        return pairs;
    }

    using Pairs = std::vector<std::pair<juce::String, int>>;
}

TEST (SettingsItems, OutputChannelsComeInPairsWithALoneLastChannel)
{
    // The id is the index of the pair's first channel plus one, so channels 0 and 2 give 1 and 3.
    // This keeps ids away from 0, which juce::ComboBox reserves for no selection.
    EXPECT_EQ (asPairs (makeChannelPairItems ({ "A", "B", "C", "D" })), (Pairs { { "A  +  B", 1 }, { "C  +  D", 3 } }));
    EXPECT_EQ (asPairs (makeChannelPairItems ({ "A", "B", "C", "D", "E" })),
               (Pairs { { "A  +  B", 1 }, { "C  +  D", 3 }, { "E", 5 } }));
    EXPECT_TRUE (makeChannelPairItems ({}).empty());
}

TEST (SettingsItems, TheSelectedPairHoldsTheLowestActiveChannel)
{
    struct Case { std::vector<int> active; int expectedId; };

    // The lowest set bit is rounded down to an even channel, then one is added: bit 3 belongs to
    // the pair starting at 2, so its id is 3. With bits 5 and 2 set, 2 decides and the id is again
    // 3. No active channel gives 1, the first pair.
    for (const auto& c : std::vector<Case> { { {}, 1 }, { { 0, 1 }, 1 }, { { 2, 3 }, 3 }, { { 3 }, 3 }, { { 4 }, 5 }, { { 5, 2 }, 3 } })
    {
        juce::BigInteger active;

        for (auto bit : c.active)
            active.setBit (bit);

        EXPECT_EQ (findActivePairId (active), c.expectedId) << active.toString (2);
    }
}

TEST (SettingsItems, ChoosingAPairSetsItsChannelsOnly)
{
    struct Case { int first, count; juce::String expectedBits; };

    // The expected bits are printed with the highest channel first, so "1100" means channels 2 and
    // 3. With five channels, choosing 4 sets that channel alone and no bit past the count. A first
    // channel of -1 with no channels leaves an empty mask, printed as "0".
    for (const auto& c : std::vector<Case> { { 2, 4, "1100" }, { 0, 5, "11" }, { 4, 5, "10000" }, { -1, 0, "0" } })
    {
        juce::AudioDeviceManager::AudioDeviceSetup setup;
        // The setup starts with the opposite of what is expected, so adding bits without clearing
        // the old ones would fail. The default flag must go off because JUCE ignores
        // outputChannels while it is on.
        setup.useDefaultOutputChannels = true;
        setup.outputChannels.setRange (0, 8, true);

        selectOutputPair (c.first, c.count, setup);

        EXPECT_FALSE (setup.useDefaultOutputChannels);
        EXPECT_EQ (setup.outputChannels.toString (2), c.expectedBits) << c.first << " of " << c.count;
    }
}

TEST (SettingsItems, RatesAreWholeNumbersAndBuffersShowTheirMilliseconds)
{
    EXPECT_EQ (asPairs (makeSampleRateItems ({ 44100.5, 48000.0 })), (Pairs { { "44100 Hz", 44100 }, { "48000 Hz", 48000 } }));
    // The time is samples divided by rate: 128 / 48000 s is 2.67 ms, shown as 2.7.
    EXPECT_EQ (asPairs (makeBufferSizeItems ({ 128, 480 }, 48000.0)),
               (Pairs { { "128 samples   (2.7 ms)", 128 }, { "480 samples   (10.0 ms)", 480 } }));
    EXPECT_EQ (makeBufferSizeItems ({ 2 }, 0.0).front().text, "2 samples   (2000.0 ms)");   // rate at least 1
}

TEST (SettingsTexts, LatencyAndCpuLines)
{
    struct Case { juce::String actual, expected; };

    // Latency adds buffer and driver samples: (128 + 32) / 48000 s is 3.3 ms. A negative driver
    // count is taken as 0 and a rate of 0 as 1 Hz, which turns 64 samples into 64000 ms. CPU load
    // is limited to 0 to 100%, and a dropout count of -1 leaves that part out, while 0 still shows
    // it.
    for (const auto& c : std::vector<Case> {
             { makeLatencyText (128, 32, 48000.0), "~3.3 ms output latency   (128 buffer + 32 driver samples @ 48000 Hz)" },
             { makeLatencyText (256, -5, 44100.5), "~5.8 ms output latency   (256 buffer + 0 driver samples @ 44100 Hz)" },
             { makeLatencyText (64, 0, 0.0), "~64000.0 ms output latency   (64 buffer + 0 driver samples @ 1 Hz)" },
             { makeCpuText (0.126, 0), "Audio CPU 13%     Dropouts since start: 0" },
             { makeCpuText (1.7, 12), "Audio CPU 100%     Dropouts since start: 12" },
             { makeCpuText (-0.2, -1), "Audio CPU 0%" },
             { makeCpuText (0.004, -1), "Audio CPU 0%" },
             { makeHostAudioFactsText (44100.9, 512), "Sample rate  44100 Hz      Block size  512 samples      Plugin latency  0 samples" } })
        EXPECT_EQ (c.actual, c.expected);
}

TEST (SettingsItems, ReduceLatencyBufferChoices)
{
    struct Case { int actual, expected; };

    // For low latency, 96 wins over the smaller 32 and 48, but when only those two are offered the
    // first is taken; an empty list gives 128. The normal choice keeps the preferred 256 if it is
    // offered, then takes the next larger size, so 512 is chosen over the nearer 128. Failing that
    // it takes the largest smaller one, and with no sizes it stays at 256.
    for (const auto& c : std::vector<Case> {
             { chooseLowLatencyBufferSize ({ 32, 48, 96, 192 }), 96 },
             { chooseLowLatencyBufferSize ({ 32, 48 }), 32 },
             { chooseLowLatencyBufferSize ({}), 128 },
             { chooseLowLatencyBufferSize ({ 64, 128 }), 64 },
             { chooseNormalBufferSize (256, { 64, 128, 512 }), 512 },
             { chooseNormalBufferSize (256, { 64, 128 }), 128 },
             { chooseNormalBufferSize (256, { 64, 256, 512 }), 256 },
             { chooseNormalBufferSize (256, {}), 256 } })
        EXPECT_EQ (c.actual, c.expected);
}

TEST (SettingsTexts, HostHintsFollowJuceHostFamilies)
{
    using H = juce::PluginHostType;
    const juce::String fallback = "Open your DAW's audio / device preferences";
    const juce::String steinberg = "Cubase / Nuendo: Studio > Studio Setup > Audio System";

    struct Case { H::HostType host; juce::String hint; };

    // Bridged, numbered and generic Cubase and Nuendo entries share one hint. WaveLab and the
    // Steinberg test host get the fallback, so a match on the vendor alone would be too wide. The
    // host's enum number is printed on failure to tell the cases apart.
    for (const auto& c : std::vector<Case> {
             { H::AbletonLive6, "Ableton Live: Options > Preferences > Audio" },
             { H::AbletonLiveGeneric, "Ableton Live: Options > Preferences > Audio" },
             { H::AppleLogic, "Logic Pro: Settings > Audio > Devices" },
             { H::BitwigStudio, "Bitwig Studio: Settings > Audio" },
             { H::FruityLoops, "FL Studio: Options > Audio settings" },
             { H::Reaper, "REAPER: Options > Preferences > Audio > Device" },
             { H::SteinbergCubase5Bridged, steinberg },
             { H::SteinbergCubase10_5, steinberg },
             { H::SteinbergNuendo3, steinberg },
             { H::SteinbergNuendoGeneric, steinberg },
             { H::StudioOne, "Studio One: Studio One > Options > Audio Setup" },
             { H::SteinbergWavelab7, fallback },
             { H::SteinbergTestHost, fallback },
             { H::Ardour, fallback },
             { H::UnknownHost, fallback } })
        EXPECT_EQ (getDawAudioSettingsHint (c.host), c.hint) << (int) c.host;

    EXPECT_EQ (getDawAudioSettingsHint(), fallback);   // no host in a test process
}

TEST (SettingsTexts, AboutRows)
{
    // The standalone call passes a host name too, which must not appear in its Format row; only
    // the plugin row names its host.
    const auto standalone = makeAboutRows (juce::AudioProcessor::wrapperType_Standalone, "Unknown", 56, 3);
    const auto plugin = makeAboutRows (juce::AudioProcessor::wrapperType_VST3, "Bitwig Studio", 56, 0);

    std::vector<juce::String> labels;

    for (const auto& row : standalone)
        labels.push_back (row.label);

    // The checks below pick rows by position, 3 being Website and 6 Presets, so a row added or
    // moved here means changing those indices as well.
    EXPECT_EQ (labels, (std::vector<juce::String> { "Publisher", "Studio", "Owner", "Website", "Version", "Format", "Presets" }));
    EXPECT_EQ (standalone[3].value, "https://corvidlane.example");
    EXPECT_EQ (standalone[4].value, "1.1.2 (Vesper, built " + getBuildDateText() + ")");
    EXPECT_EQ (standalone[5].value, "Standalone application");
    EXPECT_EQ (plugin[5].value, "VST3 plugin in Bitwig Studio");
    EXPECT_EQ (standalone[6].value, "56 factory  /  3 user");
    EXPECT_EQ (plugin[6].value, "56 factory  /  0 user");
}

TEST (SettingsTexts, BuildDateIsMonthPaddedDayAndYear)
{
    const auto date = getBuildDateText();
    const juce::StringArray months { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

    // Stops the test on a wrong length, because the checks below read fixed positions up to the
    // year at index 7.
    ASSERT_EQ (date.length(), 11) << date;
    EXPECT_TRUE (months.contains (date.substring (0, 3))) << date;
    EXPECT_EQ (date[3], ' ');
    // A day below ten is padded with a space instead of a zero, so the text keeps its length.
    EXPECT_TRUE (date[4] == ' ' || juce::CharacterFunctions::isDigit (date[4])) << date;
    EXPECT_TRUE (juce::CharacterFunctions::isDigit (date[5])) << date;
    EXPECT_EQ (date[6], ' ');
    EXPECT_TRUE (date.substring (7).containsOnly ("0123456789")) << date;
}

TEST (SettingsTexts, FolderTexts)
{
    EXPECT_EQ (makePresetsFolderText ("/home/u/Presets", 56, 2), "/home/u/Presets\n56 factory presets, 2 user presets");
    EXPECT_EQ (makeRecordingsFolderText ("/r"), "/r\n24-bit WAV takes from File > Record Performance to WAV");
}
