#pragma once

#include "presets/PresetTypes.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// The patch library's one object: the current sound's record, the modified baseline, undo,
// and the user preset list. Runs on the message thread; the state calls of a host thread
// take `lock` around the record.
class PresetStore
{
public:
    static constexpr int maxUndoSnapshots = 40;

    explicit PresetStore (juce::AudioProcessorValueTreeState& tree);

    PresetInfo getCurrentPreset() const;
    void setCurrentPreset (const PresetInfo& info);
    juce::String getDisplayName() const;
    bool isModified() const;
    void resetBaseline();
    std::vector<float> captureValues() const;
    void applyPresetValues (const std::vector<ParameterValue>& values, bool resetOthers);
    void pushUndoSnapshot();
    bool undoLastChange();
    void loadFactoryPreset (int index);

    // Preset documents
    std::unique_ptr<juce::XmlElement> createPresetXml (const juce::String& name,
                                                       const juce::String& category,
                                                       const juce::String& author) const;

    // User presets and preset files
    void rescanUserPresets();
    juce::String loadPresetFile (const juce::File& file);
    juce::String saveUserPreset (const juce::String& name, const juce::String& category,
                                 const juce::String& author, bool overwrite, juce::File& outFile);
    juce::String exportCurrentSound (const juce::File& file);
    juce::String importPresetFiles (const juce::Array<juce::File>& files, int& imported);
    juce::String deleteCurrentUserPreset();

    // Random patches
    void randomise (juce::Random& random, int category);

    juce::AudioProcessorValueTreeState& apvts;
    juce::Array<juce::RangedAudioParameter*> parameters;
    juce::Array<PresetEntry> userPresets;
    juce::CriticalSection lock;
    PresetInfo current;
    std::vector<float> baseline;
    std::vector<PresetSnapshot> undoHistory;
};
