/*
 * Paints a pill-shaped switch of two segments with hint lines below it, and reports each mouse
 * release through onClick. A click does not flip the switch by itself: computerKeysOn and hintText
 * are plain fields that painting reads, so whoever changes them must also call repaint. The frame
 * is painted before the segments because the lit segment lies on the frame's dark well.
 */
#include "editor/panel/KeyModeSwitch.h"

#include "editor/look/Painters.h"
#include "editor/look/Palette.h"
#include "editor/look/TopazFonts.h"

namespace
{
    constexpr float stripHeight = 34.0f;
}

KeyModeSwitch::~KeyModeSwitch() = default;

// Hover is not stored; paintSegments asks isMouseOver, so entering and leaving need only a
// repaint.
void KeyModeSwitch::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void KeyModeSwitch::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void KeyModeSwitch::mouseUp (const juce::MouseEvent&)
{
    // Any button, wherever it is released.
    if (onClick)
        onClick();
}

void KeyModeSwitch::paint (juce::Graphics& g)
{
    const auto frameWidth = (float) getWidth() - 2.0f;
    const auto frameHeight = stripHeight - 2.0f;
    // MIDI takes 40% of the well, which is the frame less 3 units on each side. At a component
    // width of 308 the frame is 306 wide and the well runs from 4 to 304, so the split falls at
    // 300 * 0.4 + 4 = 124.
    const auto split = (frameWidth - 6.0f) * 0.4f + 4.0f;

    paintFrame (g, frameWidth, frameHeight);
    paintSegments (g, frameWidth, frameHeight, split);
    paintHint (g);
}

void KeyModeSwitch::paintFrame (juce::Graphics& g, float frameWidth, float frameHeight)
{
    // The shadow sits 3 units lower than the frame and ends at y 36, two below the strip; the gap
    // above the hint leaves room for it.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    g.fillRoundedRectangle (1.0f, 4.0f, frameWidth, frameHeight, 17.0f);

    g.setGradientFill (makeGoldGradient (1.0f, 1.0f - frameHeight, frameWidth + 1.0f, 2.0f * frameHeight + 1.0f));
    g.fillRoundedRectangle (1.0f, 1.0f, frameWidth, frameHeight, 17.0f);

    g.setColour (juce::Colour (0xff070304));
    g.fillRoundedRectangle (4.0f, 4.0f, frameWidth - 6.0f, frameHeight - 6.0f, 14.0f);
}

void KeyModeSwitch::paintSegments (juce::Graphics& g, float frameWidth, float frameHeight, float split)
{
    const auto wellHeight = frameHeight - 6.0f;
    const auto midiSegment = juce::Rectangle<float> (4.0f, 4.0f, split - 4.0f, wellHeight);
    const auto keysSegment = juce::Rectangle<float> (split, 4.0f, frameWidth - 2.0f - split, wellHeight);
    const auto lit = computerKeysOn ? keysSegment : midiSegment;

    juce::ColourGradient litFill (juce::Colour (0xffff4a6e), 0.0f, lit.getY(), Palette::maroon, 0.0f, lit.getBottom(), false);
    litFill.addColour (0.5, Palette::red);
    g.setGradientFill (litFill);
    g.fillRoundedRectangle (lit.reduced (2.0f), 12.0f);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x59));
    g.fillRoundedRectangle (lit.getX() + 6.0f, lit.getY() + 3.0f, lit.getWidth() - 12.0f, lit.getHeight() * 0.38f, 8.0f);

    if (wellHeight > 8.0f)
    {
        g.setColour (Palette::gold.withAlpha ((juce::uint8) 0x80));
        g.drawVerticalLine ((int) split, 8.0f, wellHeight);
    }

    const auto ledY = wellHeight / 2.0f + 4.0f;
    drawLed (g, { 20.0f, ledY }, 4.6f, Palette::coral, ! computerKeysOn);
    drawLed (g, { split + 16.0f, ledY }, 4.6f, Palette::coral, computerKeysOn);

    // Hover brightens only the unlit label, the one a click would be aimed at; the lit one stays
    // white.
    const auto idle = isMouseOver() ? Palette::cream : Palette::paleGold;
    const auto font = makeDisplayFont (13.5f);
    drawShadowedText (g, "MIDI", { 28.0f, 4.0f, split - 28.0f, wellHeight }, font,
                      computerKeysOn ? idle : juce::Colours::white, juce::Justification::centred);
    drawShadowedText (g, "COMPUTER KEYS", { split + 24.0f, 4.0f, frameWidth - 26.0f - split, wellHeight }, font,
                      computerKeysOn ? juce::Colours::white : idle, juce::Justification::centred);
}

void KeyModeSwitch::paintHint (juce::Graphics& g)
{
    const auto lines = juce::StringArray::fromLines (hintText);
    // Rows start at 40 and are cut to the height that is left. In a component 70 high the first
    // row takes 17, the second 13, and a third finds nothing left and ends the loop. At a height
    // of 40 or less no hint is drawn.
    auto top = juce::jmin ((float) getHeight(), stripHeight) + 6.0f;

    for (int i = 0; i < lines.size(); ++i)
    {
        const auto rowHeight = juce::jmin (17.0f, (float) getHeight() - top);

        if (rowHeight <= 0.0f)
            return;

        const auto first = i == 0;
        const auto font = first ? makeDisplayFont (13.0f) : makeLabelFont (12.0f);
        const auto colour = first ? (computerKeysOn ? lightGold : Palette::cream) : Palette::paleGold;
        drawShadowedText (g, lines[i], { 0.0f, top, (float) getWidth(), rowHeight }, font, colour,
                          juce::Justification::centred);
        top += rowHeight;
    }
}
