#include "engine/processor/TopazWrenProcessor.h"

#include "engine/processor/ParameterLayout.h"
#include "engine/processor/StateBlock.h"
#include "product/ProductIdentity.h"
#include "presets/FactoryPresets.h"

#include <cmath>

namespace
{
    const juce::Identifier programId { "program" };
    const juce::Identifier presetNameId { "presetName" };
    const juce::Identifier presetCategoryId { "presetCategory" };
    const juce::Identifier presetAuthorId { "presetAuthor" };
    const juce::Identifier presetFileId { "presetFile" };
    const juce::Identifier presetFactoryId { "presetFactory" };
    const juce::Identifier presetModifiedId { "presetModified" };
    const juce::Identifier pluginVersionId { "pluginVersion" };
    const juce::Identifier paramType { "PARAM" };
    const juce::Identifier paramIdId { "id" };
    const juce::Identifier paramValueId { "value" };

    constexpr juce::uint32 programGuardMs = 1500;
    constexpr int maxNameLength = 64;
    constexpr int maxCategoryLength = 32;
    constexpr int maxAuthorLength = 64;

    // Normalised values closer than this are the same value: a continuous parameter's plain
    // value and its normalised form differ by rounding alone.
    constexpr float sameValueTolerance = 1.0e-6f;

    // The tree takes a parameter's value from any child carrying its id, whatever the
    // child's tag, so a non-finite value is dropped from those children too.
    void dropNonFiniteParams (juce::ValueTree& tree)
    {
        for (int i = tree.getNumChildren(); --i >= 0;)
        {
            const auto child = tree.getChild (i);
            const auto namesParameter = child.hasType (paramType) || child.hasProperty (paramIdId);

            if (namesParameter && ! std::isfinite ((double) child.getProperty (paramValueId)))
                tree.removeChild (i, nullptr);
        }
    }

    // A parameter the incoming state does not name keeps its present value: the tree would
    // otherwise leave it to the replacement's own handling.
    void addMissingParams (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& apvts)
    {
        for (auto* p : apvts.processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);

            if (ranged == nullptr || tree.getChildWithProperty (paramIdId, ranged->paramID).isValid())
                continue;

            juce::ValueTree child (paramType);
            child.setProperty (paramIdId, ranged->paramID, nullptr);
            child.setProperty (paramValueId, ranged->convertFrom0to1 (ranged->getValue()), nullptr);
            tree.appendChild (child, nullptr);
        }
    }

    // The program index of a pick by the host waiting in pendingProgram, or -1.
    int waitingHostPick (int pending)
    {
        if (pending < 0 || (pending & TopazWrenProcessor::hostPickFlag) == 0)
            return -1;

        return pending & ~TopazWrenProcessor::hostPickFlag;
    }

    // Only an absolute path names a user preset file; anything else leaves the sound without one.
    juce::String readPresetFile (const juce::ValueTree& tree)
    {
        const auto path = tree.getProperty (presetFileId).toString();

        if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
            return {};

        return juce::File (path).getFullPathName();
    }
}

int TopazWrenProcessor::getNumPrograms() { return getNumFactoryPresets(); }

// A host's pick still on its way to the message thread counts as current: a host that
// compares its next pick with this would otherwise drop a pick of the program being left.
// A MIDI pick counts once it has loaded and the host has been told, so the host's echo of an
// earlier notice cannot pass for a new pick.
int TopazWrenProcessor::getCurrentProgram()
{
    const auto pending = waitingHostPick (pendingProgram.load());

    if ((unsigned) pending < (unsigned) getNumPrograms())
        return pending;

    return juce::jmax (0, currentProgram.load());
}

const juce::String TopazWrenProcessor::getProgramName (int index)
{
    return (unsigned) index < (unsigned) getNumPrograms() ? juce::String (getFactoryPresets()[(size_t) index].name)
                                                          : juce::String();
}

void TopazWrenProcessor::changeProgramName (int, const juce::String&) {}

void TopazWrenProcessor::setCurrentProgram (int index)
{
    if ((unsigned) index >= (unsigned) getNumPrograms())
        return;

    const auto sinceStateLoad = juce::Time::getMillisecondCounter() - lastStateLoadTime.load();

    // The restored sound already is this program; a pick still on its way is withdrawn.
    if (index == currentProgram.load() && sinceStateLoad < programGuardMs)
    {
        pendingProgram.store (-1);
        return;
    }

    auto* mm = juce::MessageManager::getInstanceWithoutCreating();

    if (mm != nullptr && mm->isThisTheMessageThread())
    {
        // A pick from another thread still waiting is older than this one.
        pendingProgram.store (-1);

        if (index < getNumPrograms())
            loadProgram (index);

        return;
    }

    pendingProgram.store (index | hostPickFlag);
    triggerAsyncUpdate();
}

// The editor's pick: newer than any pick still waiting, and one the host has to be told of.
void TopazWrenProcessor::loadFactoryProgram (int index)
{
    if ((unsigned) index >= (unsigned) getNumPrograms())
        return;

    pendingProgram.store (-1);
    loadProgram (index);
    notifyHostOfProgram();
}

void TopazWrenProcessor::loadProgram (int index)
{
    const juce::ScopedLock hold (soundChangeLock);
    presets.loadFactoryPreset (index);
    currentProgram = index;
}

// JUCE's wrapper moves the host's program parameter to getCurrentProgram only when the two
// differ, so a notice never reloads the sound.
void TopazWrenProcessor::notifyHostOfProgram()
{
    updateHostDisplay (ChangeDetails().withProgramChanged (true));
    notifyProgramListChange (getCurrentProgram());
}

// A restored state replaces whatever was requested before it: a program change or
// controller values still waiting for the message thread would otherwise land on top of it.
void TopazWrenProcessor::dropPendingChanges()
{
    pendingProgram.store (-1);

    for (auto& pending : pendingCC)
        pending.store (-1);
}

// A bool keeps the unrounded value a host sent, and the tree leaves a parameter alone when the
// restored value rounds to the same step, so the host would read its own value back. Each
// parameter is made to report exactly the value the state gave it.
void TopazWrenProcessor::reportRestoredValues()
{
    for (size_t i = 0; i < rawParams.size(); ++i)
    {
        auto* parameter = apvts.getParameter (ParameterIds::inLayoutOrder[i]);

        if (parameter == nullptr || rawParams[i] == nullptr)
            continue;

        const auto restored = parameter->convertTo0to1 (rawParams[i]->load());

        if (std::abs (parameter->getValue() - restored) > sameValueTolerance)
            parameter->setValueNotifyingHost (restored);
    }
}

void TopazWrenProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    const auto info = presets.getCurrentPreset();

    state.setProperty (programId, currentProgram.load(), nullptr);
    state.setProperty (presetNameId, info.name, nullptr);
    state.setProperty (presetCategoryId, info.category, nullptr);
    state.setProperty (presetAuthorId, info.author, nullptr);
    state.setProperty (presetFileId, info.file, nullptr);
    state.setProperty (presetFactoryId, (int) info.factoryIndex, nullptr);
    state.setProperty (presetModifiedId, presets.isModified(), nullptr);
    state.setProperty (pluginVersionId, juce::String (ProductIdentity::version), nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void TopazWrenProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = readStateBlock (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (apvts.state.getType().toString()))
        return;

    auto newTree = juce::ValueTree::fromXml (*xml);
    dropNonFiniteParams (newTree);
    addMissingParams (newTree, apvts);

    const auto numPrograms = getNumPrograms();
    const auto index = juce::jlimit (0, numPrograms - 1, (int) newTree.getProperty (programId, 0));

    ++restoresWaiting;
    const juce::ScopedLock holdSound (soundChangeLock);
    dropPendingChanges();
    --restoresWaiting;
    apvts.replaceState (newTree);
    reportRestoredValues();

    PresetInfo info;
    info.factoryIndex = (int) newTree.getProperty (presetFactoryId, newTree.hasProperty (presetNameId) ? -1 : index);

    if ((unsigned) info.factoryIndex >= (unsigned) numPrograms)
        info.factoryIndex = -1;

    info.name = newTree.getProperty (presetNameId, getProgramName (index)).toString().substring (0, maxNameLength);

    if (info.name.isEmpty())
        info.name = getProgramName (index);

    info.category = newTree.getProperty (presetCategoryId, getFactoryPresets()[(size_t) index].category)
                        .toString().substring (0, maxCategoryLength);
    info.author = newTree.getProperty (presetAuthorId).toString().substring (0, maxAuthorLength);
    info.file = readPresetFile (newTree);

    {
        const juce::ScopedLock hold (presets.lock);
        presets.current = info;
    }

    presets.resetBaseline();

    info.forcedModified = (bool) newTree.getProperty (presetModifiedId, false);

    {
        const juce::ScopedLock hold (presets.lock);
        presets.current = info;
    }

    currentProgram = index;
    lastStateLoadTime = juce::Time::getMillisecondCounter();
}
