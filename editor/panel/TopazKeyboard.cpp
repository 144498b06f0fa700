/*
 * Draws the piano keys in place of JUCE's own look, while the base class goes on handling the
 * mouse, the notes and the key layout. JUCE calls the two draw methods with a key's area and
 * state; both build the key from overlapping fills and end in the shared label routine. That
 * routine asks the keyLabel callback for its text on each paint, so a change in what the callback
 * returns shows only after a repaint. The destructor lets go of held notes through the
 * MidiKeyboardState given to the constructor, which must therefore outlive the component.
 */
#include "editor/panel/TopazKeyboard.h"

#include "editor/look/Painters.h"
#include "editor/look/Palette.h"
#include "editor/look/TopazFonts.h"

namespace
{
    // Hovering changes only the bottom gradient stop. The fixed stop at 0.85 keeps the upper part
    // the same cream either way, so the pink tint stays within the last 15 percent of the key.
    void paintWhiteKeyUp (juce::Graphics& g, juce::Rectangle<float> area, juce::Rectangle<float> body, bool isOver)
    {
        const auto bottom = area.getBottom();
        auto fill = makeVerticalGradient (juce::Colour (0xfffffaf0), body.getY(),
                                          juce::Colour (isOver ? 0xfff4dcdf : 0xffe3d8c6), bottom, area.getX());
        fill.addColour (0.85, juce::Colour (0xfff2e9da));
        g.setGradientFill (fill);
        g.fillRoundedRectangle (body, 4.0f);

        g.setColour (juce::Colour (0xffc9bba4));
        g.fillRoundedRectangle (area.getX() + 0.7f, bottom - 7.0f, area.getWidth() - 1.4f, 7.0f, 4.0f);

        // The cast picks the 0 to 255 overload of withAlpha; a plain int would be ambiguous
        // between that and the 0 to 1 float overload. 0xe6 is 230, about 90 percent.
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xe6));
        g.drawLine (area.getX() + 2.7f, bottom - 7.0f, area.getRight() - 2.7f, bottom - 7.0f, 1.0f);

        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xb2));
        g.fillRect (area.getX() + 2.2f, area.getY() + 2.0f, 1.5f, area.getHeight() - 14.0f);
    }

    void paintWhiteKeyDown (juce::Graphics& g, juce::Rectangle<float> area, juce::Rectangle<float> body)
    {
        // The body starts 6 above the area, so adding 4 makes a pressed key end 2 short of the
        // area's bottom: at a height of 142 it runs from -6 to 140, and the black fill beneath
        // shows as a gap.
        const auto pressed = body.withHeight (area.getHeight() + 4.0f);

        g.setGradientFill (makeVerticalGradient (juce::Colour (0xffffa0b2), body.getY(),
                                                 juce::Colour (0xffb0002a), area.getBottom(), area.getX()));
        g.fillRoundedRectangle (pressed, 4.0f);

        g.setGradientFill (makeVerticalGradient (Palette::coral.withAlpha (0.0f), body.getY(),
                                                 Palette::coral.withAlpha ((juce::uint8) 0x73), area.getBottom(),
                                                 area.getX()));
        g.fillRoundedRectangle (pressed, 4.0f);
    }
}

TopazKeyboard::TopazKeyboard (juce::MidiKeyboardState& stateToPlay)
    : juce::MidiKeyboardComponent (stateToPlay, juce::KeyboardComponentBase::horizontalKeyboard)
{
    // The base class still paints the shadow and any scroll buttons, and looks their colours up
    // here.
    setColour (shadowColourId, juce::Colours::black.withAlpha (0.5f));
    setColour (upDownButtonBackgroundColourId, juce::Colour (0xff1a0d10));
    setColour (upDownButtonArrowColourId, Palette::gold);
    setOctaveForMiddleC (4);

    // The computer keys belong to the panel, so a click on a key must leave it the focus.
    setWantsKeyboardFocus (false);
}

TopazKeyboard::~TopazKeyboard()
{
    // JUCE's own destructor would leave a key held by the mouse sounding.
    juce::MidiKeyboardComponent::focusLost (juce::Component::focusChangedDirectly);
}

void TopazKeyboard::drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area,
                                   bool isDown, bool isOver, juce::Colour, juce::Colour)
{
    // Black goes down first because the body is inset by 0.7 on each side: what stays uncovered is
    // a seam 1.4 wide between neighbouring keys.
    g.setColour (juce::Colours::black);
    g.fillRect (area);

    // The body starts above the area, so only its bottom corners show rounded.
    const auto body = juce::Rectangle<float> (area.getX() + 0.7f, area.getY() - 6.0f,
                                              area.getWidth() - 1.4f, area.getHeight() + 6.0f);

    if (isDown)
        paintWhiteKeyDown (g, area, body);
    else
        paintWhiteKeyUp (g, area, body, isOver);

    // Shades the top 16 units after the body is filled, so raised and pressed keys are darkened
    // alike.
    g.setGradientFill (makeVerticalGradient (juce::Colours::black.withAlpha ((juce::uint8) 0x8c), area.getY(),
                                             juce::Colours::transparentBlack, area.getY() + 16.0f, area.getX()));
    g.fillRect (area.withHeight (16.0f));

    drawKeyLabel (midiNoteNumber, g, area, false);
}

void TopazKeyboard::drawBlackNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area,
                                   bool isDown, bool isOver, juce::Colour)
{
    const auto key = area.withHeight (area.getHeight() - 1.0f);
    const auto x = key.getX(), y = key.getY(), w = key.getWidth(), h = key.getHeight();

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x8c));
    g.fillRoundedRectangle (key.translated (2.0f, 3.0f), 3.0f);

    juce::ColourGradient bodyFill (juce::Colour (isDown ? 0xff8a0020 : 0xff0a0607), x, y,
                                   juce::Colour (isDown ? 0xff400010 : 0xff000000), x + w, y, false);
    bodyFill.addColour (0.5, isDown ? Palette::red : juce::Colour (isOver ? 0xff3a2025 : 0xff221a1c));
    g.setGradientFill (bodyFill);
    g.fillRoundedRectangle (key, 3.0f);

    // The cap is centred, with 0.14 of the width left on both sides, and stops at 0.88 of the
    // height so that the body shows below it as the key's front.
    g.setGradientFill (makeVerticalGradient (juce::Colour (isDown ? 0xffff4d70 : 0xff3c3234), y,
                                             juce::Colour (isDown ? 0xff900022 : 0xff0d0909), y + 0.88f * h, x));
    g.fillRoundedRectangle (x + 0.14f * w, y, 0.72f * w, 0.88f * h, 2.5f);

    g.setColour (juce::Colours::white.withAlpha (isDown ? 0.5f : 0.32f));
    g.fillRoundedRectangle (x + 0.32f * w, y + 4.0f, 0.36f * w, 0.44f * h, 2.0f);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x1f));
    g.drawRoundedRectangle (key, 3.0f, 0.8f);

    drawKeyLabel (midiNoteNumber, g, key, true);
}

void TopazKeyboard::drawKeyLabel (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isBlack)
{
    // Calling an empty std::function throws, so a keyboard without a callback must leave here.
    if (! keyLabel)
        return;

    const auto text = keyLabel (midiNoteNumber);

    if (text.isEmpty())
        return;

    g.setFont (makeDisplayFont (isBlack ? 11.0f : 13.0f));
    g.setColour (isBlack ? lightGold : juce::Colour (0xff7a1028));
    g.drawText (text, juce::Rectangle<float> (area.getX(), area.getBottom() - (isBlack ? 26.0f : 30.0f), area.getWidth(), 18.0f),
                juce::Justification::centred, false);
}
