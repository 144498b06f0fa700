#include "editor/look/TopazFonts.h"

#include "BinaryData.h"

#include <array>

namespace
{
juce::Typeface::Ptr loadTypeface (const char* data, int size)
{
    auto typeface = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));

    // A typeface keeps the glyphs it has loaded. Loading one here makes JUCE's leak
    // counters for glyphs and paths exist before the table, so they outlive it at exit.
    juce::Path outline;
    typeface->getOutlineForGlyph ('A', outline);
    return typeface;
}

// Made once, from the font bytes (never by family name: the files' name tables do not
// tell the weights apart). Held by a function-local static so the references are
// dropped at exit and the leak detector stays quiet.
const std::array<juce::Typeface::Ptr, 3>& typefaceTable()
{
    static const std::array<juce::Typeface::Ptr, 3> table {
        loadTypeface (BinaryData::CinzelBold_ttf, BinaryData::CinzelBold_ttfSize),
        loadTypeface (BinaryData::MontserratBold_ttf, BinaryData::MontserratBold_ttfSize),
        loadTypeface (BinaryData::MontserratSemiBold_ttf, BinaryData::MontserratSemiBold_ttfSize)
    };
    return table;
}

// The one place that knows how this JUCE version builds a font on a given typeface.
// No style flags or typeface names may be set afterwards: JUCE 7 would then drop the
// typeface for a system font.
juce::Font fontOn (int index, float height)
{
    return juce::Font (getEmbeddedTypeface (index)).withHeight (height);
}
} // namespace

juce::Typeface::Ptr getEmbeddedTypeface (int index)
{
    return typefaceTable()[static_cast<size_t> (index)];
}

juce::Font makeTitleFont (float height)
{
    return fontOn (0, height);
}

juce::Font makeDisplayFont (float height)
{
    return fontOn (1, height);
}

juce::Font makeLabelFont (float height)
{
    return fontOn (2, height);
}
