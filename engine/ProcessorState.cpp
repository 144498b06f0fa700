/*
 * Exposes the factory presets as the plugin's programs and saves the parameter tree as XML in a
 * binary block. Loading a program goes through loadFactoryProgram, which is separate from the
 * host's setCurrentProgram call.
 */
#include "engine/TopazWrenProcessor.h"

#include "presets/FactoryPresets.h"

// Placeholder program and state handling; the patch library completes it.
int TopazWrenProcessor::getNumPrograms() { return getNumFactoryPresets(); }
// A negative stored index is reported as program 0.
int TopazWrenProcessor::getCurrentProgram() { return juce::jmax (0, currentProgram.load()); }
void TopazWrenProcessor::setCurrentProgram (int) {}

const juce::String TopazWrenProcessor::getProgramName (int index)
{
    // The unsigned cast turns -1 into a huge number, so one comparison rejects both ends of the
    // range.
    return (unsigned) index < (unsigned) getNumPrograms() ? juce::String (getFactoryPresets()[(size_t) index].name)
                                                          : juce::String();
}

void TopazWrenProcessor::changeProgramName (int, const juce::String&) {}

void TopazWrenProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = apvts.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void TopazWrenProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Data that does not parse, or whose root tag differs from the tree's type, leaves the current
    // state untouched.
    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->hasTagName (apvts.state.getType()))
            apvts.replaceState (juce::ValueTree::fromXml (*xml));
}

void TopazWrenProcessor::loadFactoryProgram (int index)
{
    if ((unsigned) index < (unsigned) getNumPrograms())
    {
        presets.loadFactoryPreset (index);
        currentProgram = index;
    }
}
