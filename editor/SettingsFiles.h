#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The product's XML settings files: <application data>/<company>/<name>.settings. On Linux
// the application data folder is ~/.config; JUCE's own default there would be ~/<company>/,
// so the file is always opened at this explicit location.
juce::PropertiesFile::Options makeSettingsFileOptions (const juce::String& applicationName, int millisecondsBeforeSaving);

juce::File getSettingsFileLocation (const juce::String& applicationName);

std::unique_ptr<juce::PropertiesFile> openSettingsFile (const juce::String& applicationName, int millisecondsBeforeSaving);
