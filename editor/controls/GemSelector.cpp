/*
 * Splits its width into equal columns, one per choice, and paints a gem with a text or wave glyph
 * in each. A press does not change the selection directly: it sets the parameter through the
 * attachment, whose callback stores the new index and repaints, so host changes and clicks take
 * the same path. Hover is tracked separately and only affects painting. Hit testing and painting
 * derive the columns from the same width and count, and must stay in step.
 */
#include "editor/controls/GemSelector.h"

#include "editor/look/Painters.h"
#include "editor/look/Palette.h"
#include "editor/look/TopazFonts.h"

namespace
{
    constexpr float captionStrip = 16.0f;
    constexpr int nameLength = 32;
}

GemSelector::GemSelector (juce::AudioProcessorValueTreeState& tree, const char* parameterId, juce::String labelText,
                          juce::StringArray choiceTexts, int drawStyle, ShowValueCallback showValue)
    : label (std::move (labelText)),
      choices (std::move (choiceTexts)),
      style (drawStyle),
      parameter (tree.getParameter (parameterId)),
      onShowValue (std::move (showValue))
{
    setName (label);

    // Only choice parameters get selectors; an unknown id leaves the selector inert.
    jassert (parameter != nullptr);

    // Without an attachment mouseDown() stops early, yet the gems are still painted, with the
    // first one shown as selected.
    if (parameter == nullptr)
        return;

    // The callback receives the plain value, which for a choice parameter is the index, rather
    // than the normalised 0 to 1 value.
    attachment = std::make_unique<juce::ParameterAttachment> (*parameter, [this] (float value)
    {
        selectedIndex = juce::roundToInt (value);
        repaint();
    });

    // Runs the callback once now, so the first paint shows the parameter's current choice instead
    // of index 0.
    attachment->sendInitialUpdate();
}

GemSelector::~GemSelector() = default;

float GemSelector::getCaptionHeight() const
{
    return label.isNotEmpty() ? juce::jmin ((float) getHeight(), captionStrip) : 0.0f;
}

int GemSelector::segmentAt (juce::Point<float> point) const
{
    const auto n = choices.size();

    if (n <= 0)
        return -1;

    // The whole column below the caption is the target, not just the gem. With width 120 and 4
    // choices, x = 30 falls in column 1, as each column owns its left edge but not its right.
    const auto columnWidth = (float) getWidth() / (float) n;
    const auto top = getCaptionHeight();

    if (point.y < top || point.y >= (float) getHeight())
        return -1;

    for (int i = 0; i < n; ++i)
        if (point.x >= (float) i * columnWidth && point.x < (float) (i + 1) * columnWidth)
            return i;

    return -1;
}

void GemSelector::mouseMove (const juce::MouseEvent& event)
{
    const auto index = segmentAt (event.position);

    if (index != hoverIndex)
    {
        hoverIndex = index;
        repaint();
    }
}

void GemSelector::mouseExit (const juce::MouseEvent&)
{
    hoverIndex = -1;
    repaint();
}

void GemSelector::mouseDown (const juce::MouseEvent& event)
{
    const auto index = segmentAt (event.position);

    // An attachment exists only when the parameter was found, so this test also guards the
    // parameter calls below.
    if (index < 0 || attachment == nullptr)
        return;

    attachment->setValueAsCompleteGesture ((float) index);

    // Comes after the change so that the text is the new choice's. A press on the gem already
    // selected is reported too.
    if (onShowValue)
        onShowValue (parameter->getName (nameLength), parameter->getCurrentValueAsText());
}

void GemSelector::paint (juce::Graphics& g)
{
    if (label.isNotEmpty())
        drawShadowedText (g, label, { 0.0f, 0.0f, (float) getWidth(), juce::jmin ((float) getHeight(), captionStrip) },
                          makeDisplayFont (11.5f), Palette::paleGold, juce::Justification::centred);

    for (int i = 0; i < choices.size(); ++i)
        paintGem (g, i);
}

void GemSelector::paintGem (juce::Graphics& g, int index) const
{
    const auto h = (float) getHeight();
    const auto sw = (float) getWidth() / (float) choices.size();
    const auto x0 = (float) index * sw;
    const bool selected = index == selectedIndex;
    const bool hovered = index == hoverIndex;

    // Fits the gem between the caption and 14 units of text, with gaps of 4 above and 5 below. At
    // height 60 with a caption this gives (60 - 43) / 2 = 8.5; a column 25 wide then cuts it to
    // 7.5. The floor of 5 comes last and wins, even if the text loses room.
    auto r = (h - (label.isNotEmpty() ? captionStrip : 0.0f) - 4.0f - 5.0f - 14.0f) * 0.5f;
    r = juce::jmin (r, 10.5f);
    r = juce::jmin (r, sw * 0.3f);
    r = juce::jmax (r, 5.0f);

    const juce::Point<float> centre (x0 + sw / 2.0f, getCaptionHeight() + r + 4.0f);

    // Drawn first so that the setting and gem cover its centre and only the halo shows.
    if (selected)
        drawGlow (g, centre, 2.8f * r, Palette::coral, 1.0f);

    drawKnobBody (g, centre, r + 2.6f, r - 0.2f, false);

    const auto idleGem = Palette::maroon.darker (0.4f);
    // The turn grows by 0.2 per index so that neighbouring gems do not look identical.
    drawFacetedGem (g, centre, r - 0.6f, selected ? Palette::scarlet : idleGem, (float) index * 0.2f,
                    selected ? 1.3f : (hovered ? 0.85f : 0.6f));

    const auto top = centre.y + r + 5.0f;
    const auto height = h - top;
    // Reaches 4 units into the columns on either side, giving long texts more room than their own
    // column.
    const juce::Rectangle<float> captionArea (x0 - 4.0f, top, sw + 8.0f, height);
    const auto captionColour = selected ? lightGold : (hovered ? Palette::cream : Palette::paleGold);

    if (style == waveGlyphStyle)
    {
        const auto gh = juce::jmin (height - 3.0f, 11.0f);
        const auto gw = juce::jmin (sw + 8.0f - 10.0f, 22.0f);
        // The choice index doubles as the wave shape, so the choices must be ordered saw,
        // triangle, square.
        drawWaveIcon (g, { captionArea.getX() + (captionArea.getWidth() - gw) / 2.0f, top + (height - gh) / 2.0f, gw, gh },
                      index, captionColour);
    }
    else
    {
        drawShadowedText (g, choices[index], { captionArea.getX(), top, captionArea.getWidth(), 15.0f },
                          makeDisplayFont (11.5f), captionColour, juce::Justification::centred);
    }
}
