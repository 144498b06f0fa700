/*
 * Draws wrapped text through JUCE's fitted-text call.
 */
#include "editor/settings/TextBlock.h"

void drawTextBlock (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                    const juce::Font& font, juce::Colour colour, int maxLines)
{
    g.setColour (colour);
    g.setFont (font);
    // Position and size round separately: x 10.6 with width 20.4 becomes 11 and 20.
    g.drawFittedText (text,
                      juce::roundToInt (area.getX()), juce::roundToInt (area.getY()),
                      juce::roundToInt (area.getWidth()), juce::roundToInt (area.getHeight()),
                      juce::Justification::topLeft, maxLines, 1.0f);
}
