/*
 * Recognises a stored audio setup by its XML tag and, if there is one, fills the holder's list of
 * known MIDI inputs.
 */
#include "app/SavedMidiInputs.h"

bool holdsDeviceState (const juce::PropertySet& settings)
{
    const auto saved = settings.getXmlValue ("audioSetup");
    return saved != nullptr && saved->hasTagName ("DEVICESETUP");
}

void keepSavedMidiInputChoices (juce::StandalonePluginHolder& holder)
{
    if (holder.settings != nullptr && holdsDeviceState (*holder.settings))
        holder.lastMidiDevices = juce::MidiInput::getAvailableDevices();
}
