/*
 * Drives the audio and MIDI pages of the settings card against fake devices and checks what
 * reaches the device manager, the preferences and the save hook. A test builds a rig with the
 * device types it needs, opens a card on a page, picks items or calls the card's methods, then
 * reads the outcome back from the device, the boxes and the status text. Preferences and the MIDI
 * input list must be prepared before the card is opened, because it reads them at that point.
 * Changes made past the card, and posted clicks, show up after messages are pumped.
 */
#include "editor/settings/SettingsOverlay.h"
#include "SettingsRig.h"

#include <gtest/gtest.h>

using Mode = SettingsRig::Mode;
using FakeAudio::DeviceSpec;

namespace
{
    // Joins the items as text=id in list order, so one string comparison covers wording, ids and
    // order together.
    juce::String itemsOf (const juce::ComboBox& box)
    {
        juce::StringArray items;

        for (int i = 0; i < box.getNumItems(); ++i)
            items.add (box.getItemText (i) + "=" + juce::String (box.getItemId (i)));

        return items.joinIntoString (" | ");
    }

    // The rig opens the first type, so tests start on the normal driver. The name and buffer sizes
    // of the passed spec are overwritten here, while its other fields are kept. Without devices
    // the second type is still listed as a driver but has nothing to open.
    std::vector<std::unique_ptr<FakeAudio::DeviceType>> twinTypes (bool lowLatencyHasDevices, DeviceSpec lowLatencySpec = {})
    {
        DeviceSpec normal;
        normal.name = "Speakers";
        lowLatencySpec.name = "Speakers (fast)";
        lowLatencySpec.bufferSizes = { 32, 48, 96, 192 };

        std::vector<std::unique_ptr<FakeAudio::DeviceType>> types;
        types.push_back (FakeAudio::makeType ("Fake Audio", { normal }));
        types.push_back (FakeAudio::makeType ("Fake Audio (Low Latency Mode)",
                                              lowLatencyHasDevices ? std::vector<DeviceSpec> { lowLatencySpec } : std::vector<DeviceSpec> {}));
        return types;
    }

    // Selects the item as a user would; the box's change message arrives asynchronously.
    void choose (juce::ComboBox& box, int itemId)
    {
        // The synchronous notification runs the box's handler before this returns, so expectations
        // can follow without pumping messages.
        box.setSelectedId (itemId, juce::sendNotificationSync);
    }
}

TEST (SettingsAudioPage, BoxesListWhatTheDeviceReports)
{
    DeviceSpec spec;
    spec.name = "Desk";
    SettingsRig rig (Mode::standalone, SettingsRig::oneFakeType (spec));
    ASSERT_NE (rig.device(), nullptr);
    auto& card = rig.open (0);

    EXPECT_EQ (itemsOf (card.driverBox), "Fake Audio=1");
    EXPECT_EQ (card.driverBox.getText(), "Fake Audio");
    EXPECT_EQ (itemsOf (card.deviceBox), "Desk=1");
    EXPECT_EQ (card.deviceBox.getSelectedId(), 1);
    // An item's id is the index of its first channel plus one: the pairs start at 0 and 2 and get
    // 1 and 3, and the unpaired fifth channel gets 5.
    EXPECT_EQ (itemsOf (card.channelsBox), "A  +  B=1 | C  +  D=3 | E=5");
    EXPECT_EQ (card.channelsBox.getSelectedId(), 1);
    EXPECT_EQ (itemsOf (card.rateBox), "44100 Hz=44100 | 48000 Hz=48000 | 96000 Hz=96000");
    EXPECT_EQ (card.rateBox.getSelectedId(), 44100);   // the device runs at 44100.5
    // 128 samples at 44100.5 Hz last 2.902 ms, shown with one decimal.
    EXPECT_EQ (card.bufferBox.getItemText (2), "128 samples   (2.9 ms)");
    EXPECT_EQ (card.bufferBox.getSelectedId(), 256);

    for (auto* box : { &card.channelsBox, &card.rateBox, &card.bufferBox })
        EXPECT_TRUE (box->isEnabled());

    // Driver latency is added to the buffer before converting: (256 + 32) / 44100.5 s is 6.53 ms.
    EXPECT_EQ (card.latencyText, "~6.5 ms output latency   (256 buffer + 32 driver samples @ 44100 Hz)");
    EXPECT_EQ (card.cpuText, "Audio CPU 0%     Dropouts since start: 0");
    EXPECT_TRUE (card.statusText.isEmpty());
}

TEST (SettingsAudioPage, ChoicesReachTheDeviceAndTheHook)
{
    SettingsRig rig (Mode::standalone);
    auto& card = rig.open (0);

    choose (card.channelsBox, 3);
    // The mask prints its highest bit first: id 3 selects the channels with index 2 and 3, which
    // reads 1100.
    EXPECT_EQ (rig.device()->getActiveOutputChannels().toString (2), "1100");
    EXPECT_EQ (card.channelsBox.getSelectedId(), 3);
    EXPECT_EQ (rig.hookCalls, 1);

    choose (card.channelsBox, 5);
    EXPECT_EQ (rig.device()->getActiveOutputChannels().toString (2), "10000");   // the lone last channel
    EXPECT_EQ (card.channelsBox.getSelectedId(), 5);

    choose (card.rateBox, 48000);
    EXPECT_EQ (rig.device()->getCurrentSampleRate(), 48000.0);
    choose (card.rateBox, 44100);
    EXPECT_EQ (rig.device()->getCurrentSampleRate(), 44100.5);   // the listed rate behind the item

    choose (card.bufferBox, 64);
    EXPECT_EQ (rig.device()->getCurrentBufferSizeSamples(), 64);
    // The rate is back at 44100.5 Hz here, so (64 + 32) / 44100.5 s gives 2.18 ms.
    EXPECT_EQ (card.latencyText.upToFirstOccurrenceOf (" ms", false, false), "~2.2");

    card.deviceBox.onChange();   // the same device again, with its default channels
    EXPECT_EQ (rig.device()->getActiveOutputChannels().toString (2), "1");   // JUCE keeps the last channel count
    // Two channel choices, two rates, one buffer size and the repeated device make six; choosing
    // the same device again counts too.
    EXPECT_EQ (rig.hookCalls, 6);
    EXPECT_TRUE (card.statusText.isEmpty());
}

TEST (SettingsAudioPage, ARefusedSettingKeepsTheSetupThatRan)
{
    DeviceSpec spec;
    // An empty string means the setup is accepted. The rate is ignored, so 32 samples are refused
    // at any rate.
    spec.refuse = [] (double, int bufferSize) { return bufferSize == 32 ? juce::String ("Buffer too small") : juce::String(); };
    SettingsRig rig (Mode::standalone, SettingsRig::oneFakeType (spec));
    auto& card = rig.open (0);
    // Moving off the initial 256 first makes the check meaningful: a fallback to defaults would
    // show 256, while a return to the setup that ran shows 128.
    choose (card.bufferBox, 128);
    const auto hooksBefore = rig.hookCalls;

    choose (card.bufferBox, 32);

    EXPECT_EQ (card.statusText, "The device refused that setting: Buffer too small");
    ASSERT_NE (rig.device(), nullptr) << "the refusal left no device open";
    EXPECT_EQ (rig.device()->getCurrentBufferSizeSamples(), 128);
    EXPECT_EQ (card.bufferBox.getSelectedId(), 128);
    EXPECT_EQ (rig.hookCalls, hooksBefore + 1);   // called whether or not the setup was accepted
}

TEST (SettingsAudioPage, NoOpenDeviceDisablesThreeBoxesAndSaysSo)
{
    SettingsRig rig (Mode::standalone, SettingsRig::oneFakeType());
    // Closed before the card is built, so that its first fill already finds no device.
    rig.manager.closeAudioDevice();
    auto& card = rig.open (0);

    for (auto* box : { &card.channelsBox, &card.rateBox, &card.bufferBox })
    {
        EXPECT_FALSE (box->isEnabled());
        EXPECT_EQ (box->getNumItems(), 0);
    }

    EXPECT_TRUE (card.driverBox.isEnabled());
    EXPECT_EQ (card.statusText, "No audio output is open. Choose a driver and output device above.");
    EXPECT_TRUE (card.latencyText.isEmpty());
    EXPECT_TRUE (card.cpuText.isEmpty());

    card.restartAudio();
    EXPECT_EQ (card.statusText, "Audio restarted.");
    EXPECT_NE (rig.device(), nullptr);
    EXPECT_EQ (rig.hookCalls, 0);   // restarting stores nothing
}

TEST (SettingsAudioPage, DriverChangesOnlyWhenAnotherIsChosen)
{
    SettingsRig rig (Mode::standalone, twinTypes (false));
    // Stored before the card opens because the toggle takes its initial state from it. It also
    // gives the driver change below something to clear.
    rig.prefs().setValue (PrefKeys::reduceLatency, true);
    auto& card = rig.open (0);
    EXPECT_EQ (itemsOf (card.driverBox), "Fake Audio=1 | Fake Audio (Low Latency Mode)=2");
    EXPECT_TRUE (card.reduceLatencyToggle.getToggleState());

    card.changeDriver();   // the current one again: only a refill
    EXPECT_EQ (rig.hookCalls, 0);
    EXPECT_TRUE (rig.prefs().getBoolValue (PrefKeys::reduceLatency, false));

    choose (card.driverBox, 2);
    EXPECT_EQ (rig.manager.getCurrentAudioDeviceType(), "Fake Audio (Low Latency Mode)");
    EXPECT_EQ (card.statusText, "No output device is available for Fake Audio (Low Latency Mode).");
    // The fallback value is the opposite of the expected one, so a missing key fails just like a
    // wrong value. The same pattern is used for the other preference checks on this key.
    EXPECT_FALSE (rig.prefs().getBoolValue (PrefKeys::reduceLatency, true));
    EXPECT_FALSE (card.reduceLatencyToggle.getToggleState());
    EXPECT_EQ (rig.hookCalls, 1);
    EXPECT_FALSE (card.rateBox.isEnabled());
}

TEST (SettingsAudioPage, ReduceLatencyUsesTheLowLatencyTwinAndComesBack)
{
    SettingsRig rig (Mode::standalone, twinTypes (true));
    auto& card = rig.open (0);
    ASSERT_EQ (rig.device()->getCurrentBufferSizeSamples(), 256);

    card.reduceLatencyToggle.setToggleState (true, juce::sendNotificationSync);

    EXPECT_EQ (rig.manager.getCurrentAudioDeviceType(), "Fake Audio (Low Latency Mode)");
    // Of 32, 48, 96 and 192, the first size of at least 64 is 96.
    EXPECT_EQ (rig.device()->getCurrentBufferSizeSamples(), 96);
    EXPECT_EQ (card.statusText, "Low-latency mode on. If you hear crackles, pick a larger buffer size.");
    // The buffer and type that ran before the switch are stored, and they are what the card
    // returns to when the toggle goes off below.
    EXPECT_EQ (rig.prefs().getIntValue (PrefKeys::normalBuffer), 256);
    EXPECT_EQ (rig.prefs().getValue (PrefKeys::normalType), "Fake Audio");
    EXPECT_TRUE (rig.prefs().getBoolValue (PrefKeys::reduceLatency, false));
    EXPECT_TRUE (card.reduceLatencyToggle.getToggleState());
    EXPECT_EQ (rig.hookCalls, 1);

    card.reduceLatencyToggle.setToggleState (false, juce::sendNotificationSync);

    EXPECT_EQ (rig.manager.getCurrentAudioDeviceType(), "Fake Audio");
    EXPECT_EQ (rig.device()->getCurrentBufferSizeSamples(), 256);
    EXPECT_TRUE (card.statusText.isEmpty());
    EXPECT_FALSE (rig.prefs().getBoolValue (PrefKeys::reduceLatency, true));
    EXPECT_EQ (rig.hookCalls, 2);
}

TEST (SettingsAudioPage, ReduceLatencyFallsBackWhenTheTwinOpensNothing)
{
    SettingsRig rig (Mode::standalone, twinTypes (false));
    auto& card = rig.open (0);

    // The twin is listed but has no device, so the card has to come back to the normal driver and
    // lower the buffer there. The mode still counts as on, with the same message as when the twin
    // works.
    card.setReduceLatency (true);

    EXPECT_EQ (rig.manager.getCurrentAudioDeviceType(), "Fake Audio");
    ASSERT_NE (rig.device(), nullptr);
    EXPECT_EQ (rig.device()->getCurrentBufferSizeSamples(), 64);   // first of at least 64 on the normal device
    EXPECT_EQ (card.statusText, "Low-latency mode on. If you hear crackles, pick a larger buffer size.");
    EXPECT_TRUE (card.reduceLatencyToggle.getToggleState());
}

TEST (SettingsAudioPage, ReduceLatencyWithoutATwinChangesOnlyTheBuffer)
{
    DeviceSpec spec;
    spec.bufferSizes = { 64, 128, 512 };
    SettingsRig rig (Mode::standalone, SettingsRig::oneFakeType (spec));
    rig.prefs().setValue (PrefKeys::normalBuffer, 256);
    auto& card = rig.open (0);

    card.setReduceLatency (true);
    EXPECT_EQ (rig.device()->getCurrentBufferSizeSamples(), 64);
    EXPECT_EQ (rig.prefs().getIntValue (PrefKeys::normalBuffer), 256);   // the default buffer that ran

    // Set again so that the size to return to is known here, whatever the first half stored.
    rig.prefs().setValue (PrefKeys::normalBuffer, 256);
    card.setReduceLatency (false);
    // The next larger size is taken, not the nearest: 128 is 128 samples away from 256, while 512
    // is 256 away.
    EXPECT_EQ (rig.device()->getCurrentBufferSizeSamples(), 512);   // 256 is not offered
}

TEST (SettingsAudioPage, AHandPickedBufferTurnsReduceLatencyOff)
{
    SettingsRig rig (Mode::standalone);
    auto& card = rig.open (0);
    card.setReduceLatency (true);
    ASSERT_TRUE (card.reduceLatencyToggle.getToggleState());

    // A size picked by hand ends the mode but is still applied: the device stays at 512 and is not
    // put back to the 256 that ran before the mode.
    choose (card.bufferBox, 512);

    EXPECT_EQ (rig.device()->getCurrentBufferSizeSamples(), 512);
    EXPECT_FALSE (card.reduceLatencyToggle.getToggleState());
    EXPECT_FALSE (rig.prefs().getBoolValue (PrefKeys::reduceLatency, true));
}

TEST (SettingsAudioPage, ChangeMessagesRefillTheBoxes)
{
    SettingsRig rig (Mode::standalone);
    auto& card = rig.open (0);

    // This change goes straight to the manager, past the card. The manager's change message is
    // asynchronous, so the box shows the old 256 until messages are pumped. The refill must not be
    // taken for a user's choice, which is why the hook count stays at 0.
    auto setup = rig.manager.getAudioDeviceSetup();
    setup.bufferSize = 512;
    rig.manager.setAudioDeviceSetup (setup, true);
    EXPECT_EQ (card.bufferBox.getSelectedId(), 256);

    EditorTest::EditorHarness::pump (50);
    EXPECT_EQ (card.bufferBox.getSelectedId(), 512);
    EXPECT_EQ (rig.hookCalls, 0);
}

TEST (SettingsAudioPage, DropoutsAreLeftOutWhenTheDeviceCannotCountThem)
{
    DeviceSpec spec;
    // A count of -1 is how a JUCE device says that it cannot count dropouts. The text then omits
    // that part instead of showing a negative number.
    spec.dropouts = -1;
    SettingsRig rig (Mode::standalone, SettingsRig::oneFakeType (spec));
    EXPECT_EQ (rig.open (0).cpuText, "Audio CPU 0%");
}

TEST (SettingsAudioPage, InsideAHostNothingTouchesTheDeviceManager)
{
    SettingsRig rig (Mode::plugin);
    auto& card = rig.open (0);

    EXPECT_EQ (card.driverBox.getNumItems(), 0);
    // The rig publishes a manager with an open device in this mode too, so the 256 read back below
    // shows that the change was dropped. The empty result means there was no error to report, not
    // that the setup was applied.
    EXPECT_TRUE (card.applyDeviceSetup ([] (auto& setup) { setup.bufferSize = 64; }).isEmpty());
    card.setReduceLatency (true);
    card.restartAudio();
    card.changeDriver();

    EXPECT_EQ (rig.device()->getCurrentBufferSizeSamples(), 256);
    EXPECT_EQ (rig.hookCalls, 0);
    EXPECT_FALSE (rig.prefs().containsKey (PrefKeys::reduceLatency));
    EXPECT_TRUE (card.statusText.isEmpty());
}

TEST (SettingsMidiPage, AtMostEightTickBoxesThatFollowTheDeviceManager)
{
    juce::Array<juce::MidiDeviceInfo> inputs;

    for (int i = 1; i <= 10; ++i)
        inputs.add (juce::MidiDeviceInfo ("Keys " + juce::String (i), "fake-midi-" + juce::String (i)));

    // Captures the array by reference so that the later removal is seen on refresh. The rig must
    // stay declared after the array: it is then destroyed first, and its destructor replaces this
    // function before the array is gone.
    SettingsOverlay::listMidiInputs = [&inputs] { return inputs; };

    SettingsRig rig (Mode::standalone);
    auto& card = rig.open (1);

    ASSERT_EQ (card.midiToggles.size(), 8);
    // The list keeps the ten inputs; just the tick boxes stop at eight.
    EXPECT_EQ (card.midiInputs.size(), 10);
    EXPECT_EQ (card.midiToggles[7]->getButtonText(), "Keys 8");
    // Rows are 54 pixels apart, so the third box is at 202 + 2 * 54 = 310.
    EXPECT_EQ (card.midiToggles[2]->getBounds(), juce::Rectangle<int> (406, 310, 704, 40));

    for (auto* toggle : card.midiToggles)
    {
        EXPECT_TRUE (toggle->isVisible());
        EXPECT_FALSE (toggle->getToggleState());
    }

    // triggerClick posts the click, so nothing happens until messages are pumped.
    card.midiToggles[0]->triggerClick();
    EditorTest::EditorHarness::pump (20);
    EXPECT_EQ (rig.hookCalls, 1);

    card.showPage (0);
    EXPECT_FALSE (card.midiToggles[0]->isVisible());

    // Read again only on REFRESH DEVICES.
    inputs.removeRange (1, 9);
    EXPECT_EQ (card.midiToggles.size(), 8);
    card.refreshButton.triggerClick();
    EditorTest::EditorHarness::pump (20);
    EXPECT_EQ (card.midiToggles.size(), 1);
    EXPECT_EQ (EditorTest::findAll<juce::ToggleButton> (card).size(), 2u);   // the tick box and reduce-latency
}

TEST (SettingsMidiPage, InsideAHostThereAreNoTickBoxes)
{
    SettingsOverlay::listMidiInputs = []
    {
        juce::Array<juce::MidiDeviceInfo> one;
        one.add (juce::MidiDeviceInfo ("Keys", "fake-midi"));
        return one;
    };
    SettingsRig rig (Mode::plugin);
    auto& card = rig.open (1);

    // The input is still read inside a host, so the missing tick box is due to the wrapper and not
    // to an empty list.
    EXPECT_EQ (card.midiInputs.size(), 1);
    EXPECT_EQ (card.midiToggles.size(), 0);
    EXPECT_FALSE (card.refreshButton.isVisible());
}
