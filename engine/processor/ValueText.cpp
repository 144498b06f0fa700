#include "engine/processor/ValueText.h"

#include <cmath>

namespace
{
    juce::String withPlusWhenPositive (bool positive, const juce::String& text)
    {
        return positive ? "+" + text : text;
    }

    juce::String fixed (float value, int decimals)
    {
        return juce::String ((double) value, decimals);
    }

    // Strips a unit suffix (case-insensitive) and returns true when it was there.
    bool takeSuffix (juce::String& text, const char* suffix)
    {
        if (! text.endsWithIgnoreCase (suffix))
            return false;

        text = text.dropLastCharacters ((int) strlen (suffix)).trimEnd();
        return true;
    }
}

juce::String formatTime (float value, int)
{
    if (value < 1.0f)
        return juce::String (juce::roundToInt (value * 1000.0f)) + " ms";

    return fixed (value, 2) + " s";
}

juce::String formatPercent (float value, int)
{
    return juce::String (juce::roundToInt (value * 100.0f)) + "%";
}

juce::String formatSignedPercent (float value, int)
{
    const auto n = juce::roundToInt (value * 100.0f);
    return withPlusWhenPositive (n > 0, juce::String (n)) + "%";
}

juce::String formatFrequency (float value, int)
{
    if (value >= 1000.0f)
        return fixed (value / 1000.0f, 2) + " kHz";

    if (value < 10.0f)
        return fixed (value, 2) + " Hz";

    return juce::String ((double) value) + " Hz";
}

juce::String formatCents (float value, int)
{
    const auto n = juce::roundToInt (value);
    return withPlusWhenPositive (n > 0, juce::String (n)) + " ct";
}

juce::String formatSemitones (float value, int)
{
    return withPlusWhenPositive (value > 0.0f, fixed (value, 1)) + " st";
}

float parseValueText (const juce::String& input)
{
    auto text = input.trim();

    // Each text's number is its value in that unit: ms and % divide, kHz multiplies.
    // Worked in double so "80%" reads as the nearest float to 0.8, as the text shows.
    auto multiplier = 1.0;
    auto divisor = 1.0;

    // Longer suffixes first: "kHz" before "Hz", "ms" before "s".
    if (takeSuffix (text, "kHz"))
        multiplier = 1000.0;
    else if (takeSuffix (text, "Hz"))
        multiplier = 1.0;
    else if (takeSuffix (text, "ms"))
        divisor = 1000.0;
    else if (takeSuffix (text, "%"))
        divisor = 100.0;
    else if (takeSuffix (text, "ct") || takeSuffix (text, "st") || takeSuffix (text, "s"))
        multiplier = 1.0;

    if (text.startsWithChar ('+'))
        text = text.substring (1);

    // Typed junk such as "nan" or "1e39" must never become a non-finite parameter value.
    const auto value = (float) (text.getDoubleValue() * multiplier / divisor);
    return std::isfinite (value) ? value : 0.0f;
}
