#include "presets/FactoryPresets.h"

// Placeholder table; the patch library fills in the 56 presets.
const std::vector<FactoryPreset>& getFactoryPresets()
{
    static const std::vector<FactoryPreset> table { { "Topaz Init", "Init", {} } };
    return table;
}

int getNumFactoryPresets()
{
    return (int) getFactoryPresets().size();
}

const juce::StringArray& getPresetCategories()
{
    static const juce::StringArray categories { "Init", "Pads", "Keys", "Bass", "Leads", "Plucks", "Bells", "Textures" };
    return categories;
}
