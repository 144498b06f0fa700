/*
 * Joins the engine's product version and a fixed edition word into one label.
 */
#include "editor/VersionLabel.h"

#include "engine/ProductVersion.h"

namespace
{
    const char* const editionWord = "Vesper";
}

juce::String makeVersionLabel()
{
    return "v" + juce::String (productVersion) + " " + editionWord;
}
