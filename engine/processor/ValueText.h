#pragma once

#include <juce_core/juce_core.h>

// Value-to-text functions of the float parameters. They ignore the maximum length and
// always return the whole text.
juce::String formatTime (float value, int maximumStringLength);
juce::String formatPercent (float value, int maximumStringLength);
juce::String formatSignedPercent (float value, int maximumStringLength);
juce::String formatFrequency (float value, int maximumStringLength);
juce::String formatCents (float value, int maximumStringLength);
juce::String formatSemitones (float value, int maximumStringLength);

// Reads back any text the functions above produce ("600 ms", "1.00 s", "3.50 kHz",
// "250 Hz", "80%", "+35%", "-1200 ct", "+0.1 st") as the plain value it shows. A bare
// number is read as it stands.
float parseValueText (const juce::String& text);
