/*
 * Tracks the current preset record, the baseline that the modified mark is measured against and an
 * undo history, and applies normalised values to the host's parameters. Captured values are plain
 * floats matched to parameters by position, so the baseline and the snapshots rely on the
 * parameter list keeping its order. Loading a factory preset takes a snapshot, applies values,
 * stores the record and then resets the baseline; undo finishes with the same last two steps.
 */
#include "presets/PresetStore.h"

#include "presets/FactoryPresets.h"
#include "product/ProductIdentity.h"

#include <cmath>

namespace
{
    constexpr float modifiedThreshold = 0.0001f;
    const juce::String factoryAuthor { ProductIdentity::company };

    // Writes a normalised value only when it is finite and differs from the present one.
    void applyOneValue (juce::RangedAudioParameter& parameter, float value)
    {
        // Tested before clamping, since jlimit would pass a NaN on to the host.
        if (! std::isfinite (value))
            return;

        const auto clamped = juce::jlimit (0.0f, 1.0f, value);
        const auto present = parameter.getValue();

        if (clamped != present || std::isnan (present))
            parameter.setValueNotifyingHost (clamped);
    }

    bool isNamed (const std::vector<ParameterValue>& values, const juce::RangedAudioParameter* parameter)
    {
        for (const auto& v : values)
            if (v.parameter == parameter)
                return true;

        return false;
    }
}

PresetStore::PresetStore (juce::AudioProcessorValueTreeState& tree)
    : apvts (tree)
{
    for (auto* p : tree.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            parameters.add (ranged);

    // Needs the filled list above; the starting values become the baseline, so they do not count
    // as a modification.
    baseline = captureValues();
}

PresetInfo PresetStore::getCurrentPreset() const
{
    const juce::ScopedLock hold (lock);
    return current;
}

void PresetStore::setCurrentPreset (const PresetInfo& info)
{
    const juce::ScopedLock hold (lock);
    current = info;
}

juce::String PresetStore::getDisplayName() const
{
    const auto name = getCurrentPreset().name;
    return isModified() ? name + " *" : name;
}

bool PresetStore::isModified() const
{
    const juce::ScopedLock hold (lock);

    if (current.forcedModified)
        return true;

    // The loop below uses one index for both lists, so their sizes must match; otherwise the sound
    // counts as unmodified.
    if (baseline.size() != (size_t) parameters.size() || baseline.empty())
        return false;

    for (size_t i = 0; i < baseline.size(); ++i)
        if (std::abs (parameters.getUnchecked ((int) i)->getValue() - baseline[i]) > modifiedThreshold)
            return true;

    return false;
}

void PresetStore::resetBaseline()
{
    auto values = captureValues();

    const juce::ScopedLock hold (lock);
    baseline = std::move (values);
    // Call this after setCurrentPreset, which replaces the whole record, flag included.
    current.forcedModified = false;
}

std::vector<float> PresetStore::captureValues() const
{
    std::vector<float> values;
    values.reserve ((size_t) parameters.size());

    for (auto* p : parameters)
        values.push_back (p->getValue());

    return values;
}

void PresetStore::applyPresetValues (const std::vector<ParameterValue>& values, bool resetOthers)
{
    if (resetOthers)
    {
        for (auto* p : parameters)
        {
            // Named parameters are skipped so that they go straight to their new value without a
            // detour through the default.
            if (isNamed (values, p))
                continue;

            const auto defaultValue = p->getDefaultValue();
            const auto present = p->getValue();

            if (defaultValue != present || std::isnan (defaultValue) || std::isnan (present))
                p->setValueNotifyingHost (defaultValue);
        }
    }

    // Applied in order, so the last entry wins when a parameter appears twice.
    for (const auto& v : values)
        if (v.parameter != nullptr)
            applyOneValue (*v.parameter, v.value);
}

void PresetStore::pushUndoSnapshot()
{
    // Must run before the change it protects, as it stores the present values and record. The 41st
    // snapshot pushes out the oldest.
    undoHistory.push_back ({ captureValues(), getCurrentPreset() });

    if (undoHistory.size() > (size_t) maxUndoSnapshots)
        undoHistory.erase (undoHistory.begin());
}

bool PresetStore::undoLastChange()
{
    if (undoHistory.empty())
        return false;

    const auto snapshot = std::move (undoHistory.back());
    undoHistory.pop_back();

    const auto count = juce::jmin ((size_t) parameters.size(), snapshot.values.size());

    for (size_t i = 0; i < count; ++i)
        applyOneValue (*parameters.getUnchecked ((int) i), snapshot.values[i]);

    setCurrentPreset (snapshot.info);
    resetBaseline();
    return true;
}

void PresetStore::loadFactoryPreset (int index)
{
    // The cast turns a negative index into a very large number, so one comparison covers both
    // ends: -1 is refused just like an index past the end.
    if ((unsigned) index >= (unsigned) getNumFactoryPresets())
        return;

    pushUndoSnapshot();

    const auto& entry = getFactoryPresets()[(size_t) index];
    std::vector<ParameterValue> values;
    values.reserve (entry.values.size());

    for (const auto& pair : entry.values)
        if (auto* p = apvts.getParameter (pair.id))
            values.push_back ({ p, p->convertTo0to1 (p->getNormalisableRange().snapToLegalValue (pair.value)) });

    // Factory entries list only what differs from the defaults, so the other parameters must be
    // reset or they would keep the previous sound's values.
    applyPresetValues (values, true);

    PresetInfo info;
    info.name = entry.name;
    info.category = entry.category;
    info.author = factoryAuthor;
    info.factoryIndex = index;
    setCurrentPreset (info);
    resetBaseline();
}
