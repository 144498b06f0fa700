/*
 * Draws each painter into a small transparent image and checks a few telling pixels. The tests
 * hand paintInto a lambda, which runs against a fresh image, and read the result through alphaAt,
 * pixel or a comparison of whole images. Because the images start fully transparent, an alpha of
 * zero means that nothing was drawn there. No state passes from one test to the next, so they can
 * run in any order.
 */
#include "editor/look/Painters.h"
#include "support/EditorHarness.h"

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

using EditorTest::sameImage;

void expectBlank (const juce::Image& image, const juce::String& label)
{
    EditorTest::expectSameImage (image, juce::Image (juce::Image::ARGB, image.getWidth(), image.getHeight(), true),
                                 label);
}

int alphaAt (const juce::Image& image, int x, int y)
{
    return EditorTest::pixel (image, x, y).getAlpha();
}

// Keeps the image by the test log when the check fails.
void expectTrue (bool condition, const juce::Image& image, const juce::String& label)
{
    EXPECT_TRUE (condition) << label;

    if (! condition)
        EditorTest::saveArtifact (image, label);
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

    // Stops the test on a wrong count, because the loop below reads colours 0 to 6 by index.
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

    expectBlank (glowAt (0.0f), "zero");
    expectBlank (glowAt (-1.0f), "negative");
    EditorTest::expectSameImage (glowAt (2.0f), glowAt (1.0f), "two-as-one");

    const auto full = glowAt (1.0f);
    const auto half = glowAt (0.5f);
    // 153 is 60 % of 255, and half the intensity must give about half of that, 76.5. The margins
    // leave room for blending and for sampling a pixel next to the exact centre.
    expectTrue (std::abs (alphaAt (full, 32, 32) - 153) <= 10, full, "full-centre");
    expectTrue (std::abs (alphaAt (half, 32, 32) - 77) <= 6, half, "half-centre");
    // The centre of pixel (32, 11) lies at (32.5, 11.5), about 20.5 from the glow's centre and so
    // just past its radius of 20.
    expectTrue (alphaAt (full, 32, 32 - 21) == 0, full, "beyond-radius");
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
    expectTrue (alphaAt (lit, 32 + 10, 32) > 10, lit, "lit-glow");
    expectTrue (alphaAt (unlit, 32 + 10, 32) == 0, unlit, "unlit-glow");

    // The gem colour has a green of only 16, so a green above 150 has to come from a much paler
    // core.
    expectTrue (EditorTest::pixel (lit, 32, 32).getGreen() > 150, lit, "lit-core");
    expectTrue (EditorTest::pixel (unlit, 32, 32).getGreen() < 40, unlit, "unlit-core");
}

TEST (WaveIcon, EveryShapeOtherThanSawAndTriangleIsTheSquare)
{
    const auto iconOf = [] (int shape)
    {
        return paintInto (40, 30, [shape] (juce::Graphics& g)
                          { drawWaveIcon (g, { 5.0f, 5.0f, 30.0f, 20.0f }, shape, juce::Colours::white); });
    };

    // Shape 2 is the reference; 5 and -1 test values past both ends, and 0 and 1 must differ from
    // it, or an icon that ignored its shape would pass.
    const auto square = iconOf (2);
    EditorTest::expectSameImage (iconOf (5), square, "shape-5");
    EditorTest::expectSameImage (iconOf (-1), square, "shape-minus-1");
    EXPECT_FALSE (sameImage (iconOf (0), square));
    EXPECT_FALSE (sameImage (iconOf (1), square));

    // The square's rising edge on the left, in the given colour above its shadow.
    EditorTest::expectColourNear (square, 5, 15, juce::Colours::white, "square-edge", 0);
}

TEST (LabelPlate, TinyAreasStillDraw)
{
    for (const auto area : { juce::Rectangle<float> (4.0f, 4.0f, 3.0f, 3.0f), juce::Rectangle<float> (4.0f, 4.0f, 30.0f, 2.0f),
                             juce::Rectangle<float> (4.0f, 4.0f, 0.0f, 0.0f) })
    {
        SCOPED_TRACE (area.toString());
        const auto image = paintInto (40, 16, [area] (juce::Graphics& g) { drawLabelPlate (g, area, "VCF", 12.0f); });

        // The empty area only has to return without failing. The other two cover pixel (5, 5): 3
        // by 3 from (4, 4) reaches to 7, and the plate 2 high fills rows 4 and 5.
        if (! area.isEmpty())
        {
            expectTrue (alphaAt (image, 5, 5) > 0, image, "tiny-plate");
        }
    }
}

TEST (KnobBody, ShadowFallsBelowAndTheRingIsGold)
{
    const auto image = paintInto (64, 64, [] (juce::Graphics& g) { drawKnobBody (g, centre, 20.0f, 12.0f, true); });

    // The shadow reaches further below than above.
    expectTrue (alphaAt (image, 32, 32 + 23) > alphaAt (image, 32, 32 - 23), image, "shadow");

    // This pixel's centre is about 15.5 left of the knob's centre. The margin of 40 fits gold:
    // even the palest stop in the gradient test, 0xfffff6d2, has red 255 against blue 210.
    const auto ring = EditorTest::pixel (image, 32 - 16, 32);
    expectTrue (ring.getAlpha() == 255 && ring.getRed() > ring.getBlue() + 40, image, "bezel");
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
    EditorTest::expectSameImage (gemAt (0.7f), gemAt (0.7f), "repeat");
    // Guards the check above: a gem that ignored its rotation would repeat just as well.
    EXPECT_FALSE (sameImage (gemAt (0.7f), gemAt (0.8f)));
}

TEST (FacetedGem, StaysInsideItsGirdleAndRestoresTheContext)
{
    const auto outside = [] (int x, int y)
    {
        const auto distance = juce::Point<float> (static_cast<float> (x) + 0.5f, static_cast<float> (y) + 0.5f)
                                  .getDistanceFrom (centre);
        // Allows one pixel beyond the radius of 20 plus half a pixel's diagonal, about 21.71 in
        // all. Pixel (32, 10) at 21.51 may still be touched, (32, 9) at 22.51 may not.
        return distance > 20.0f + 1.0f + std::sqrt (0.5f);
    };

    for (const auto rotation : { 0.0f, 0.3f, -2.1f })
    {
        SCOPED_TRACE (rotation);
        const auto image = gemAt (rotation);

        auto staysInside = true;

        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                staysInside = staysInside && (! outside (x, y) || alphaAt (image, x, y) == 0);

        expectTrue (staysInside, image, "outside-girdle");
    }

    // Fills the whole image after the gem; a clip left behind by the gem would keep the white from
    // the corner, which lies outside the girdle.
    const auto afterwards = paintInto (64, 64, [] (juce::Graphics& g)
                                       {
                                           drawFacetedGem (g, centre, 20.0f, gem, 1.0f, 1.0f);
                                           g.setColour (juce::Colours::white);
                                           g.fillAll();
                                       });
    EditorTest::expectColourNear (afterwards, 0, 0, juce::Colours::white, "clip-restored", 0);
    EditorTest::expectColourNear (afterwards, 32, 32, juce::Colours::white, "clip-restored", 0);
}

TEST (FacetedGem, DrawsAtEveryRotationAndBrightness)
{
    // Negative and large rotations give negative and large facet seeds.
    for (float rotation = -7.0f; rotation <= 9.0f; rotation += 0.25f)
    {
        SCOPED_TRACE (rotation);
        EXPECT_EQ (alphaAt (gemAt (rotation), 32, 32), 255);
    }

    // Brightness must not act as opacity: even at 0 the centre stays fully opaque.
    for (const auto brightness : { 0.0f, 0.6f, 1.25f, 3.0f })
    {
        SCOPED_TRACE (brightness);
        EXPECT_EQ (alphaAt (gemAt (0.5f, brightness), 32, 32), 255);
    }
}
