#pragma once

// Who makes the product and which release it is. The values are build settings in
// cmake/Plugin.cmake (the version is the project's, in CMakeLists.txt), handed to the code
// through JUCE's plug-in definitions; every text that shows them is built from here.
namespace ProductIdentity
{
inline constexpr const char* company = JucePlugin_Manufacturer;         // "Corvid Lane"
inline constexpr const char* website = JucePlugin_ManufacturerWebsite;
inline constexpr const char* name = JucePlugin_Name;                    // "Topaz Wren Vesper"
inline constexpr const char* version = JucePlugin_VersionString;        // "1.1.2"
inline constexpr const char* edition = TOPAZ_EDITION;                   // "Vesper"
} // namespace ProductIdentity
