/*
 * Checks what one tick of the panel's timer carries from the processor to the screen: the preset
 * name with its modified mark, the recording time, and the end of an interrupted take. The tests
 * change the processor's state and then call timerCallback() directly, so they need not wait for
 * the real timer. The time formatter is also tested alone.
 */
#include "editor/TopazWrenEditor.h"
#include "editor/panel/RecordingTimeText.h"
#include "support/EditorHarness.h"

using namespace EditorTest;

namespace
{
    TopazPanel& panelOf (EditorHarness& harness)
    {
        return dynamic_cast<TopazWrenEditor&> (*harness.getEditor()).panel;
    }
}

TEST (PanelPresetName, ModifiedMarkFollowsTheSoundAndTheScopeGetsTheBareName)
{
    EditorHarness harness;
    auto& panel = panelOf (harness);
    auto& processor = harness.processor();

    processor.presets.loadFactoryPreset (0);
    panel.timerCallback();
    EXPECT_EQ (panel.presetBox.getText(), "Topaz Init");
    EXPECT_EQ (panel.scope.presetName, "Topaz Init");

    // Changing a parameter makes the sound differ from the loaded preset; loading the preset again
    // below clears the mark.
    harness.host().setPlain ("cutoff", 1234.0f);
    panel.timerCallback();
    EXPECT_EQ (panel.presetBox.getText(), "Topaz Init *");
    EXPECT_EQ (panel.scope.presetName, "Topaz Init");

    processor.presets.loadFactoryPreset (0);
    panel.timerCallback();
    EXPECT_EQ (panel.presetBox.getText(), "Topaz Init");
}

TEST (PanelPresetName, AnUnchangedNameLeavesBoxAndScopeAlone)
{
    EditorHarness harness;
    auto& panel = panelOf (harness);

    // Text written behind the panel's back survives ticks while the name stays the same.
    panel.presetBox.setText ("untouched", juce::dontSendNotification);
    // These texts survive only if the tick compares the new name with one it remembers, not with
    // what the box or the scope shows.
    panel.scope.presetName = "untouched";
    panel.timerCallback();
    EXPECT_EQ (panel.presetBox.getText(), "untouched");
    EXPECT_EQ (panel.scope.presetName, "untouched");
}

TEST (PanelRecordingTime, TextsFromSamplesAndRate)
{
    struct Case { juce::int64 samples; double rate; const char* text; };
    // Fractions of a second are cut off: 65 * 44100 + 44099 is one sample short of 66 seconds and
    // gives 1:05. 754 seconds are 12 * 60 + 34. A rate of zero must give 0:00 and not a division
    // by zero.
    const Case cases[] = {
        { 0, 48000.0, "0:00" },
        { 7 * 48000, 48000.0, "0:07" },
        { 65 * 44100 + 44099, 44100.0, "1:05" },
        { 754 * 48000, 48000.0, "12:34" },
        { 754 * 48000, 0.0, "0:00" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (makeRecordingTimeText (c.samples, c.rate), c.text) << c.samples << " at " << c.rate;
}

TEST (PanelRecordingTime, StripFollowsTheTakeInTheStandaloneOnly)
{
    for (const auto wrapper : { juce::AudioProcessor::wrapperType_Standalone, juce::AudioProcessor::wrapperType_VST3 })
    {
        EditorHarness harness (EditorHarness::Editor::open, wrapper);
        auto& panel = panelOf (harness);
        auto& processor = harness.processor();
        const auto standalone = wrapper == juce::AudioProcessor::wrapperType_Standalone;
        SCOPED_TRACE (standalone ? "standalone" : "plug-in");

        // The fields are set by hand, without a real take: 65 * 48000 samples at 48000 Hz are 65
        // seconds, shown as 1:05.
        processor.recordingSampleRate = 48000.0;
        processor.recordedSampleCount = 65 * 48000;
        processor.recordingActive = true;
        panel.timerCallback();

        EXPECT_EQ (panel.isStandalone(), standalone);
        EXPECT_EQ (panel.menuStrip.recording, standalone);
        EXPECT_EQ (panel.menuStrip.recordTime, standalone ? "1:05" : "");

        processor.recordingActive = false;
        // The sample count keeps its old value, so it is the zero rate that brings the text back
        // to 0:00.
        processor.recordingSampleRate = 0.0;
        panel.timerCallback();
        EXPECT_FALSE (panel.menuStrip.recording);
        EXPECT_EQ (panel.menuStrip.recordTime, standalone ? "0:00" : "");
    }
}

TEST (PanelRecordingTime, RateChangeDuringATakeEndsItAtTheNextTick)
{
    EditorHarness harness (EditorHarness::Editor::open, juce::AudioProcessor::wrapperType_Standalone);
    auto& panel = panelOf (harness);
    auto& processor = harness.processor();

    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("interrupted take.wav");
    // Rendered before the recording starts, so these 128 samples are not part of the length
    // checked at the end.
    harness.host().render (128);
    ASSERT_EQ (processor.startRecording (file), "");
    harness.host().noteOn (60);
    harness.host().render (48000);

    // The new rate arrives in mid-take. The processor still counts as recording until the panel's
    // tick finishes the file.
    processor.prepareToPlay (44100.0, 128);
    EXPECT_TRUE (processor.recordingActive.load()) << "the take ends on the panel's tick, not before";

    panel.timerCallback();
    EXPECT_FALSE (processor.recordingActive.load());
    EXPECT_FALSE (processor.recordingInterrupted.load());

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    ASSERT_NE (reader, nullptr);
    // Exactly the one second rendered during the take, so nothing was lost or added when the rate
    // changed.
    EXPECT_EQ (reader->lengthInSamples, 48000);
    EXPECT_EQ (reader->bitsPerSample, 24u);
}
