#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The overlays' text-field look: dark field, cream text, bronze outline turning coral with
// focus, display font, indents 10 and 8, and the whole text selected on focus.
void styleTextField (juce::TextEditor& field);
