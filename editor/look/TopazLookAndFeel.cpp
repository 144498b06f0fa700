/*
 * Paints stock JUCE buttons, toggles and combo boxes with gold frames, dark faces and gems, and
 * picks their fonts. Buttons and combo boxes share two steps that must run in order: fillGoldFrame
 * paints the gold and returns its size, then fillFace uses that size to lay the face inside it.
 * The constructor sets the colours that JUCE's own drawing looks up by id. The drawing methods
 * keep no state and read the widget afresh on each call.
 */
#include "editor/look/TopazLookAndFeel.h"

#include "editor/look/Painters.h"
#include "editor/look/Palette.h"
#include "editor/look/TopazFonts.h"

namespace
{
// The gold frame shared by buttons and combo boxes; returns the frame's inner size.
juce::Point<float> fillGoldFrame (juce::Graphics& g, int width, int height)
{
    // The frame is inset by 1 on each side; a widget smaller than 2 gets an empty frame instead of
    // a negative size.
    const auto w1 = juce::jmax (static_cast<float> (width) - 2.0f, 0.0f);
    const auto h1 = juce::jmax (static_cast<float> (height) - 2.0f, 0.0f);
    // The gradient reaches one frame height beyond the frame above and below, so only its middle
    // part shows. At height 44, h1 is 42 and the gradient runs from y = -41 to 85 while the frame
    // covers 1 to 43.
    g.setGradientFill (makeGoldGradient (1.0f, 1.0f - h1, w1 + 1.0f, 2.0f * h1 + 1.0f));
    g.fillRoundedRectangle (1.0f, 1.0f, w1, h1, 6.0f);
    return { w1, h1 };
}

// Leaves 2.5 of gold showing all round: a 100 by 44 widget has a 98 by 42 frame at 1 and a 93 by
// 37 face at 3.5. frameSize must be the value fillGoldFrame returned, not the widget's own size.
void fillFace (juce::Graphics& g, juce::Point<float> frameSize, juce::Colour top, juce::Colour bottom)
{
    const auto w2 = juce::jmax (frameSize.x - 5.0f, 0.0f);
    const auto h2 = juce::jmax (frameSize.y - 5.0f, 0.0f);
    g.setGradientFill (juce::ColourGradient (top, 3.5f, 3.5f, bottom, 3.5f, 3.5f + h2, false));
    g.fillRoundedRectangle (3.5f, 3.5f, w2, h2, 4.5f);
}
} // namespace

TopazLookAndFeel::TopazLookAndFeel()
{
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff130b0d));
    setColour (juce::ComboBox::textColourId, Palette::cream);
    setColour (juce::ComboBox::outlineColourId, Palette::gold);
    setColour (juce::ComboBox::arrowColourId, Palette::gold);
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff160c0f));
    setColour (juce::PopupMenu::textColourId, Palette::cream);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::maroon);
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    setColour (juce::TextButton::buttonColourId, juce::Colour (0xff1a0f12));
    setColour (juce::TextButton::textColourOffId, Palette::cream);
    setColour (juce::TextButton::textColourOnId, Palette::cream);
    setColour (juce::ResizableWindow::backgroundColourId, Palette::night);
    setColour (juce::DocumentWindow::textColourId, Palette::cream);
    setColour (juce::Label::textColourId, Palette::cream);

    setDefaultSansSerifTypeface (getEmbeddedTypeface (2));
}

void TopazLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // A toggled-on button looks like a pressed one, and this state wins over the hover face.
    const auto active = shouldDrawButtonAsDown || button.getToggleState();
    const auto enabled = button.isEnabled();
    const auto highlighted = shouldDrawButtonAsHighlighted && enabled;

    // A layer, because an opacity set on the context would last only until the next fill.
    // The text is dimmed by JUCE's own text painting.
    if (! enabled)
        g.beginTransparencyLayer (0.45f);

    const auto frame = fillGoldFrame (g, button.getWidth(), button.getHeight());

    if (active)
        fillFace (g, frame, Palette::maroon, Palette::red);
    else
        fillFace (g, frame, highlighted ? hoverFaceTop : idleFaceTop, faceBottom);

    // Both tests use the stored enabled value, so each layer begun is also ended.
    if (! enabled)
        g.endTransparencyLayer();
}

juce::Font TopazLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return makeDisplayFont (16.0f);
}

void TopazLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                         bool shouldDrawButtonAsHighlighted, bool)
{
    const auto width = static_cast<float> (button.getWidth());
    const auto height = static_cast<float> (button.getHeight());
    // The gem grows with the height up to 24. A height of 20 gives d = 8, a centre at x = 12 and a
    // caption starting at 28; from height 28 upwards the caption starts at 36.
    const auto c = juce::jmin (24.0f, height - 4.0f);
    const auto d = c / 2.0f;
    const juce::Point<float> centre (d + 4.0f, height / 2.0f);
    const auto on = button.getToggleState();

    // Painted back to front: a glow drawn after the body and gem would wash over them.
    if (on)
        drawGlow (g, centre, 1.4f * c, Palette::coral, 1.0f);

    drawKnobBody (g, centre, d + 3.0f, d - 0.5f, false);

    if (on)
        drawFacetedGem (g, centre, d - 1.0f, Palette::scarlet, 0.0f, 1.25f);
    else
        drawFacetedGem (g, centre, d - 1.0f, Palette::maroon.darker (0.4f), 0.0f,
                        shouldDrawButtonAsHighlighted ? 0.8f : 0.6f);

    const auto captionColour = on ? Palette::ivory : (shouldDrawButtonAsHighlighted ? Palette::cream : Palette::paleGold);
    drawShadowedText (g, button.getButtonText(), { 2.0f * d + 12.0f, 0.0f, width - 2.0f * d - 12.0f, height },
                      makeDisplayFont (13.5f), captionColour, juce::Justification::centredLeft);
}

juce::Font TopazLookAndFeel::getPopupMenuFont()
{
    return makeLabelFont (16.0f);
}

void TopazLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                     juce::ComboBox&)
{
    const auto frame = fillGoldFrame (g, width, height);
    fillFace (g, frame, idleFaceTop, faceBottom);

    const auto w = static_cast<float> (width);
    const auto midY = static_cast<float> (height) / 2.0f;
    juce::Path arrow;
    // The arrow spans width - 26 to width - 14, placed from the width alone and not from JUCE's
    // button rectangle. Its left end is where the label of positionComboBoxText stops, so change
    // the two together.
    arrow.addTriangle (w - 26.0f, midY - 3.5f, w - 14.0f, midY - 3.5f, w - 20.0f, midY + 4.5f);
    g.setColour (Palette::gold);
    g.fillPath (arrow);
}

juce::Font TopazLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return makeDisplayFont (17.0f);
}

void TopazLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // In a box 200 wide the label covers 12 to 174, and the arrow begins at 174.
    label.setBounds (12, 1, box.getWidth() - 38, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));

    // Set only on a change, so the label repaints only then.
    if (label.getJustificationType() != juce::Justification::centredLeft)
        label.setJustificationType (juce::Justification::centredLeft);
}
