/*
 * Paints a round faceted gem in layers, from back to front. A dark disc comes first, then a crown
 * of triangles between the inner octagon and the outer rim, then the octagon with its wedges and
 * glow, and last the highlights and the outline. Each facet gets a brightness number from its
 * angle plus a hashed jitter, and a ramp built from the one gem colour turns that number into a
 * shade. The corner points are computed once per call and shared by these steps.
 */
#include "editor/look/Painters.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Light falls from the upper left.
constexpr float lightAngle = 2.35f;

juce::Colour atAlpha (juce::Colour colour, float alpha)
{
    return colour.withAlpha (juce::jlimit (0.0f, 1.0f, alpha));
}

struct GemColours
{
    explicit GemColours (juce::Colour c)
        : base (c),
          dark (c.darker (3.0f).withMultipliedSaturation (1.2f)),
          mid (c.darker (1.7f)),
          light (c.brighter (0.75f).withMultipliedSaturation (0.85f))
    {
    }

    // Blends neighbouring stops so the shade never jumps at a border: 0.35 is exactly mid, 0.7
    // exactly base, and 0.525 lies halfway between them. Callers clamp v to 0 to 1 first.
    juce::Colour ramp (float v) const
    {
        if (v < 0.35f)
            return dark.interpolatedWith (mid, v / 0.35f);
        if (v < 0.7f)
            return mid.interpolatedWith (base, (v - 0.35f) / 0.35f);
        if (v < 0.92f)
            return base.interpolatedWith (light, (v - 0.7f) / 0.22f);
        // The blend stops at 80 percent, so even the brightest facet keeps some of the gem's own
        // colour.
        return light.interpolatedWith (spark, (v - 0.92f) / 0.08f * 0.8f);
    }

    juce::Colour base, dark, mid, light;
    juce::Colour spark { 0xfffff0f4 };
};

// Facet jitter in [0, 1]; unsigned so the hash wraps instead of overflowing.
float mixToUnit (juce::uint32 h)
{
    h ^= h >> 15;
    h *= 0x85ebca77u;
    return static_cast<float> ((h ^ (h >> 13)) & 0xffffu) / 65535.0f;
}

float crownJitter (int j, int seed, int i)
{
    // A negative rotation gives a negative seed; the casts make it wrap in a defined way.
    const auto h = static_cast<juce::uint32> (j) * 0x28b7bc6fu - static_cast<juce::uint32> (seed) * 0x255992edu
                   + static_cast<juce::uint32> (i) * 0x538453d7u;
    return mixToUnit (h);
}

float wedgeJitter (int seed, int k)
{
    // Only the sum counts, so when the seed rises by one, wedge 3 takes over the jitter wedge 4
    // had.
    return mixToUnit ((static_cast<juce::uint32> (seed) + static_cast<juce::uint32> (k)) * 0x9e3779b1u);
}

juce::Path triangle (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
{
    juce::Path path;
    path.addTriangle (a, b, c);
    return path;
}

juce::Path closedPolygon (const juce::Point<float>* points, int count)
{
    juce::Path path;
    path.startNewSubPath (points[0]);

    for (int i = 1; i < count; ++i)
        path.lineTo (points[i]);

    path.closeSubPath();
    return path;
}

// Corners of the inner octagon and the 16-sided rim. Both arrays end with a repeat of their first
// point, so the facet loop can read i + 1 and 2 * i + 2 at i = 7 without wrapping the index.
struct GemGeometry
{
    GemGeometry (juce::Point<float> centreIn, float radiusIn, float rotation)
        : centre (centreIn), radius (radiusIn)
    {
        for (int i = 0; i <= 8; ++i)
            table[i] = centre.getPointOnCircumference (0.56f * radius, rotation + static_cast<float> (i) * pi / 4.0f);

        for (int k = 0; k <= 16; ++k)
            girdle[k] = centre.getPointOnCircumference (radius, rotation + static_cast<float> (k) * pi / 8.0f);

        // The last points computed above can differ from the first by rounding; copying them
        // closes both rings exactly.
        table[8] = table[0];
        girdle[16] = girdle[0];
    }

    juce::Point<float> centre;
    float radius;
    juce::Point<float> table[9];
    juce::Point<float> girdle[17];
};

void drawCrownFacet (juce::Graphics& g, const GemColours& colours, juce::Point<float> centre,
                     const juce::Point<float> (&corners)[3], int i, int j, int seed, float brightness)
{
    const auto centroid = (corners[0] + corners[1] + corners[2]) / 3.0f;
    // Measured clockwise from twelve o'clock, the same convention as getPointOnCircumference.
    const auto alpha = std::atan2 (centroid.x - centre.x, centre.y - centroid.y);
    const auto offset = j == 1 ? 0.0f : 0.25f;

    // A strong light worth up to 0.6, a weaker one from roughly the opposite side worth up to
    // 0.22, and the jitter. A middle facet squarely in the strong light with no jitter gets 0.6 -
    // 0.14 = 0.46 before the cut below.
    auto s = (std::cos (alpha + lightAngle + offset) * 0.5f + 0.5f) * 0.6f
             + (std::cos (alpha + lightAngle + pi) * 0.5f + 0.5f) * 0.22f
             + 0.38f * crownJitter (j, seed, i) - 0.14f;

    if (j == 1)
        s *= 0.92f;

    // A brightness above 1 can push the product past the end of the ramp, hence the clamp.
    const auto shade = colours.ramp (juce::jlimit (0.0f, 1.0f, s * brightness));
    const auto facet = triangle (corners[0], corners[1], corners[2]);

    // The end point is the first corner mirrored through the centroid, so the gradient runs across
    // the whole facet.
    g.setGradientFill (juce::ColourGradient (shade.brighter (0.15f), corners[0],
                                             shade.darker (0.35f), centroid * 2.0f - corners[0], false));
    g.fillPath (facet);

    // Edges use s without the brightness, so they stay visible on a dimmed gem: s = 0.8 gives an
    // alpha of 0.2, and 0.4 or less gives 0.08.
    g.setColour (juce::Colours::white.withAlpha (juce::jlimit (0.0f, 1.0f, s - 0.4f) * 0.3f + 0.08f));
    g.strokePath (facet, juce::PathStrokeType (0.6f));
}

void drawCrown (juce::Graphics& g, const GemColours& colours, const GemGeometry& gem, int seed, float brightness)
{
    const auto& t = gem.table;
    const auto& girdle = gem.girdle;

    for (int i = 0; i < 8; ++i)
    {
        // Three triangles fill one eighth of the crown: the middle one has an edge on the octagon,
        // the outer two have theirs on the rim.
        const juce::Point<float> facets[3][3] {
            { t[i], girdle[2 * i], girdle[2 * i + 1] },
            { t[i], t[i + 1], girdle[2 * i + 1] },
            { t[i + 1], girdle[2 * i + 1], girdle[2 * i + 2] }
        };

        for (int j = 0; j < 3; ++j)
            drawCrownFacet (g, colours, gem.centre, facets[j], i, j, seed, brightness);
    }
}

// A star of wedges over the table, turning against the gem.
void drawTableReflections (juce::Graphics& g, const GemColours& colours, const GemGeometry& gem,
                           const juce::Path& octagon, float rotation, int seed, float brightness)
{
    // The wedges must reach past the octagon. Their outer edges come no closer to the centre than
    // 0.6048 * cos(pi / 16), about 0.593 radii, and the octagon's corners lie at 0.56, so no gap
    // shows after clipping.
    const auto reach = 0.6048f * gem.radius;

    for (int k = 0; k < 16; ++k)
    {
        const auto a = static_cast<float> (k) * pi / 8.0f - 1.7f * rotation;
        const auto s = std::cos (a + pi / 16.0f + lightAngle + 2.6f) * 0.34f + (k % 2 == 0 ? 0.58f : 0.14f)
                       + 0.15f * wedgeJitter (seed, k);

        // Restoring the state after each wedge removes the clip, which would otherwise cut off
        // whatever is painted next.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (octagon);
        g.setColour (colours.ramp (juce::jlimit (0.0f, 1.0f, s * brightness)).withAlpha (0.92f));
        g.fillPath (triangle (gem.centre, gem.centre.getPointOnCircumference (reach, a),
                              gem.centre.getPointOnCircumference (reach, a + pi / 8.0f)));
    }
}

// The caller has to clip to the disc, because the red bounce light reaches about 1.42 radii from
// the gem's centre.
void drawSurfaceLights (juce::Graphics& g, juce::Point<float> centre, float R, float rotation, float brightness)
{
    const auto cx = centre.x;
    const auto cy = centre.y;

    const juce::Point<float> bounceCentre (cx + 0.45f * R, cy + 0.5f * R);
    g.setGradientFill (juce::ColourGradient (atAlpha (juce::Colour (0xffff2a50), 0.4f * brightness), bounceCentre,
                                             juce::Colour (0x00ff5a7a), bounceCentre.translated (0.75f * R, 0.0f),
                                             true));
    g.fillEllipse (bounceCentre.x - 0.75f * R, bounceCentre.y - 0.75f * R, 1.5f * R, 1.5f * R);

    juce::Path highlight;
    highlight.addRoundedRectangle (cx - 0.52f * R, cy - 0.62f * R, 0.62f * R, 0.34f * R, 0.08f * R);
    // The pivot is the rectangle's own centre. It follows only 0.08 of the gem's rotation, so the
    // reflection stays almost still while the facets turn.
    highlight.applyTransform (juce::AffineTransform::rotation (0.08f * rotation - 0.55f, cx - 0.21f * R, cy - 0.45f * R));
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.7f), cx - 0.52f * R, cy - 0.62f * R,
                                             juce::Colours::white.withAlpha (0.05f), cx - 0.02f * R, cy - 0.22f * R,
                                             false));
    g.fillPath (highlight);

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.1f), cx - 0.35f * R, cy - 0.4f * R,
                                             juce::Colour (0x00ffffff), cx + 0.3f * R, cy + 0.2f * R, true));
    g.fillEllipse (cx - R, cy - R, 2.0f * R, 2.0f * R);
}
} // namespace

void drawFacetedGem (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour,
                     float rotation, float brightness)
{
    const GemColours colours (colour);
    const GemGeometry gem (centre, radius, rotation);
    const auto R = radius;

    juce::Path disc;
    disc.addEllipse (centre.x - R, centre.y - R, 2.0f * R, 2.0f * R);
    // The rim is a polygon inside the circle, so this disc shows in the thin slivers between the
    // two.
    g.setColour (colours.dark);
    g.fillPath (disc);

    // The jitter changes in steps of a quarter radian of rotation.
    const auto seed = static_cast<int> (std::floor (4.0f * rotation));
    drawCrown (g, colours, gem, seed, brightness);

    const auto octagon = closedPolygon (gem.table, 8);
    g.setColour (colours.mid);
    g.fillPath (octagon);

    drawTableReflections (g, colours, gem, octagon, rotation, seed, brightness);

    const auto tableGlowRadius = 0.308f * R;
    g.setGradientFill (juce::ColourGradient (atAlpha (colours.light, 0.32f * brightness), centre,
                                             colours.light.withAlpha (0.0f), centre.translated (tableGlowRadius, 0.0f),
                                             true));
    g.fillEllipse (centre.x - tableGlowRadius, centre.y - tableGlowRadius, 2.0f * tableGlowRadius,
                   2.0f * tableGlowRadius);

    g.setColour (juce::Colours::white.withAlpha (0.38f));
    g.strokePath (octagon, juce::PathStrokeType (0.8f));

    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (disc);
        drawSurfaceLights (g, centre, R, rotation, brightness);
    }

    g.setColour (juce::Colours::black.withAlpha (0.75f));
    g.strokePath (closedPolygon (gem.girdle, 16), juce::PathStrokeType (1.0f));
}
