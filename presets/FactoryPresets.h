#pragma once

#include <juce_core/juce_core.h>

#include <vector>

struct FactoryValue
{
    const char* id;
    float value;   // plain value in the parameter's own units
};

struct FactoryPreset
{
    const char* name;
    const char* category;
    std::vector<FactoryValue> values;   // only what differs from the defaults
};

const std::vector<FactoryPreset>& getFactoryPresets();
int getNumFactoryPresets();
const juce::StringArray& getPresetCategories();
