#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The editor's preferences file, one instance per process while anyone holds it. Values are
// read and written through `properties`, which is opened with the instance and never null;
// each change is saved 800 ms after the last one, and the last release saves at once.
class AppPrefs
{
public:
    // The live instance, or a new one that reads the file again. Never null.
    static std::shared_ptr<AppPrefs> get();

    const std::unique_ptr<juce::PropertiesFile> properties;

private:
    AppPrefs();

    JUCE_DECLARE_NON_COPYABLE (AppPrefs)
};

std::shared_ptr<AppPrefs> getSharedPrefs();

// The preference keys; no others exist.
namespace PrefKeys
{
    inline constexpr const char* uiScale = "uiScale";
    inline constexpr const char* author = "author";
    inline constexpr const char* reduceLatency = "reduceLatency";
    inline constexpr const char* normalBuffer = "normalBuffer";
    inline constexpr const char* normalType = "normalType";
}

// Defaults of the keys that have one other than empty or false.
namespace PrefDefaults
{
    inline constexpr double uiScale = 0.0;
    inline constexpr int normalBuffer = 256;
}

// The file's application name and save delay.
namespace PrefsFile
{
    inline constexpr const char* applicationName = "Topaz Wren Preferences";
    inline constexpr int millisecondsBeforeSaving = 800;
}
