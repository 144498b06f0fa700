/*
 * Lays out and paints a centred card of fixed size over a dimmed backdrop. resized computes the
 * card and content rectangles, then calls layoutContent for the derived card; paint reuses those
 * rectangles, so they must be set first. The close button and Escape both end in close(), which
 * leaves removing the overlay to the onClose handler.
 */
#include "editor/overlays/Overlay.h"

#include "editor/look/Painters.h"
#include "editor/look/Palette.h"
#include "editor/look/TopazFonts.h"

namespace
{
    const juce::Colour dimColour { 0xa8000000 };
    const juce::Colour shadowColour { 0xb2000000 };
    const juce::Colour bodyTop { 0xff27121a };
    const juce::Colour bodyBottom { 0xff10070a };

    constexpr int cardPadding = 30;
    constexpr int titleSpace = 52;
    constexpr float titleKerning = 0.12f;
}

Overlay::Overlay (juce::String titleText, int width, int height)
    : title (std::move (titleText)), cardWidth (width), cardHeight (height)
{
    // Without this the overlay could not take keyboard focus itself, and Escape would reach
    // keyPressed only through a focused child.
    setWantsKeyboardFocus (true);

    closeButton.setButtonText ("X");
    closeButton.setTooltip ("Close");
    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);
}

void Overlay::close()
{
    if (onClose)
    {
        const auto handler = onClose;
        handler();
    }
}

bool Overlay::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    // Escape with Shift, Ctrl or Alt held is not handled; returning false lets JUCE offer the key
    // to the parent component.
    if (key.getKeyCode() == juce::KeyPress::escapeKey
        && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown())
    {
        close();
        return true;
    }

    return false;
}

void Overlay::resized()
{
    // A card of 620 by 300 in a 1000 by 700 panel starts at (190, 200).
    cardBounds = { getWidth() / 2 - cardWidth / 2, getHeight() / 2 - cardHeight / 2, cardWidth, cardHeight };
    closeButton.setBounds (cardBounds.getRight() - 50, cardBounds.getY() + 14, 34, 34);

    // Padding is taken from both ends and the title space from the top. A 620 by 300 card leaves
    // 560 by 188, starting 82 px below the card's top; a card too small for this gets an empty
    // area, not a negative one.
    const auto innerHeight = juce::jmax (0, cardHeight - 2 * cardPadding);
    contentBounds = { cardBounds.getX() + cardPadding,
                      cardBounds.getY() + cardPadding + titleSpace,
                      juce::jmax (0, cardWidth - 2 * cardPadding),
                      juce::jmax (0, innerHeight - titleSpace) };

    // Must come last, since derived cards place their children from the finished rectangles.
    layoutContent (contentBounds);
}

void Overlay::layoutContent (juce::Rectangle<int>) {}

void Overlay::paint (juce::Graphics& g)
{
    g.fillAll (dimColour);

    const auto card = cardBounds.toFloat();
    paintCard (g, card);

    const auto x = card.getX(), y = card.getY();
    // The 60 is the side padding of 30 taken twice, so the title and the rule line up with the
    // content area; these literals must follow cardPadding.
    const auto ruleWidth = juce::jmax (0.0f, card.getWidth() - 60.0f);

    drawShadowedText (g, title, { x + 30.0f, y + 14.0f, ruleWidth, 36.0f },
                      makeTitleFont (22.0f).withExtraKerningFactor (titleKerning),
                      Palette::ivory, juce::Justification::centredLeft);

    g.setGradientFill (makeGoldGradient (x + 30.0f, y + 50.0f, x + 30.0f + ruleWidth, y + 50.0f));
    g.fillRect (juce::Rectangle<float> (x + 30.0f, y + 54.0f, ruleWidth, 1.0f));
}

void Overlay::paintCard (juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();

    g.setColour (shadowColour);
    // The offset and the added size together let the shadow show 5 px to the right of the card and
    // 8 px below it.
    g.fillRoundedRectangle (x + 1.0f, y + 4.0f, juce::jmax (0.0f, w + 4.0f), juce::jmax (0.0f, h + 4.0f), 16.0f);

    g.setGradientFill (juce::ColourGradient (bodyTop, x, y, bodyBottom, x, y + h, false));
    g.fillRoundedRectangle (r, 14.0f);

    g.setGradientFill (makeGoldGradient (x, y, x + w, y + h));
    // The 3 px stroke is centred on the card's edge, so 1.5 px lie inside. The thin dark line that
    // follows is centred 2.5 px in, just clear of the gold.
    g.drawRoundedRectangle (r, 14.0f, 3.0f);

    g.setColour (shadowColour);
    g.drawRoundedRectangle (x + 2.5f, y + 2.5f, juce::jmax (0.0f, w - 5.0f), juce::jmax (0.0f, h - 5.0f), 12.0f, 1.0f);
}
