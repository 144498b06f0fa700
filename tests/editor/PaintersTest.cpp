#include "editor/look/Painters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using Painter = std::function<void (juce::Graphics&)>;

juce::Image paintInto (int width, int height, const Painter& paint)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    paint (g);
    return image;
}

bool sameImages (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

bool isBlank (const juce::Image& image)
{
    return sameImages (image, juce::Image (juce::Image::ARGB, image.getWidth(), image.getHeight(), true));
}

int alphaAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha();
}

const juce::Point<float> centre { 32.0f, 32.0f };
const juce::Colour gem { 0xffd0103a };
} // namespace

TEST (GoldGradient, HasSevenStopsFromBrightToDarkAlongTheTwoPoints)
{
    const auto gold = makeGoldGradient (10.0f, 20.0f, 110.0f, 70.0f);
    const struct
    {
        double position;
        juce::uint32 argb;
    } stops[] { { 0.0, 0xfffff6d2 }, { 0.16, 0xffeccb7e }, { 0.34, 0xff9a6f26 }, { 0.48, 0xfff8e3a4 },
                { 0.62, 0xffc39a4c }, { 0.80, 0xff7d5a1e }, { 1.0, 0xff4a3210 } };

    ASSERT_EQ (gold.getNumColours(), 7);
    EXPECT_FALSE (gold.isRadial);
    EXPECT_EQ (gold.point1, juce::Point<float> (10.0f, 20.0f));
    EXPECT_EQ (gold.point2, juce::Point<float> (110.0f, 70.0f));

    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_NEAR (gold.getColourPosition (i), stops[i].position, 1.0e-6);
        EXPECT_EQ (gold.getColour (i).getARGB(), stops[i].argb);
    }
}

TEST (Glow, NothingAtZeroOrBelowAndIntensityAboveOneDrawsAsOne)
{
    const auto glowAt = [] (float intensity)
    {
        return paintInto (64, 64, [intensity] (juce::Graphics& g) { drawGlow (g, centre, 20.0f, gem, intensity); });
    };

    EXPECT_TRUE (isBlank (glowAt (0.0f)));
    EXPECT_TRUE (isBlank (glowAt (-1.0f)));
    EXPECT_TRUE (sameImages (glowAt (2.0f), glowAt (1.0f)));

    const auto full = glowAt (1.0f);
    EXPECT_NEAR (alphaAt (full, 32, 32), 153, 10);
    EXPECT_NEAR (alphaAt (glowAt (0.5f), 32, 32), 77, 6);
    EXPECT_EQ (alphaAt (full, 32, 32 - 21), 0);
}

TEST (Led, GlowsAndShowsItsHotCoreOnlyWhenLit)
{
    const auto ledAt = [] (bool lit)
    {
        return paintInto (64, 64, [lit] (juce::Graphics& g) { drawLed (g, centre, 5.0f, gem, lit); });
    };

    const auto lit = ledAt (true);
    const auto unlit = ledAt (false);

    // Between the rim (5) and the end of the glow (17).
    EXPECT_GT (alphaAt (lit, 32 + 10, 32), 10);
    EXPECT_EQ (alphaAt (unlit, 32 + 10, 32), 0);

    EXPECT_GT (lit.getPixelAt (32, 32).getGreen(), 150);
    EXPECT_LT (unlit.getPixelAt (32, 32).getGreen(), 40);
}

TEST (WaveIcon, EveryShapeOtherThanSawAndTriangleIsTheSquare)
{
    const auto iconOf = [] (int shape)
    {
        return paintInto (40, 30, [shape] (juce::Graphics& g)
                          { drawWaveIcon (g, { 5.0f, 5.0f, 30.0f, 20.0f }, shape, juce::Colours::white); });
    };

    const auto square = iconOf (2);
    EXPECT_TRUE (sameImages (iconOf (5), square));
    EXPECT_TRUE (sameImages (iconOf (-1), square));
    EXPECT_FALSE (sameImages (iconOf (0), square));
    EXPECT_FALSE (sameImages (iconOf (1), square));

    // The square's rising edge on the left, in the given colour above its shadow.
    EXPECT_EQ (square.getPixelAt (5, 15), juce::Colours::white);
}

TEST (LabelPlate, TinyAreasStillDraw)
{
    for (const auto area : { juce::Rectangle<float> (4.0f, 4.0f, 3.0f, 3.0f), juce::Rectangle<float> (4.0f, 4.0f, 30.0f, 2.0f),
                             juce::Rectangle<float> (4.0f, 4.0f, 0.0f, 0.0f) })
    {
        SCOPED_TRACE (area.toString());
        const auto image = paintInto (40, 16, [area] (juce::Graphics& g) { drawLabelPlate (g, area, "VCF", 12.0f); });

        if (! area.isEmpty())
        {
            EXPECT_GT (alphaAt (image, 5, 5), 0);
        }
    }
}

TEST (KnobBody, ShadowFallsBelowAndTheRingIsGold)
{
    const auto image = paintInto (64, 64, [] (juce::Graphics& g) { drawKnobBody (g, centre, 20.0f, 12.0f, true); });

    // The shadow reaches further below than above.
    EXPECT_GT (alphaAt (image, 32, 32 + 23), alphaAt (image, 32, 32 - 23));

    const auto ring = image.getPixelAt (32 - 16, 32);
    EXPECT_EQ (ring.getAlpha(), 255);
    EXPECT_GT (ring.getRed(), ring.getBlue());
}

namespace
{
juce::Image gemAt (float rotation, float brightness = 1.0f)
{
    return paintInto (64, 64, [=] (juce::Graphics& g) { drawFacetedGem (g, centre, 20.0f, gem, rotation, brightness); });
}
} // namespace

TEST (FacetedGem, SameArgumentsGiveTheSamePicture)
{
    EXPECT_TRUE (sameImages (gemAt (0.7f), gemAt (0.7f)));
    EXPECT_FALSE (sameImages (gemAt (0.7f), gemAt (0.8f)));
}

TEST (FacetedGem, StaysInsideItsGirdleAndRestoresTheContext)
{
    const auto outside = [] (int x, int y)
    {
        const auto distance = juce::Point<float> (static_cast<float> (x) + 0.5f, static_cast<float> (y) + 0.5f)
                                  .getDistanceFrom (centre);
        return distance > 20.0f + 1.0f + std::sqrt (0.5f);
    };

    for (const auto rotation : { 0.0f, 0.3f, -2.1f })
    {
        SCOPED_TRACE (rotation);
        const auto image = gemAt (rotation);

        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                if (outside (x, y))
                {
                    ASSERT_EQ (alphaAt (image, x, y), 0) << x << ", " << y;
                }
            }
    }

    const auto afterwards = paintInto (64, 64, [] (juce::Graphics& g)
                                       {
                                           drawFacetedGem (g, centre, 20.0f, gem, 1.0f, 1.0f);
                                           g.setColour (juce::Colours::white);
                                           g.fillAll();
                                       });
    EXPECT_EQ (afterwards.getPixelAt (0, 0), juce::Colours::white);
    EXPECT_EQ (afterwards.getPixelAt (32, 32), juce::Colours::white);
}

TEST (FacetedGem, DrawsAtEveryRotationAndBrightness)
{
    // Negative and large rotations give negative and large facet seeds.
    for (float rotation = -7.0f; rotation <= 9.0f; rotation += 0.25f)
    {
        SCOPED_TRACE (rotation);
        EXPECT_EQ (alphaAt (gemAt (rotation), 32, 32), 255);
    }

    for (const auto brightness : { 0.0f, 0.6f, 1.25f, 3.0f })
    {
        SCOPED_TRACE (brightness);
        EXPECT_EQ (alphaAt (gemAt (0.5f, brightness), 32, 32), 255);
    }
}
