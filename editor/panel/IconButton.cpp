/*
 * Draws a gold-rimmed button that shows either a floppy disk or a die, and rolls the die on
 * request. startAnimation sets a frame count and starts the timer; each tick picks a face,
 * advances the wobble phase and repaints, and the dice painter reads both when paintButton calls
 * it. The mouse overrides keep right-button gestures away from juce::Button by sharing one flag
 * between press, drag and release.
 */
#include "editor/panel/IconButton.h"

#include "editor/look/Painters.h"
#include "editor/look/Palette.h"
#include "editor/look/TopazLookAndFeel.h"

#include <cmath>
#include <vector>

namespace
{
    // Nine ticks of 33 ms make a roll of about 0.3 seconds.
    constexpr int animationFrames = 9;
    constexpr int animationIntervalMs = 33;
    // Radians added to the phase per tick. The tilt is wobbleAngle * sin (phase), so the third
    // tick, at 1.65, comes close to the full 0.45 radians, about 26 degrees.
    constexpr float spinStep = 0.55f;
    constexpr float wobbleAngle = 0.45f;

    // Each thread seeds its own source randomly on first use (JUCE's default constructor).
    juce::Random& diceRandom()
    {
        thread_local juce::Random random;
        return random;
    }

    // Builds the face from symmetric groups: odd faces get the centre pip, faces above 1 one
    // diagonal pair, faces above 3 the other pair, and 6 also the two at the sides. Face 5 thus
    // gets 1 + 2 + 2 pips.
    void drawPips (juce::Graphics& g, juce::Point<float> centre, float size, int face)
    {
        const auto o = 0.27f * size;
        const auto radius = 0.085f * size;
        std::vector<juce::Point<float>> offsets;

        if (face % 2 == 1)
            offsets.push_back ({ 0.0f, 0.0f });

        if (face > 1)
            offsets.insert (offsets.end(), { { -o, -o }, { o, o } });

        if (face > 3)
            offsets.insert (offsets.end(), { { o, -o }, { -o, o } });

        if (face == 6)
            offsets.insert (offsets.end(), { { -o, 0.0f }, { o, 0.0f } });

        g.setColour (juce::Colours::white);

        for (auto offset : offsets)
        {
            const auto pip = centre + offset;
            g.fillEllipse (pip.x - radius, pip.y - radius, 2.0f * radius, 2.0f * radius);
        }
    }
}

IconButton::IconButton (int iconToShow, const juce::String& tooltip)
    : juce::Button (tooltip), icon (iconToShow)
{
    setTooltip (tooltip);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

IconButton::~IconButton() = default;

void IconButton::startAnimation()
{
    // The phase is left alone, so a roll restarted halfway goes on from its current tilt without a
    // jump.
    animationFramesLeft = animationFrames;
    startTimer (animationIntervalMs);
}

void IconButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // Remembered because the base class never hears of this press, so its drag and release
        // must be withheld too.
        rightClickPressed = true;

        if (onRightClick)
            onRightClick();

        return;
    }

    // Clears a flag left by a right press whose release never arrived; it would swallow this
    // press's drag and release.
    rightClickPressed = false;
    juce::Button::mouseDown (e);
}

void IconButton::mouseDrag (const juce::MouseEvent& e)
{
    // A right press dragged back over the button must not show it pressed.
    if (! rightClickPressed)
        juce::Button::mouseDrag (e);
}

void IconButton::mouseUp (const juce::MouseEvent& e)
{
    if (rightClickPressed)
    {
        rightClickPressed = false;
        return;
    }

    juce::Button::mouseUp (e);
}

void IconButton::timerCallback()
{
    diceFace = diceRandom().nextInt (6) + 1;
    animationFramesLeft -= 1;
    spinPhase += spinStep;

    // The ninth tick ends the roll: phase 0 sets the die upright, and the face rolled last stays
    // on show.
    if (animationFramesLeft <= 0)
    {
        stopTimer();
        spinPhase = 0.0f;
    }

    repaint();
}

void IconButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto innerWidth = width - 2.0f;
    const auto innerHeight = height - 2.0f;

    g.setGradientFill (makeGoldGradient (1.0f, 1.0f - innerHeight, innerWidth + 1.0f, 2.0f * innerHeight + 1.0f));
    g.fillRoundedRectangle (1.0f, 1.0f, innerWidth, innerHeight, 6.0f);

    // Inset by 3.5 against the rim's 1, which leaves a gold border 2.5 units wide.
    const juce::Rectangle<float> face { 3.5f, 3.5f, width - 7.0f, height - 7.0f };
    // Pressed wins over hover, since the pointer is normally over a button that is being pressed.
    const auto top = isButtonDown ? Palette::maroon
                                  : (isMouseOver ? TopazLookAndFeel::hoverFaceTop : TopazLookAndFeel::idleFaceTop);
    const auto bottom = isButtonDown ? Palette::red : TopazLookAndFeel::faceBottom;
    g.setGradientFill (juce::ColourGradient (top, 0.0f, face.getY(), bottom, 0.0f, face.getBottom(), false));
    g.fillRoundedRectangle (face, 4.5f);

    const auto iconColour = isMouseOver ? juce::Colours::white : juce::Colour (0xffd6e4ff);

    if (icon == dice)
        paintDiceIcon (g, face.getCentre(), face.getHeight(), iconColour, isMouseOver);
    else
        paintSaveIcon (g, face.getCentre(), face.getHeight(), iconColour, isMouseOver);
}

void IconButton::paintSaveIcon (juce::Graphics& g, juce::Point<float> centre, float faceHeight, juce::Colour colour,
                                bool isMouseOver) const
{
    const auto s = 0.56f * faceHeight;
    const auto x0 = centre.x - s / 2.0f;
    const auto y0 = centre.y - s / 2.0f;

    if (isMouseOver)
        drawGlow (g, centre, s, Palette::coral, 0.5f);

    juce::Path disk;
    disk.startNewSubPath (x0, y0);
    disk.lineTo (x0 + 0.78f * s, y0);
    disk.lineTo (x0 + s, y0 + 0.22f * s);
    disk.lineTo (x0 + s, y0 + s);
    disk.lineTo (x0, y0 + s);
    disk.closeSubPath();

    g.setColour (colour);
    g.strokePath (disk, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved));
    g.fillRect (x0 + 0.22f * s, y0 + 1.5f, 0.46f * s, 0.26f * s);
    g.drawRect (juce::Rectangle<float> (x0 + 0.18f * s, y0 + 0.52f * s, 0.64f * s, 0.36f * s), 1.3f);
}

void IconButton::paintDiceIcon (juce::Graphics& g, juce::Point<float> centre, float faceHeight, juce::Colour colour,
                                bool isMouseOver) const
{
    // The body's diagonal is 0.62 * 1.414 = 0.88 of the face height, so no tilt pushes it past the
    // face's top or bottom. The saved state drops the rotation again on return.
    const auto d = 0.62f * faceHeight;
    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::rotation (wobbleAngle * std::sin (spinPhase), centre.x, centre.y));

    const juce::Rectangle<float> body { centre.x - d / 2.0f, centre.y - d / 2.0f, d, d };

    if (isMouseOver)
        drawGlow (g, centre, d, Palette::coral, 0.6f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffff6a86), body.getX(), body.getY(),
                                             Palette::maroon, body.getRight(), body.getBottom(), false));
    g.fillRoundedRectangle (body, 0.22f * d);

    g.setColour (colour.withAlpha ((juce::uint8) 0xd9));
    g.drawRoundedRectangle (body, 0.22f * d, 1.2f);

    drawPips (g, centre, d, diceFace);
}
