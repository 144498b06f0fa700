#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Report of a user change on a gem control: (what was touched, the new value's text).
using ShowValueCallback = std::function<void (const juce::String& title, const juce::String& text)>;
