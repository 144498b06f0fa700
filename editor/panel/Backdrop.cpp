/*
 * Paints the panel's fixed background from back to front, so each later part covers what it
 * overlaps: ground, frame, cards, title block, caption. Its only inputs are the component's size,
 * the cards and titleArea, which must be set before painting. The random texture comes from
 * generators seeded anew in each paint, so a repaint at the same layout gives the same picture.
 * Clipped fills sit in their own scopes, and the rims are stroked after the clip is lifted.
 */
#include "editor/panel/Backdrop.h"

#include "editor/look/Painters.h"
#include "editor/look/Palette.h"
#include "editor/look/TopazFonts.h"
#include "product/ProductIdentity.h"

#include <cmath>

namespace
{
    // Changing a seed, or the number or order of the draws made from it, changes the whole pattern
    // that follows.
    constexpr int grainSeed = 7;
    constexpr int grainLines = 420;
    constexpr int shardSeed = 745045;
    constexpr int shardCount = 170;
    constexpr float cardCorner = 12.0f;
    constexpr float titleCorner = 14.0f;
    constexpr float plateFontHeight = 15.5f;

    const auto white = juce::Colours::white;
    const auto black = juce::Colours::black;

    juce::Path roundedRectangle (juce::Rectangle<float> area, float corner)
    {
        juce::Path path;
        path.addRoundedRectangle (area, corner);
        return path;
    }

    // Maps u from 0 to 1 onto two ramps that meet in red at 0.6. A u of 0.3 is halfway from maroon
    // to red, and 0.85 is halfway from red to pink; pink is never reached in full, as u = 1 would
    // give 0.8.
    juce::Colour shardColour (float u)
    {
        if (u < 0.6f)
            return Palette::maroon.interpolatedWith (Palette::red, u / 0.6f);

        return Palette::red.interpolatedWith (juce::Colour (0xffff7d9a), 2.0f * (u - 0.6f));
    }

    // One polygon of the title block's jewelled ground; the draws are taken in a fixed order.
    void paintShard (juce::Graphics& g, juce::Random& random, juce::Rectangle<float> area)
    {
        // The first draw places the shard vertically and the second horizontally. The centre lies
        // within the area but the corners may not, so the caller's clip trims them.
        const auto u1 = random.nextFloat();
        const auto u2 = random.nextFloat();
        const auto cx = area.getX() + area.getWidth() * u2;
        const auto cy = area.getY() + area.getHeight() * u1;
        const auto size = 6.0f + 18.0f * random.nextFloat();
        // Gives 3, 4 or 5 corners. A triangle uses 12 draws in all and a five-cornered shard 16,
        // so one shard's shape shifts the draws of those after it.
        const auto corners = 3 + random.nextInt (3);
        const auto turn = 6.28f * random.nextFloat();

        juce::Path shard;

        for (int k = 0; k < corners; ++k)
        {
            const auto angle = (float) k * juce::MathConstants<float>::twoPi / (float) corners + turn;
            // Drawn in separate statements because C++ does not fix the order in which call
            // arguments are evaluated. Each corner lies at 0.6 to 1 of size on each axis, which
            // makes the outline irregular.
            const auto fy = 0.6f + 0.4f * random.nextFloat();
            const auto fx = 0.6f + 0.4f * random.nextFloat();
            const juce::Point<float> corner (cx + std::cos (angle) * size * fx, cy + std::sin (angle) * size * fy);

            if (k == 0)
                shard.startNewSubPath (corner);
            else
                shard.lineTo (corner);
        }

        shard.closeSubPath();

        const auto colour = shardColour (random.nextFloat());
        const auto box = shard.getBounds();
        g.setGradientFill (juce::ColourGradient (colour.brighter (0.4f).withAlpha (0.6f), box.getTopLeft(),
                                                 colour.darker (0.5f).withAlpha (0.6f), box.getBottomRight(), false));
        g.fillPath (shard);
    }

    void paintFlankGem (juce::Graphics& g, juce::Point<float> centre, float rotation)
    {
        drawGlow (g, centre, 36.0f, Palette::coral, 0.55f);
        drawKnobBody (g, centre, 23.0f, 17.0f, true);
        drawFacetedGem (g, centre, 16.8f, Palette::red, rotation, 1.1f);
    }
}

Backdrop::~Backdrop() = default;

void Backdrop::paint (juce::Graphics& g)
{
    paintGround (g);
    paintFrame (g);

    for (const auto& card : cards)
        paintCard (g, card);

    paintTitleBlock (g);
    paintPresetCaption (g);
}

void Backdrop::paintGround (juce::Graphics& g) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // A radial gradient whose second point sets the radius. At 1000 by 600 the centre is (500,
    // 180) and the radius about 653, so the two bottom corners are the darkest.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff22090f), 0.5f * w, 0.3f * h,
                                             juce::Colour (0xff040203), w, h, true));
    g.fillAll();

    juce::Random random (grainSeed);

    for (int i = 0; i < grainLines; ++i)
    {
        const auto a = random.nextFloat();
        const auto r = random.nextFloat();

        if (getWidth() <= 0)
            continue;

        g.setColour (white.withAlpha (0.008f + 0.012f * a));
        // The row is cut to a whole number so that the faint line fills one row instead of
        // blurring over two.
        g.fillRect (0.0f, (float) (int) (h * r), w, 1.0f);
    }
}

void Backdrop::paintFrame (juce::Graphics& g) const
{
    // The 5 thick stroke is centred 5 inside the edge and so covers 2.5 to 7.5. The light line at
    // 3 lies on its outer part, and the dark line at 8.5 just inside it.
    const auto w1 = (float) juce::jmax (getWidth() - 10, 0);
    const auto h1 = (float) juce::jmax (getHeight() - 10, 0);

    g.setGradientFill (makeGoldGradient (5.0f, 5.0f, w1 + 5.0f, h1 + 5.0f));
    g.drawRoundedRectangle (5.0f, 5.0f, w1, h1, 14.0f, 5.0f);

    g.setColour (white.withAlpha (0.35f));
    g.drawRoundedRectangle (3.0f, 3.0f, juce::jmax (w1 + 4.0f, 0.0f), juce::jmax (h1 + 4.0f, 0.0f), 16.0f, 0.8f);

    g.setColour (black.withAlpha (0.8f));
    g.drawRoundedRectangle (8.5f, 8.5f, juce::jmax (w1 - 7.0f, 0.0f), juce::jmax (h1 - 7.0f, 0.0f), 11.0f, 1.2f);
}

void Backdrop::paintCard (juce::Graphics& g, const Card& card) const
{
    const auto area = card.area;
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    g.setColour (black.withAlpha (0.65f));
    // The shadow is offset and larger, so it shows 3 to the right and 5 below once the card covers
    // the rest.
    g.fillRoundedRectangle (x + 1.0f, y + 3.0f, juce::jmax (w + 2.0f, 0.0f), juce::jmax (h + 2.0f, 0.0f), 13.0f);

    g.setGradientFill (juce::ColourGradient (Palette::plum, x, y, Palette::ink, x, y + h, false));
    g.fillRoundedRectangle (area, cardCorner);

    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (roundedRectangle (area, cardCorner));

        // Seeded from the position, so cards at different places usually get different grain and a
        // moved card changes its own. A card at (34, 100) uses 31 * 34 + 100 = 1154.
        juce::Random random ((juce::int64) (int) (31.0f * x + y));

        // Every second row gets a line: a height of 5 gives rows 0, 2 and 4.
        for (int i = 0; i < (int) h; i += 2)
        {
            const auto a = random.nextFloat();

            if (w <= 0.0f)
                continue;

            g.setColour (white.withAlpha (0.006f + 0.018f * a));
            g.fillRect (x, (float) ((int) y + i), w, 1.0f);
        }

        // The sheen fades to nothing at the card's centre and stays clear beyond it, since a JUCE
        // gradient holds its end colour.
        g.setGradientFill (juce::ColourGradient (white.withAlpha (0.06f), x, y,
                                                 white.withAlpha (0.0f), x + w / 2.0f, y + h / 2.0f, false));
        g.fillRect (area);
    }

    // Stroked outside the clipped scope, because half of the 2.6 width lies beyond the card's edge
    // and would be cut off.
    g.setGradientFill (makeGoldGradient (x, y, x + w, y + h));
    g.drawRoundedRectangle (area, cardCorner, 2.6f);

    g.setColour (black.withAlpha (0.7f));
    g.drawRoundedRectangle (x + 2.2f, y + 2.2f, juce::jmax (w - 4.4f, 0.0f), juce::jmax (h - 4.4f, 0.0f), 10.0f, 1.0f);

    if (card.title.isNotEmpty())
    {
        // Measured at the height that is also passed to the plate, with 18 spare on each side: a
        // title 100 wide gets a plate of 136. The plate reaches 11 above the card, so the layout
        // needs room there.
        const auto plateWidth = makeTitleFont (plateFontHeight).getStringWidthFloat (card.title) + 36.0f;
        drawLabelPlate (g, { x + w / 2.0f - plateWidth / 2.0f, y - 11.0f, plateWidth, 23.0f }, card.title, plateFontHeight);
    }
}

void Backdrop::paintTitleBlock (juce::Graphics& g) const
{
    const auto tx = titleArea.getX(), ty = titleArea.getY(), tw = titleArea.getWidth(), th = titleArea.getHeight();
    const auto block = roundedRectangle (titleArea, titleCorner);

    g.setColour (black.withAlpha (0.7f));
    g.fillRoundedRectangle (tx, ty + 2.0f, juce::jmax (tw + 4.0f, 0.0f), juce::jmax (th + 4.0f, 0.0f), 15.0f);

    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (block);

        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5a0618), tx, ty,
                                                 juce::Colour (0xff1a0208), tx + tw, ty + th, false));
        g.fillRect (titleArea);

        juce::Random random (shardSeed);

        // One generator serves all shards, so they differ from each other yet repeat on every
        // paint.
        for (int i = 0; i < shardCount; ++i)
            paintShard (g, random, titleArea);

        // Darkens the shards so that the name and maker line stand out against them.
        g.setColour (black.withAlpha (0.66f));
        g.fillRect (titleArea);

        g.setGradientFill (juce::ColourGradient (white.withAlpha (0.18f), tx, ty,
                                                 white.withAlpha (0.0f), tx, ty + th / 2.0f, false));
        // Stops just before the gradient ends. With th = 100 the fade ends at 50 and the fill at
        // 48, where the white is down to about 0.007.
        g.fillRect (tx, ty, tw, juce::jmax (0.48f * th, 0.0f));
    }

    g.setGradientFill (makeGoldGradient (tx, ty - 20.0f, tx + tw, ty + th + 20.0f));
    g.strokePath (block, juce::PathStrokeType (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (black.withAlpha (0.7f));
    g.drawRoundedRectangle (tx + 2.5f, ty + 2.5f, juce::jmax (tw - 5.0f, 0.0f), juce::jmax (th - 5.0f, 0.0f), 12.0f, 1.0f);

    auto nameFont = makeTitleFont (46.0f);
    nameFont.setExtraKerningFactor (0.06f);

    juce::GlyphArrangement glyphs;
    // The margins of 70 keep the name clear of the flank gems, which are centred 36 from each end.
    glyphs.addFittedText (nameFont, "TOPAZ WREN", tx + 70.0f, ty + 4.0f, tw - 140.0f, 0.64f * th,
                          juce::Justification::centred, 1);

    // The name is turned into a path so that the red to white gradient can span the letters' real
    // bounds, not the wider box they are fitted in.
    juce::Path name;
    glyphs.createPath (name);
    const auto nameBounds = name.getBounds();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe8173f), nameBounds.getX(), nameBounds.getCentreY(),
                                             white, nameBounds.getRight(), nameBounds.getCentreY(), false));
    g.fillPath (name);

    auto makerFont = makeTitleFont (14.0f);
    makerFont.setExtraKerningFactor (0.3f);
    // With th = 100 the maker line's box runs from 66 to 95 below the block's top; in a very low
    // block its height is held at 0.
    const auto makerTop = ty + 0.66f * th;
    // Wide-set caps: "BY" and the company, each space doubled.
    const auto makerLine = ("BY " + juce::String (ProductIdentity::company).toUpperCase()).replace (" ", "  ");
    drawShadowedText (g, makerLine,
                      { tx, makerTop, tw, juce::jmax (juce::jmax (ty + th - makerTop, 0.0f) - 5.0f, 0.0f) },
                      makerFont, juce::Colour (0xffffe7b0), juce::Justification::centred);

    // The opposite rotations turn the two gems in mirrored directions.
    paintFlankGem (g, { tx + 36.0f, ty + th / 2.0f }, 0.2f);
    paintFlankGem (g, { tx + tw - 36.0f, ty + th / 2.0f }, -0.2f);
}

void Backdrop::paintPresetCaption (juce::Graphics& g) const
{
    // The x position is fixed in panel coordinates; only the height follows the title block.
    drawShadowedText (g, "PRESET", { 34.0f, titleArea.getY() + 6.0f, 200.0f, 16.0f }, makeDisplayFont (12.0f),
                      Palette::paleGold, juce::Justification::centredLeft);
}
