#pragma once

#include <juce_graphics/juce_graphics.h>

// Stateless painting routines shared by every drawn surface of the editor. They leave
// the context's colour, fill and font changed; only drawFacetedGem saves and restores it.

// The text in the given colour over a soft black copy 1.2 lower.
void drawShadowedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                       const juce::Font& font, juce::Colour colour, juce::Justification justification);

// As drawShadowedText, on one line within the area: a text too wide is squeezed down to
// minimumHorizontalScale, then shortened with an ellipsis.
void drawShadowedFittedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                             const juce::Font& font, juce::Colour colour, juce::Justification justification,
                             float minimumHorizontalScale);

// A two-colour ramp from top at topY to bottom at bottomY, along the vertical line at x.
juce::ColourGradient makeVerticalGradient (juce::Colour top, float topY, juce::Colour bottom, float bottomY, float x);

// The seven-stop gold ramp from (x1, y1) to (x2, y2).
juce::ColourGradient makeGoldGradient (float x1, float y1, float x2, float y2);

// The gold setting of a knob or gem: shadow, bezel ring, optional ticks, recess, glint.
void drawKnobBody (juce::Graphics& g, juce::Point<float> centre, float outerRadius, float innerRadius,
                   bool withTicks);

// A soft radial glow; intensity is limited to 1 and nothing is drawn at 0 or below.
void drawGlow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour,
               float intensity);

// A cut gem seen from above; the same arguments always give the same picture.
void drawFacetedGem (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour,
                     float rotation, float brightness);

void drawLed (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, bool lit);

// Shape 0 saw, 1 triangle, anything else square.
void drawWaveIcon (juce::Graphics& g, juce::Rectangle<float> area, int shape, juce::Colour colour);

// A gold plate with engraved lettering.
void drawLabelPlate (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text,
                     float fontHeight);
