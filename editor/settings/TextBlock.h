#pragma once

#include <juce_graphics/juce_graphics.h>

// A text block of the settings card: top-left, at most maxLines, never squeezed sideways,
// in the area rounded to whole pixels.
void drawTextBlock (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                    const juce::Font& font, juce::Colour colour, int maxLines);

// Hands out blocks down a column: each takes the asked height or what is left of it, and
// the next starts below.
class TextColumn
{
public:
    explicit TextColumn (juce::Rectangle<float> area) : remaining (area) {}

    juce::Rectangle<float> take (float height)  { return remaining.removeFromTop (height); }

private:
    juce::Rectangle<float> remaining;
};
