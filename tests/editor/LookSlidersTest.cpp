/*
 * Checks how TopazLookAndFeel draws rotary knobs and vertical faders. Knobs go through a full
 * component render, with their options passed as component properties; faders are painted by a
 * direct call that takes the thumb's pixel position, so no value has to be mapped to it. The tests
 * then walk over the LED positions or the centre column and classify each pixel as lit,
 * gem-coloured or neither. A walk keeps one combined result, so a failing image is saved once.
 */
#include "editor/look/Palette.h"
#include "editor/look/TopazLookAndFeel.h"
#include "support/EditorHarness.h"

#include <gtest/gtest.h>

namespace
{
bool isLitLed (juce::Colour centre)
{
    return centre.getGreen() > 120;
}

bool showsGem (juce::Colour pixel)
{
    // Red must lead both other channels, which rejects greys and golds of similar brightness.
    // (200, 130, 150) passes with leads of 70 and 50; (200, 150, 150) fails on green.
    return pixel.getRed() > pixel.getGreen() + 60 && pixel.getRed() > pixel.getBlue() + 40;
}


class LookSlidersTest : public ::testing::Test
{
protected:
    juce::Image renderKnob (int size, double position)
    {
        knob.setLookAndFeel (&lookAndFeel);
        // The range is set before the value because a slider confines its value to the range it
        // has at that moment.
        knob.setRange (0.0, 1.0);
        knob.setSize (size, size);
        knob.setValue (position, juce::dontSendNotification);
        return EditorTest::render (knob);
    }

    juce::Image paintFader (float thumb)
    {
        juce::Image image (juce::Image::ARGB, 60, 200, true);
        juce::Graphics g (image);
        lookAndFeel.drawLinearSlider (g, 0, 0, 60, 200, thumb, 0.0f, 0.0f, juce::Slider::LinearVertical, fader);
        return image;
    }

    // Declared before the sliders so that it outlives the knob, which keeps pointing to it.
    TopazLookAndFeel lookAndFeel;
    juce::Slider knob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    juce::Slider fader { juce::Slider::LinearVertical, juce::Slider::NoTextBox };
};
} // namespace

TEST_F (LookSlidersTest, LedRingLightsTheArcOfThePosition)
{
    const struct
    {
        int size;
        int leds;
        bool bipolar;
        double position;
        int firstLit; // -1: none
        int lastLit;
    } cases[] {
        { 100, 19, false, 0.0, -1, -1 }, { 100, 19, false, 0.5, 0, 9 }, { 100, 19, false, 1.0, 0, 18 },
        { 100, 19, true, 0.0, 0, 9 },    { 100, 19, true, 0.5, 9, 9 },  { 100, 19, true, 1.0, 9, 18 },
        { 100, 19, true, 0.25, 5, 9 },   { 80, 15, false, 0.0, -1, -1 }, { 80, 15, false, 0.5, 0, 7 },
        { 80, 15, false, 1.0, 0, 14 },   { 80, 15, true, 0.0, 0, 7 },    { 80, 15, true, 0.5, 7, 7 },
        { 80, 15, true, 1.0, 7, 14 },    { 82, 19, false, 1.0, 0, 18 },
    };

    const auto rotary = knob.getRotaryParameters();

    for (const auto& c : cases)
    {
        const auto label = juce::String (c.size) + (c.bipolar ? "-bipolar-" : "-unipolar-") + juce::String (c.position);
        SCOPED_TRACE (label);
        knob.getProperties().set ("bipolar", c.bipolar);
        const auto image = renderKnob (c.size, c.position);
        const auto half = static_cast<float> (c.size) / 2.0f;
        const juce::Point<float> centre (half, half);

        auto allAsExpected = true;

        for (int i = 0; i < c.leds; ++i)
        {
            // Dividing by one less than the count puts the first and last LED on the two ends of
            // the arc. With 19 LEDs, index 9 gives 0.5, the middle.
            const auto t = static_cast<float> (i) / static_cast<float> (c.leds - 1);
            // The LEDs sit at 0.91 of the half size: 45.5 units from the centre for a knob of 100.
            const auto at = centre.getPointOnCircumference (0.91f * half, rotary.startAngleRadians
                                                                              + t * (rotary.endAngleRadians - rotary.startAngleRadians));
            const auto expected = c.firstLit >= 0 && i >= c.firstLit && i <= c.lastLit;
            const auto lit = isLitLed (EditorTest::pixel (image, static_cast<int> (at.x), static_cast<int> (at.y)));
            EXPECT_EQ (lit, expected) << "LED " << i;
            allAsExpected = allAsExpected && lit == expected;
        }

        if (! allAsExpected)
            EditorTest::saveArtifact (image, label);
    }
}

TEST_F (LookSlidersTest, GemPropertyColoursTheKnobAndDefaultsToRed)
{
    // The knob's properties last as long as the fixture, so the default is rendered first, before
    // a gem is set.
    knob.getProperties().remove ("gem");
    const auto withoutProperty = renderKnob (100, 0.6);

    // The colour travels as a signed int with the same 32 bits as its ARGB value, so an opaque
    // colour is stored as a negative number.
    knob.getProperties().set ("gem", static_cast<int> (Palette::red.getARGB()));
    EditorTest::expectSameImage (renderKnob (100, 0.6), withoutProperty, "red-property");

    knob.getProperties().set ("gem", static_cast<int> (Palette::garnet.getARGB()));
    // Shows that the property is read at all; a look that ignored it would still pass the red
    // comparison.
    EXPECT_FALSE (EditorTest::sameImage (renderKnob (100, 0.6), withoutProperty));
}

TEST_F (LookSlidersTest, FaderShowsTheGemColourOnlyBelowItsCap)
{
    constexpr int centreX = 30;
    constexpr float top = 12.0f;
    constexpr float bottom = 188.0f;

    // At 12 the upper loop has no rows, and at 188 the lower one has none, so the ends test one
    // side each. At 100 both run: rows 0 to 65 must be free of the gem colour and rows 117 to 187
    // must show it.
    for (const auto thumb : { top, (top + bottom) / 2.0f, bottom })
    {
        SCOPED_TRACE (thumb);
        const auto image = paintFader (thumb);
        // The cap reaches 12 units either way from the thumb, so the end positions 12 and 188 keep
        // it just inside the 200 rows of the image.
        const auto capTop = static_cast<int> (thumb) - 12;
        const auto capBottom = static_cast<int> (thumb) + 12;

        auto asExpected = true;

        // Above the cap's glow: no level at all.
        for (int y = 0; y < capTop - 22; ++y)
            asExpected = asExpected && ! showsGem (EditorTest::pixel (image, centreX, y));

        // Below the cap and its shadow: the level.
        for (int y = capBottom + 5; y < static_cast<int> (bottom); ++y)
            asExpected = asExpected && showsGem (EditorTest::pixel (image, centreX, y));

        EXPECT_TRUE (asExpected);

        if (! asExpected)
            EditorTest::saveArtifact (image, "thumb-" + juce::String (thumb));
    }
}
