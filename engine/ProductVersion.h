#pragma once

// The product's version text ("1.1.2"): the project version in CMakeLists.txt, which JUCE
// passes to the plug-in's code.
inline constexpr const char* productVersion = JucePlugin_VersionString;
