#pragma once

#include <juce_core/juce_core.h>

// "v" + the version + " " + the edition word.
juce::String makeVersionLabel();
