#pragma once

#include <juce_core/juce_core.h>

// "v" + version + " " + edition word, e.g. "v1.1.2 Vesper".
juce::String makeVersionLabel();
