#pragma once

#include <juce_graphics/juce_graphics.h>

// The three embedded typefaces: 0 title (Cinzel Bold), 1 display (Montserrat Bold),
// 2 label (Montserrat SemiBold). The index must be 0, 1 or 2.
juce::Typeface::Ptr getEmbeddedTypeface (int index);

// Fonts on the embedded typefaces at a JUCE font height (not a point size).
juce::Font makeTitleFont (float height);
juce::Font makeDisplayFont (float height);
juce::Font makeLabelFont (float height);
