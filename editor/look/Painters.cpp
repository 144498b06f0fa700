/*
 * Builds each ornament from layered fills and strokes, back to front, so the order of the drawing
 * calls decides what stays visible. Small helpers supply circles, radial gradients, rings and
 * lines to the larger routines. Light is taken to come from the upper left: raised metal runs from
 * light to dark along that diagonal, recesses run the other way, and shadows fall downwards. Most
 * sizes scale with the radius or area passed in, while line widths often have a fixed value or a
 * minimum so that they survive at small sizes.
 */
#include "editor/look/Painters.h"

#include "editor/look/Palette.h"
#include "editor/look/TopazFonts.h"

#include <cmath>

namespace
{
juce::Rectangle<float> circleAround (juce::Point<float> centre, float radius)
{
    return { centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius };
}

juce::ColourGradient radialGradient (juce::Colour inner, juce::Point<float> centre, juce::Colour outer,
                                     float radius)
{
    // The second point only sets the distance at which the outer colour is reached; its direction
    // does not matter in a radial gradient.
    return { inner, centre, outer, centre.translated (radius, 0.0f), true };
}

void strokeLine (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float thickness)
{
    juce::Path line;
    line.startNewSubPath (from);
    line.lineTo (to);
    g.strokePath (line, juce::PathStrokeType (thickness));
}

void fillRing (juce::Graphics& g, juce::Point<float> centre, float outerRadius, float innerRadius)
{
    juce::Path ring;
    ring.addEllipse (circleAround (centre, outerRadius));
    ring.addEllipse (circleAround (centre, innerRadius));
    // Even-odd filling leaves the inner circle empty. With non-zero winding two ellipses traced in
    // the same direction would fill as a solid disc.
    ring.setUsingNonZeroWinding (false);
    g.fillPath (ring);
}

int tickCount (float outerRadius)
{
    // Ticks grow with the radius but stay within 24 to 72: radius 10 gives 16, raised to 24;
    // radius 30 gives 48; radius 60 gives 96, cut to 72.
    const auto span = 1.6f * outerRadius;
    return span < 24.0f ? 24 : static_cast<int> (juce::jmin (72.0f, span));
}

void drawBezelTicks (juce::Graphics& g, juce::Point<float> centre, float r)
{
    const auto n = tickCount (r);
    // Half the angle between two dark ticks, so each light tick sits midway between its dark
    // neighbours.
    const auto halfStep = juce::MathConstants<float>::pi / static_cast<float> (n);

    for (int i = 0; i < n; ++i)
    {
        const auto a = static_cast<float> (i) * 2.0f * halfStep;

        g.setColour (juce::Colours::black.withAlpha (0.28f));
        strokeLine (g, centre.getPointOnCircumference (0.88f * r, a),
                    centre.getPointOnCircumference (r - 0.8f, a), 1.0f);

        // Brightest, at 0.25, where a is -0.8 radians, about 46 degrees left of the top, and
        // fading to 0 on the opposite side. This makes the ticks follow the light.
        const auto lightAlpha = (std::cos (a + 0.8f) * 0.5f + 0.5f) * 0.25f;
        g.setColour (juce::Colour (0xfffff4d0).withAlpha (lightAlpha));
        strokeLine (g, centre.getPointOnCircumference (0.88f * r, a + halfStep),
                    centre.getPointOnCircumference (r - 0.8f, a + halfStep), 0.8f);
    }
}
} // namespace

void drawShadowedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                       const juce::Font& font, juce::Colour colour, juce::Justification justification)
{
    g.setFont (font);
    g.setColour (juce::Colours::black.withAlpha (0.85f));
    g.drawText (text, area.translated (0.0f, 1.2f), justification, false);
    g.setColour (colour);
    g.drawText (text, area, justification, false);
}

void drawShadowedFittedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                             const juce::Font& font, juce::Colour colour, juce::Justification justification,
                             float minimumHorizontalScale)
{
    // Laid out once and drawn twice, so the shadow has the same squeeze and ellipsis as the text
    // above it.
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          justification, 1, minimumHorizontalScale);

    g.setColour (juce::Colours::black.withAlpha (0.85f));
    glyphs.draw (g, juce::AffineTransform::translation (0.0f, 1.2f));
    g.setColour (colour);
    glyphs.draw (g);
}

juce::ColourGradient makeVerticalGradient (juce::Colour top, float topY, juce::Colour bottom, float bottomY, float x)
{
    return { top, x, topY, bottom, x, bottomY, false };
}

juce::ColourGradient makeGoldGradient (float x1, float y1, float x2, float y2)
{
    // The stops alternate between light and dark instead of fading evenly, which gives the look of
    // polished metal. Positions are fractions of the way from the first point to the second.
    juce::ColourGradient gold (juce::Colour (0xfffff6d2), x1, y1, juce::Colour (0xff4a3210), x2, y2, false);
    gold.addColour (0.16, juce::Colour (0xffeccb7e));
    gold.addColour (0.34, juce::Colour (0xff9a6f26));
    gold.addColour (0.48, juce::Colour (0xfff8e3a4));
    gold.addColour (0.62, juce::Colour (0xffc39a4c));
    gold.addColour (0.80, juce::Colour (0xff7d5a1e));
    return gold;
}

void drawKnobBody (juce::Graphics& g, juce::Point<float> centre, float outerRadius, float innerRadius,
                   bool withTicks)
{
    const auto r = outerRadius;
    const auto r2 = innerRadius;
    const auto cx = centre.x;
    const auto cy = centre.y;

    // The shadow sits 0.12 r lower and reaches 1.22 r, so it extends 1.34 r below the centre;
    // callers need that much room or it is clipped.
    const auto shadowCentre = centre.translated (0.0f, 0.12f * r);
    g.setGradientFill (radialGradient (juce::Colours::black.withAlpha (0.75f), shadowCentre,
                                       juce::Colours::transparentBlack, 1.22f * r));
    g.fillEllipse (circleAround (shadowCentre, 1.22f * r));

    g.setGradientFill (makeGoldGradient (cx - r, cy - r, cx + r, cy + r));
    fillRing (g, centre, r, r2);

    if (withTicks)
        drawBezelTicks (g, centre, r);

    // Width of the recess rim, at least 1.5. A bezel 2.8 wide would give 0.78 and gets 1.5; one 10
    // wide gets 2.8.
    const auto m = juce::jmax (0.28f * (r - r2), 1.5f);
    // Dark at the upper left and light at the lower right, the reverse of the bezel, so this rim
    // seems to slope inwards.
    juce::ColourGradient recess (juce::Colour (0xff4a3210), cx - r2, cy - r2,
                                 juce::Colour (0xfffff0c0), cx + r2, cy + r2, false);
    recess.addColour (0.5, juce::Colour (0xffb08638));
    g.setGradientFill (recess);
    fillRing (g, centre, r2 + m, r2);

    // Midway across the bezel left visible outside the recess rim. The arc runs from -2.2 to -0.6
    // radians, about 126 to 34 degrees left of the top, on the lit side.
    const auto glintRadius = (r + r2 + m) / 2.0f;
    juce::Path glint;
    glint.addCentredArc (cx, cy, glintRadius, glintRadius, 0.0f, -2.2f, -0.6f, true);
    g.setColour (juce::Colours::white.withAlpha (0.45f));
    g.strokePath (glint, juce::PathStrokeType (juce::jmax (0.22f * (r - r2), 1.0f), juce::PathStrokeType::curved,
                                               juce::PathStrokeType::rounded));

    // The outlines come last to cover the soft edges where the rings meet.
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawEllipse (circleAround (centre, r), 1.0f);
    g.drawEllipse (circleAround (centre, r2), 0.8f);
}

void drawGlow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour,
               float intensity)
{
    if (intensity <= 0.0f)
        return;

    const auto i = juce::jmin (intensity, 1.0f);
    // The outer stop is the same colour at zero alpha and lies on the edge of the filled circle,
    // so the glow ends without a visible rim.
    auto glow = radialGradient (colour.withAlpha (0.6f * i), centre, colour.withAlpha (0.0f), radius);
    glow.addColour (0.35, colour.withAlpha (0.28f * i));
    g.setGradientFill (glow);
    g.fillEllipse (circleAround (centre, radius));
}

void drawLed (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, bool lit)
{
    const auto r = radius;
    const auto cx = centre.x;
    const auto cy = centre.y;

    // The halo reaches 3.4 times the radius, well outside the LED, so it needs free space around
    // it.
    if (lit)
        drawGlow (g, centre, 3.4f * r, colour, 0.9f);

    const auto bodyLight = lit ? colour.brighter (1.1f) : colour.darker (2.2f);
    const auto bodyDark = lit ? colour.darker (0.3f) : juce::Colour (0xff100406);
    // A radial gradient centred up and left of the middle, which makes the flat disc look like a
    // dome.
    g.setGradientFill (juce::ColourGradient (bodyLight, cx - 0.4f * r, cy - 0.5f * r,
                                             bodyDark, cx + 0.6f * r, cy + 0.7f * r, true));
    g.fillEllipse (circleAround (centre, r));

    if (lit)
    {
        g.setColour (juce::Colours::white.withAlpha (0.55f));
        g.fillEllipse (circleAround (centre, 0.35f * r));
    }

    // The small reflection is drawn for an unlit LED too, only fainter, so it still reads as
    // glass.
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.9f : 0.3f));
    g.fillEllipse (cx - 0.55f * r, cy - 0.6f * r, 0.42f * r, 0.34f * r);

    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.drawEllipse (circleAround (centre, r), 0.6f);
}

void drawWaveIcon (juce::Graphics& g, juce::Rectangle<float> area, int shape, juce::Colour colour)
{
    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = area.getWidth();
    const auto right = area.getRight();
    const auto bottom = area.getBottom();
    const auto cx = area.getCentreX();
    const auto cy = area.getCentreY();

    juce::Path wave;

    if (shape == 0)
    {
        // Two rising ramps with one drop between them; the path ends at the top without a second
        // drop.
        wave.startNewSubPath (x, bottom);
        wave.lineTo (cx, y);
        wave.lineTo (cx, bottom);
        wave.lineTo (right, y);
    }
    else if (shape == 1)
    {
        // One full cycle from the middle line: peak at a quarter of the width, trough at three
        // quarters.
        wave.startNewSubPath (x, cy);
        wave.lineTo (x + w / 4.0f, y);
        wave.lineTo (x + 3.0f * w / 4.0f, bottom);
        wave.lineTo (right, cy);
    }
    else
    {
        wave.startNewSubPath (x, bottom);
        wave.lineTo (x, y);
        wave.lineTo (cx, y);
        wave.lineTo (cx, bottom);
        wave.lineTo (right, bottom);
        wave.lineTo (right, y);
    }

    // The 2 unit stroke is centred on the path, so it spills about 1 unit outside the area, and
    // the shadow goes 1.2 lower still.
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.strokePath (wave, juce::PathStrokeType (2.0f), juce::AffineTransform::translation (0.0f, 1.2f));
    g.setColour (colour);
    g.strokePath (wave, juce::PathStrokeType (2.0f));
}

void drawLabelPlate (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text,
                     float fontHeight)
{
    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = area.getWidth();
    const auto h = area.getHeight();

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRoundedRectangle (area.translated (0.0f, 2.5f), 6.0f);

    // The ramp starts one height above the plate and ends one height below it, so its lightest and
    // darkest ends fall outside and the plate shows the middle tones.
    g.setGradientFill (makeGoldGradient (x, y - h, x + w, y + 2.0f * h));
    g.fillRoundedRectangle (area, 6.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.45f), x, y,
                                             juce::Colours::white.withAlpha (0.0f), x, y + h / 2.0f, false));
    // Stops just short of the half height where the gloss has faded out: a plate 24 high gets 10.
    // Plates of height 4 or less get zero rather than a negative height.
    const auto glossHeight = juce::jmax (0.0f, juce::jmax (0.0f, h / 2.0f) - 2.0f);
    g.fillRoundedRectangle (x + 2.0f, y + 1.0f, juce::jmax (0.0f, w - 4.0f), glossHeight, 4.0f);

    g.setColour (juce::Colour (0xff3a2608));
    g.drawRoundedRectangle (area, 6.0f, 1.0f);

    g.setFont (makeTitleFont (fontHeight));
    // Here the light copy lies below the dark letters, the reverse of drawShadowedText(), so they
    // look cut into the metal.
    g.setColour (juce::Colours::white.withAlpha (0.55f));
    g.drawText (text, area.translated (0.0f, 1.0f), juce::Justification::centred, false);
    g.setColour (Palette::umber);
    g.drawText (text, area, juce::Justification::centred, false);
}
