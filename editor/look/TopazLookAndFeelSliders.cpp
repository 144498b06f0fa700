/*
 * Paints rotary knobs and vertical faders in layers, from back to front, because each later fill
 * covers part of the earlier ones. Both entry points read the gem colour and the hover state from
 * the slider, work out a few base measurements and pass them to the helpers. The knob scales its
 * parts from half the shorter side and turns them by an angle found from the slider's proportion.
 * The fader uses fixed pixel sizes around a centre line and takes the thumb's y position as JUCE
 * gives it.
 */
#include "editor/look/TopazLookAndFeel.h"

#include "editor/look/Painters.h"
#include "editor/look/Palette.h"

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

juce::Colour gemColourOf (const juce::Slider& slider)
{
    // The colour is stored as a signed int, so an opaque one is negative: 0xffd0103a is held as
    // -3141574. Casting to int and then to uint32 brings back the same 32 bits.
    if (const auto* gem = slider.getProperties().getVarPointer ("gem"))
        return juce::Colour (static_cast<juce::uint32> (static_cast<int> (*gem)));

    return Palette::red;
}

bool isBipolar (const juce::Slider& slider)
{
    return static_cast<bool> (slider.getProperties().getWithDefault ("bipolar", false));
}

// Both t and position are proportions from 0 to 1. The 0.001 margins absorb float rounding, so an
// LED lying exactly at the position is lit.
bool isLedLit (float t, float position, bool bipolar)
{
    // The first test keeps the LED at t = 0 dark when the slider is at its minimum. At position
    // 0.5 a ring of 19 lights LEDs 0 to 9.
    if (! bipolar)
        return position > 0.0005f && t <= position + 0.001f;

    // The lit arc always reaches the middle LED.
    if (position >= 0.5f)
        return t >= 0.499f && t <= position + 0.001f;

    // Below the middle the arc grows backwards. With 15 LEDs and position 0.25, LEDs 4 to 7 are
    // lit, from t = 0.286 to 0.5.
    return t >= position - 0.001f && t <= 0.501f;
}

void drawLedRing (juce::Graphics& g, juce::Point<float> centre, float m, float position, float startAngle,
                  float endAngle, juce::Colour gem, bool bipolar)
{
    // Both counts are odd so that one LED sits at t = 0.5 (9/18 or 7/14), which the bipolar ring
    // needs as its fixed end. An even count would leave no LED there.
    const auto count = m > 40.0f ? 19 : 15;
    // Dividing by the number of gaps puts the first and last LEDs exactly on the start and end
    // angles.
    const auto divisor = static_cast<float> (count - 1);

    for (int i = 0; i < count; ++i)
    {
        const auto t = static_cast<float> (i) / divisor;
        const auto at = centre.getPointOnCircumference (0.91f * m, startAngle + t * (endAngle - startAngle));
        drawLed (g, at, 0.042f * m + 0.7f, gem, isLedLit (t, position, bipolar));
    }
}

void drawProngs (juce::Graphics& g, juce::Point<float> centre, float m, float angle, float tableRadius)
{
    const auto P = 0.05f * m + 0.6f;

    for (int i = 0; i < 6; ++i)
    {
        // Six prongs stand 60 degrees apart just inside the given radius. Adding the knob's angle
        // makes them turn with the gem; 0.26 radians shifts them about 15 degrees from the
        // pointer.
        const auto p = centre.getPointOnCircumference (0.99f * tableRadius,
                                                       angle + 0.26f + static_cast<float> (i) * twoPi / 6.0f);

        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillEllipse (p.x + 0.6f - P, p.y + 1.0f - P, 2.0f * P, 2.0f * P);

        // A radial gradient centred up and to the left of the prong's middle, so the bead looks
        // lit from that side, matching the shadow below and to the right.
        g.setGradientFill (juce::ColourGradient (Palette::ivory, p.x - 0.6f * P, p.y - 0.7f * P,
                                                 Palette::bronze, p.x + P, p.y + P, true));
        g.fillEllipse (p.x - P, p.y - P, 2.0f * P, 2.0f * P);

        g.setColour (juce::Colours::white.withAlpha (0.8f));
        g.fillEllipse (p.x - 0.5f * P, p.y - 0.55f * P, 0.55f * P, 0.45f * P);
    }
}

void drawKnobPointer (juce::Graphics& g, juce::Point<float> centre, float angle, float K, float L)
{
    juce::Path pointer;
    pointer.startNewSubPath (centre.getPointOnCircumference (L + 2.0f, angle));
    pointer.lineTo (centre.getPointOnCircumference (K - 2.0f, angle));

    // The same line is stroked twice: the white stroke covers the middle of the wider black one
    // and leaves a dark edge of 1.1 px on each side.
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.strokePath (pointer, juce::PathStrokeType (4.2f));
    g.setColour (juce::Colours::white);
    g.strokePath (pointer, juce::PathStrokeType (2.0f));
}

void drawFaderScale (juce::Graphics& g, float cx, float top, float bottom)
{
    for (int i = 0; i <= 10; ++i)
    {
        // Eleven ticks divide the travel into ten steps, with long ones at both ends and the
        // middle. From 12 to 188 the spacing is 17.6 and the middle tick lies at 100.
        const auto ty = top + static_cast<float> (i) * (bottom - top) / 10.0f;
        const auto isLong = i == 0 || i == 5 || i == 10;
        const auto length = isLong ? 8.0f : 4.5f;

        // Called twice per tick, first for a shadow 1 px lower and then for the gold mark. The
        // marks start 10 px from the centre line, clear of the track's half width of 5.
        const auto drawMarks = [&] (float y)
        {
            g.drawLine (cx - 10.0f - length, y, cx - 10.0f, y, 1.0f);
            g.drawLine (cx + 10.0f, y, cx + 10.0f + length, y, 1.0f);
        };

        g.setColour (juce::Colours::black.withAlpha (0.8f));
        drawMarks (ty + 1.0f);
        g.setColour (Palette::gold.withAlpha (isLong ? 0.85f : 0.5f));
        drawMarks (ty);
    }
}

void drawFaderTrack (juce::Graphics& g, float cx, float top, float bottom)
{
    g.setGradientFill (makeGoldGradient (cx - 5.0f, top - 6.0f, cx + 5.0f, top + 18.0f));
    // The track reaches 6 px past the travel at each end, hence the 12 added to its height.
    g.fillRoundedRectangle (cx - 5.0f, top - 6.0f, 10.0f, bottom - top + 12.0f, 5.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colours::black, cx - 2.8f, 0.0f,
                                             juce::Colour (0xff1c1012), cx + 2.8f, 0.0f, false));
    g.fillRoundedRectangle (cx - 2.8f, top - 3.8f, 5.6f, juce::jmax (0.0f, bottom - top + 7.6f), 3.0f);
}

void drawFaderLevel (juce::Graphics& g, float cx, float p, float bottom, juce::Colour gem)
{
    // Screen y grows downwards, so the level fills from the thumb down to 4 px below the travel.
    // With bottom = 188 and p = 100 it is 92 px tall; at the lowest position 4 px remain, hidden
    // by the cap.
    const auto height = juce::jmax (0.0f, bottom + 4.0f - p);

    g.setColour (gem.withAlpha (0.35f));
    g.fillRoundedRectangle (cx - 4.7f, p, 9.4f, height, 3.0f);

    g.setGradientFill (juce::ColourGradient (gem.brighter (0.9f), cx, p, gem.darker (0.6f), cx, bottom, false));
    g.fillRoundedRectangle (cx - 2.2f, p, 4.4f, height, 2.2f);
}

// Maps a brightness v from 0 to 1 onto dark, plain and bright gem colours, with the plain gem at
// 0.5. For v = 0.12 the result is 24% of the way from dark to plain; for 0.95 it is 90% of the way
// from plain to bright.
juce::Colour bevelColour (juce::Colour gem, float v)
{
    if (v < 0.5f)
        return gem.darker (2.4f).interpolatedWith (gem, 2.0f * v);

    return gem.interpolatedWith (gem.brighter (0.8f), 2.0f * (v - 0.5f));
}

// Four sides (top, right, bottom, left) between an outer and an inner rectangle, lit from above.
void drawBevelRing (juce::Graphics& g, juce::Rectangle<float> outer, juce::Rectangle<float> inner, float scale,
                    bool hover, juce::Colour gem)
{
    // Both corner lists must run clockwise from the top left, since side i joins corner i to the
    // next one in each list. The side factors follow the same order.
    const juce::Point<float> outerCorners[] { outer.getTopLeft(), outer.getTopRight(), outer.getBottomRight(),
                                              outer.getBottomLeft() };
    const juce::Point<float> innerCorners[] { inner.getTopLeft(), inner.getTopRight(), inner.getBottomRight(),
                                              inner.getBottomLeft() };
    const float sideFactors[] { 0.95f, 0.5f, 0.12f, 0.6f };

    for (int side = 0; side < 4; ++side)
    {
        const auto next = (side + 1) % 4;
        juce::Path quad;
        quad.startNewSubPath (outerCorners[side]);
        quad.lineTo (outerCorners[next]);
        quad.lineTo (innerCorners[next]);
        quad.lineTo (innerCorners[side]);
        quad.closeSubPath();

        // The limit matters on hover: the top side of the outer ring gives 0.95 * 1.15 = 1.09,
        // which is cut to 1.
        const auto v = juce::jlimit (0.0f, 1.0f, sideFactors[side] * scale * (hover ? 1.15f : 1.0f));
        g.setColour (bevelColour (gem, v));
        g.fillPath (quad);
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.strokePath (quad, juce::PathStrokeType (0.5f));
    }
}

void drawFaderCap (juce::Graphics& g, float cx, float p, juce::Colour gem, bool hover)
{
    // The cap is centred on the thumb position, reaching 12 px above and below it.
    const juce::Rectangle<float> cap (cx - 17.0f, p - 12.0f, 34.0f, 24.0f);
    const auto at = [&cap] (float dx, float dy, float w, float h)
    {
        return juce::Rectangle<float> (cap.getX() + dx, cap.getY() + dy, w, h);
    };

    drawGlow (g, { cx, p }, 34.0f, gem, hover ? 0.75f : 0.35f);

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    // The shadow is offset so that it shows 2.5 px to the right of the cap and 4 px below; the cap
    // painted next hides the rest.
    g.fillRoundedRectangle (cx - 16.5f, p - 10.0f, 36.0f, 26.0f, 4.0f);

    g.setGradientFill (makeGoldGradient (cap.getX(), cap.getY(), cap.getRight(), cap.getBottom()));
    g.fillRoundedRectangle (cap, 4.0f);

    // The three rectangles are centred in the 34 by 24 cap, so a change to an offset needs twice
    // that change in the size: 3 + 28 + 3 and 9 + 16 + 9 both make 34. The two rings meet at
    // innerBevel, and the second is dimmer, which makes the steps look distinct.
    const auto outerBevel = at (3.0f, 3.0f, 28.0f, 18.0f);
    const auto innerBevel = at (6.2f, 5.6f, 21.6f, 12.8f);
    const auto table = at (9.0f, 7.8f, 16.0f, 8.4f);
    drawBevelRing (g, outerBevel, innerBevel, 1.0f, hover, gem);
    drawBevelRing (g, innerBevel, table, 0.75f, hover, gem);

    g.setGradientFill (juce::ColourGradient (gem.brighter (0.6f), table.getTopLeft(), gem.darker (1.0f),
                                             table.getBottomRight(), false));
    g.fillRect (table);
    g.setColour (juce::Colours::white.withAlpha (0.55f));
    // This bright line is centred 12 px down the cap, exactly on the thumb position, so it marks
    // the value against the scale.
    g.fillRect (at (9.0f, 11.4f, 16.0f, 1.2f));

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.6f), cap.getX() + 3.0f, cap.getY() + 3.0f,
                                             juce::Colours::white.withAlpha (0.0f), cap.getX() + 3.0f,
                                             cap.getY() + 12.0f, false));
    g.fillRect (at (5.0f, 3.5f, 24.0f, 6.56f));

    g.setColour (juce::Colour (0xff3a2608));
    g.drawRoundedRectangle (cap, 4.0f, 0.9f);
}
} // namespace

void TopazLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                         float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                         juce::Slider& slider)
{
    // The knob's radii are fractions of m, so it scales as a whole. A 100 by 120 area gives m =
    // 50, with LEDs at 45.5, K = 37.5 and L = 29.
    const auto m = static_cast<float> (juce::jmin (width, height)) / 2.0f;
    const juce::Point<float> centre (static_cast<float> (x) + static_cast<float> (width) / 2.0f,
                                     static_cast<float> (y) + static_cast<float> (height) / 2.0f);
    const auto gem = gemColourOf (slider);
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    // Includes dragging, so the highlight stays while the pointer is dragged off the slider.
    const auto hover = slider.isMouseOverOrDragging();

    drawLedRing (g, centre, m, sliderPosProportional, rotaryStartAngle, rotaryEndAngle, gem, isBipolar (slider));

    const auto K = 0.75f * m;
    const auto L = 0.58f * m;
    drawGlow (g, centre, 1.3f * K, gem, hover ? 0.6f : 0.22f);
    drawKnobBody (g, centre, K, L, true);
    drawFacetedGem (g, centre, 0.97f * L, gem, angle, hover ? 1.15f : 1.0f);

    // Drawn after the gem so the prongs overlap its edge and seem to hold it.
    drawProngs (g, centre, m, angle, L);
    drawKnobPointer (g, centre, angle, K, L);
}

void TopazLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    // Always a vertical fader; the thumb travels between top and bottom.
    const auto cx = static_cast<float> (x) + static_cast<float> (width) / 2.0f;
    // The 12 px margin is half the cap's height, so the cap stays within the area when the thumb
    // is at top or bottom.
    const auto top = static_cast<float> (y) + 12.0f;
    const auto bottom = static_cast<float> (y + height) - 12.0f;
    const auto gem = gemColourOf (slider);
    const auto hover = slider.isMouseOverOrDragging();

    drawFaderScale (g, cx, top, bottom);
    drawFaderTrack (g, cx, top, bottom);
    drawFaderLevel (g, cx, sliderPos, bottom, gem);
    drawFaderCap (g, cx, sliderPos, gem, hover);
}
