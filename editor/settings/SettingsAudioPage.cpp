#include "editor/settings/SettingsOverlay.h"

#include "editor/EditorHooks.h"
#include "editor/look/Palette.h"
#include "editor/look/TopazFonts.h"
#include "editor/settings/AudioDeviceItems.h"
#include "editor/settings/DawAudioSettingsHint.h"
#include "editor/settings/SettingsTexts.h"
#include "editor/settings/TextBlock.h"
#include "engine/processor/TopazWrenProcessor.h"

namespace
{
    using Setup = juce::AudioDeviceManager::AudioDeviceSetup;

    const juce::Colour latencyColour { 0xffffb3c1 };
    const juce::Colour statusColour { 0xffffc46b };

    void callSaveSettingsHook()
    {
        if (saveSettingsHook)
            saveSettingsHook();
    }

    // Adds the items and selects the one with this id when it is there.
    void fillBox (juce::ComboBox& box, const std::vector<ComboItem>& items, int selectedId)
    {
        for (const auto& item : items)
            box.addItem (item.text, item.id);

        // An id that is not in the list leaves the box without a selection, because the caller
        // cleared it before filling.
        if (box.indexOfItemId (selectedId) >= 0)
            box.setSelectedId (selectedId, juce::dontSendNotification);
    }

    // The available rate listed under this whole number, else the number itself.
    double findRateForItem (juce::AudioIODevice* device, int wholeRate)
    {
        // The box shows rates without their fraction, so the exact one is looked up again: a
        // device rate of 11025.5 is listed as 11025, and choosing 11025 has to ask for 11025.5.
        if (device != nullptr)
            for (auto rate : device->getAvailableSampleRates())
                if (toWholeRate (rate) == wholeRate)
                    return rate;

        return wholeRate;
    }

    // restartLastAudioDevice needs a device that was set up once.
    void restartLastDevice (juce::AudioDeviceManager& manager)
    {
        const auto setup = manager.getAudioDeviceSetup();

        if (setup.outputDeviceName.isNotEmpty() || setup.inputDeviceName.isNotEmpty())
            manager.restartLastAudioDevice();
    }
}

// Shared by all overlays and called at each refreshMidiInputs, so a replacement takes effect from
// the next refresh.
std::function<juce::Array<juce::MidiDeviceInfo>()> SettingsOverlay::listMidiInputs = []
{
    return juce::MidiInput::getAvailableDevices();
};

//==============================================================================
void SettingsOverlay::installAudioCallbacks()
{
    // The refill code changes these controls with dontSendNotification, so the handlers answer the
    // user and not the program's own updates.
    driverBox.onChange = [this] { changeDriver(); };
    deviceBox.onChange = [this] { onDeviceChosen(); };
    channelsBox.onChange = [this] { onChannelsChosen(); };
    rateBox.onChange = [this] { onRateChosen(); };
    bufferBox.onChange = [this] { onBufferChosen(); };
    reduceLatencyToggle.onClick = [this] { setReduceLatency (reduceLatencyToggle.getToggleState()); };
    restartButton.onClick = [this] { restartAudio(); };
    testNoteButton.onClick = [this] { playTestNote(); };
}

void SettingsOverlay::onDeviceChosen()
{
    // True while refreshAudioControls refills the boxes; a change reported then is not a choice by
    // the user.
    if (updating)
        return;

    const auto name = deviceBox.getText();
    statusText = applyDeviceSetup ([name] (Setup& setup)
    {
        setup.outputDeviceName = name;
        // The channel mask in the setup was made for the previous device, so the manager is asked
        // for the default channels of the new one.
        setup.useDefaultOutputChannels = true;
    });
    repaint();
}

void SettingsOverlay::onChannelsChosen()
{
    if (updating || deviceManager == nullptr)
        return;

    auto* device = deviceManager->getCurrentAudioDevice();
    const auto count = device != nullptr ? device->getOutputChannelNames().size() : 0;
    // Item ids count channels from 1 and channels count from 0: id 3 is the pair starting at
    // channel 2, the third output.
    const auto first = channelsBox.getSelectedId() - 1;
    statusText = applyDeviceSetup ([first, count] (Setup& setup) { selectOutputPair (first, count, setup); });
    repaint();
}

void SettingsOverlay::onRateChosen()
{
    if (updating || deviceManager == nullptr)
        return;

    // getIntValue reads the digits at the start of the text and gives 0 when there are none, which
    // the check below turns away.
    const auto wholeRate = rateBox.getText().getIntValue();

    if (wholeRate <= 0)
        return;

    const auto rate = findRateForItem (deviceManager->getCurrentAudioDevice(), wholeRate);
    statusText = applyDeviceSetup ([rate] (Setup& setup) { setup.sampleRate = rate; });
    repaint();
}

void SettingsOverlay::onBufferChosen()
{
    if (updating)
        return;

    // The item id is the buffer size itself in samples; 0 means that nothing is selected.
    const auto size = bufferBox.getSelectedId();

    if (size <= 0)
        return;

    statusText = applyDeviceSetup ([size] (Setup& setup) { setup.bufferSize = size; });

    // A size picked by hand ends the reduce-latency mode. The toggle is cleared silently, so
    // setReduceLatency does not run and replace the new size with the stored one. The preference
    // has to follow, since the next refill sets the toggle from it.
    if (reduceLatencyToggle.getToggleState())
    {
        reduceLatencyToggle.setToggleState (false, juce::dontSendNotification);
        prefs->properties->setValue (PrefKeys::reduceLatency, false);
    }

    repaint();
}

//==============================================================================
void SettingsOverlay::refreshAudioControls()
{
    if (deviceManager == nullptr)
        return;

    // Restores the old value on leaving the function, whichever way it is left.
    const juce::ScopedValueSetter<bool> refilling (updating, true);

    for (auto* box : { &driverBox, &deviceBox, &channelsBox, &rateBox, &bufferBox })
        box->clear (juce::dontSendNotification);

    fillDriverBox();
    fillDeviceBox();

    auto* device = deviceManager->getCurrentAudioDevice();

    // These three list properties of an open device. The driver and device boxes stay enabled so
    // that another output can be chosen.
    for (auto* box : { &channelsBox, &rateBox, &bufferBox })
        box->setEnabled (device != nullptr);

    // A message that is already there, such as a refusal, is more specific and is kept.
    if (device != nullptr)
        fillOpenDeviceBoxes (*device);
    else if (statusText.isEmpty())
        statusText = "No audio output is open. Choose a driver and output device above.";

    // The preference decides what the toggle shows, so code that changes the mode writes the
    // preference before it refreshes.
    reduceLatencyToggle.setToggleState (prefs->properties->getBoolValue (PrefKeys::reduceLatency, false),
                                        juce::dontSendNotification);
    updateStatusText();
    repaint();
}

void SettingsOverlay::fillDriverBox()
{
    const auto& types = deviceManager->getAvailableDeviceTypes();
    const auto current = deviceManager->getCurrentAudioDeviceType();

    // Ids start at 1 because a ComboBox uses 0 for no selection.
    for (int i = 0; i < types.size(); ++i)
    {
        driverBox.addItem (types[i]->getTypeName(), i + 1);

        if (types[i]->getTypeName() == current)
            driverBox.setSelectedId (i + 1, juce::dontSendNotification);
    }
}

void SettingsOverlay::fillDeviceBox()
{
    // The name comes from the setup and not from the device object, so this also works while no
    // device is open.
    const auto setup = deviceManager->getAudioDeviceSetup();

    if (auto* type = deviceManager->getCurrentDeviceTypeObject())
    {
        // The argument asks for output names; true would list the inputs.
        const auto names = type->getDeviceNames (false);

        for (int i = 0; i < names.size(); ++i)
        {
            deviceBox.addItem (names[i], i + 1);

            if (names[i] == setup.outputDeviceName)
                deviceBox.setSelectedId (i + 1, juce::dontSendNotification);
        }
    }
}

void SettingsOverlay::fillOpenDeviceBoxes (juce::AudioIODevice& device)
{
    // The buffer items need the rate too, as their milliseconds depend on it: 256 samples last
    // about 5.3 ms at 48000 and 5.8 ms at 44100.
    const auto rate = device.getCurrentSampleRate();

    fillBox (channelsBox, makeChannelPairItems (device.getOutputChannelNames()),
             findActivePairId (device.getActiveOutputChannels()));
    fillBox (rateBox, makeSampleRateItems (device.getAvailableSampleRates()), toWholeRate (rate));
    fillBox (bufferBox, makeBufferSizeItems (device.getAvailableBufferSizes(), rate), device.getCurrentBufferSizeSamples());
}

void SettingsOverlay::updateStatusText()
{
    // Cleared first, so that the figures of a device that has closed do not stay on the page.
    latencyText.clear();
    cpuText.clear();

    auto* device = deviceManager != nullptr ? deviceManager->getCurrentAudioDevice() : nullptr;

    if (device == nullptr)
        return;

    latencyText = makeLatencyText (device->getCurrentBufferSizeSamples(), device->getOutputLatencyInSamples(),
                                   device->getCurrentSampleRate());
    cpuText = makeCpuText (deviceManager->getCpuUsage(), device->getXRunCount());
}

//==============================================================================
juce::String SettingsOverlay::applyDeviceSetup (const std::function<void (Setup&)>& modifier)
{
    if (deviceManager == nullptr)
        return {};

    // The untouched copy is what a refusal falls back to. With no device open beforehand there is
    // nothing to bring back, which is what wasOpen records.
    const auto previous = deviceManager->getAudioDeviceSetup();
    const auto wasOpen = deviceManager->getCurrentAudioDevice() != nullptr;
    auto setup = previous;
    modifier (setup);

    // The second argument marks the setup as the user's own choice, so the manager includes it in
    // the state it offers for saving.
    const auto error = deviceManager->setAudioDeviceSetup (setup, true);

    // A refused setup leaves no device open; bring back the one that ran.
    if (error.isNotEmpty() && wasOpen)
        deviceManager->setAudioDeviceSetup (previous, true);

    // Both calls also follow a refusal: the refill then moves the boxes from the refused value
    // back to what the device is using.
    callSaveSettingsHook();
    refreshAudioControls();

    return error.isNotEmpty() ? "The device refused that setting: " + error : juce::String();
}

void SettingsOverlay::changeDriver()
{
    if (deviceManager == nullptr || updating)
        return;

    const auto type = driverBox.getText();

    // Choosing the driver already in use skips the switch, which would reopen the device, and only
    // refreshes.
    if (type != deviceManager->getCurrentAudioDeviceType())
    {
        deviceManager->setCurrentAudioDeviceType (type, true);
        statusText = deviceManager->getCurrentAudioDevice() != nullptr
                         ? juce::String()
                         : "No output device is available for " + type + ".";
        // A driver picked by hand ends the mode. If it stayed on, unticking it later would return
        // to the stored driver and override this pick. The write comes before the refresh below,
        // which reads it.
        prefs->properties->setValue (PrefKeys::reduceLatency, false);
        callSaveSettingsHook();
    }

    refreshAudioControls();
}

void SettingsOverlay::setReduceLatency (bool on)
{
    if (deviceManager == nullptr)
        return;

    auto& store = *prefs->properties;
    store.setValue (PrefKeys::reduceLatency, on);

    if (on)
    {
        // Size and driver are noted before the switch below, which can change both. With no device
        // open, the size stored earlier stays.
        if (auto* device = deviceManager->getCurrentAudioDevice())
            store.setValue (PrefKeys::normalBuffer, device->getCurrentBufferSizeSamples());

        store.setValue (PrefKeys::normalType, deviceManager->getCurrentAudioDeviceType());
        switchToLowLatencyType();

        // Fetched again, because changing the driver replaces the device and may leave none.
        if (auto* device = deviceManager->getCurrentAudioDevice())
        {
            const auto size = chooseLowLatencyBufferSize (device->getAvailableBufferSizes());
            statusText = applyDeviceSetup ([size] (Setup& setup) { setup.bufferSize = size; });

            // An empty result means the size was accepted; a refusal message is left in place.
            if (statusText.isEmpty())
                statusText = "Low-latency mode on. If you hear crackles, pick a larger buffer size.";
        }
    }
    else
    {
        // The driver goes back first, because the sizes to choose from below are those of the
        // device it opens.
        returnToNormalType();

        auto size = store.getIntValue (PrefKeys::normalBuffer, PrefDefaults::normalBuffer);

        if (auto* device = deviceManager->getCurrentAudioDevice())
            size = chooseNormalBufferSize (size, device->getAvailableBufferSizes());

        statusText = applyDeviceSetup ([size] (Setup& setup) { setup.bufferSize = size; });
    }

    // Needed even though applyDeviceSetup refreshes, since that call is skipped when the mode is
    // turned on with no device open.
    refreshAudioControls();
}

void SettingsOverlay::switchToLowLatencyType()
{
    const auto current = deviceManager->getCurrentAudioDeviceType();

    for (auto* type : deviceManager->getAvailableDeviceTypes())
    {
        const auto name = type->getTypeName();

        // Recognised by name, as in JUCE's "Windows Audio (Low Latency Mode)"; the match is
        // case-sensitive. When no other type matches, the driver stays and only the buffer size
        // changes.
        if (! name.contains ("Low Latency") || name == current)
            continue;

        deviceManager->setCurrentAudioDeviceType (name, true);

        // The low-latency type opened nothing, so the driver that setReduceLatency stored just
        // before this call is selected again.
        if (deviceManager->getCurrentAudioDevice() == nullptr)
            deviceManager->setCurrentAudioDeviceType (prefs->properties->getValue (PrefKeys::normalType, {}), true);

        // Only the first matching type is tried.
        return;
    }
}

void SettingsOverlay::returnToNormalType()
{
    const auto normalType = prefs->properties->getValue (PrefKeys::normalType, {});

    // Nothing stored, or already there: the device is not reopened.
    if (normalType.isEmpty() || normalType == deviceManager->getCurrentAudioDeviceType())
        return;

    deviceManager->setCurrentAudioDeviceType (normalType, true);

    if (deviceManager->getCurrentAudioDevice() == nullptr)
        restartLastDevice (*deviceManager);
}

void SettingsOverlay::restartAudio()
{
    if (deviceManager == nullptr)
        return;

    // restartLastAudioDevice acts only when no device is open, so without this close the restart
    // would do nothing.
    deviceManager->closeAudioDevice();
    restartLastDevice (*deviceManager);
    // The restart returns no result, so success is judged by whether a device is open afterwards.
    statusText = deviceManager->getCurrentAudioDevice() != nullptr ? "Audio restarted." : "Could not restart the audio device.";
    refreshAudioControls();
}

//==============================================================================
void SettingsOverlay::paintAudioPage (juce::Graphics& g)
{
    const auto right = rightArea().toFloat();
    const auto top = (float) contentBounds.getY();
    int row = 0;

    // The order has to match the boxes in layoutAudioControls, as both count rows from 0.
    for (auto* label : { "AUDIO DRIVER", "OUTPUT DEVICE", "OUTPUT CHANNELS", "SAMPLE RATE", "BUFFER SIZE" })
        paintRowLabel (g, label, row++);

    // 330 is where row 6 would start (6 + 6 * 54), just below the reduce-latency toggle in row 5.
    // timerCallback repaints a strip from this height, so the two have to move together.
    drawTextBlock (g, latencyText, { right.getX(), top + 330.0f, right.getWidth(), 22.0f }, makeDisplayFont (14.5f),
                   latencyColour, 1);
    drawTextBlock (g, cpuText, { right.getX(), top + 356.0f, right.getWidth(), 22.0f }, makeLabelFont (14.0f),
                   Palette::paleGold, 1);

    // Starts below the test and restart buttons, which end at 478 (438 + 40).
    const juce::Rectangle<float> statusArea { right.getX(), top + 492.0f, right.getWidth(), 60.0f };

    if (statusText.isNotEmpty())
        drawTextBlock (g, statusText, statusArea, makeLabelFont (14.5f), statusColour, 3);
    else
        drawTextBlock (g, "Tip: smaller buffers = less delay between key and sound; raise the buffer if you hear clicks.",
                       statusArea, makeLabelFont (14.5f), Palette::paleGold, 3);
}

void SettingsOverlay::paintHostAudioPage (juce::Graphics& g)
{
    const auto right = rightArea().toFloat();
    // Inset by 6 at the top and bottom; the height is kept from going negative in a very small
    // content area.
    TextColumn column ({ right.getX(), (float) contentBounds.getY() + 6.0f, right.getWidth(),
                         juce::jmax (0.0f, (float) contentBounds.getHeight() - 12.0f) });

    drawTextBlock (g, "Running inside " + juce::String (juce::PluginHostType().getHostDescription()), column.take (30.0f),
                   makeDisplayFont (18.0f), Palette::ivory, 1);
    drawTextBlock (g, makeHostAudioFactsText (processor.getSampleRate(), processor.getBlockSize()), column.take (26.0f),
                   makeLabelFont (15.0f), Palette::cream, 1);
    // The returned area is not used, which leaves a gap before the paragraph.
    column.take (14.0f);
    drawTextBlock (g,
                   "Inside a DAW the audio interface, output, buffer size and latency are owned by the host, so Topaz Wren "
                   "follows them automatically. Topaz Wren adds no latency of its own and renders identically in real-time "
                   "playback and offline export / bounce.",
                   column.take (88.0f), makeLabelFont (15.0f), Palette::paleGold, 4);
    drawTextBlock (g, "Change them here:  " + getDawAudioSettingsHint(), column.take (30.0f), makeDisplayFont (15.0f),
                   latencyColour, 1);
}
