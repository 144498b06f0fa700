#include "presets/PresetStore.h"

// Placeholder store; the patch library completes it.
PresetStore::PresetStore (juce::AudioProcessorValueTreeState& tree)
    : apvts (tree)
{
    for (auto* p : tree.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            parameters.add (ranged);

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

std::vector<float> PresetStore::captureValues() const
{
    std::vector<float> values;
    values.reserve ((size_t) parameters.size());

    for (auto* p : parameters)
        values.push_back (p->getValue());

    return values;
}

bool PresetStore::isModified() const { return false; }
void PresetStore::resetBaseline() { baseline = captureValues(); }
void PresetStore::loadFactoryPreset (int) {}
