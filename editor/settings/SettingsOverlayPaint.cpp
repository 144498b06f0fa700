/*
 * Paints the settings card in layers: the base overlay, a divider beside the tabs, then the page
 * that currentPage selects. Rows on the INTERFACE page are placed through labelBounds and
 * controlBounds, while the ABOUT page flows down a TextColumn. Painting reads members such as the
 * folder texts and deviceManager and changes none of them.
 */
#include "editor/settings/SettingsOverlay.h"

#include "editor/VersionLabel.h"
#include "editor/look/Painters.h"
#include "editor/look/Palette.h"
#include "editor/look/TopazFonts.h"
#include "editor/settings/SettingsTexts.h"
#include "editor/settings/TextBlock.h"
#include "engine/processor/TopazWrenProcessor.h"
#include "presets/FactoryPresets.h"

namespace
{
    const juce::Colour dividerColour { 0xb26e4f1a };
    const juce::Colour aboutTitleColour { 0xffff5a78 };
}

void SettingsOverlay::paint (juce::Graphics& g)
{
    // The base goes first, so the divider and page text land on top of what it draws.
    Overlay::paint (g);

    const auto c = contentBounds;
    g.setColour (dividerColour);
    // The line is inset by 4 units at each end; the floor of 0 covers a content area under 8 units
    // high.
    g.fillRect (c.getX() + 182, c.getY() + 4, 1, juce::jmax (0, c.getHeight() - 8));

    switch (currentPage)
    {
        case audioPage:     deviceManager != nullptr ? paintAudioPage (g) : paintHostAudioPage (g); break;
        case midiPage:      paintMidiPage (g); break;
        case interfacePage: paintInterfacePage (g); break;
        // Besides aboutPage, a value outside the enum also ends up here.
        default:            paintAboutPage (g); break;
    }
}

void SettingsOverlay::paintRowLabel (juce::Graphics& g, const juce::String& text, int row) const
{
    drawShadowedText (g, text, labelBounds (row).toFloat(), makeDisplayFont (14.0f), Palette::paleGold,
                      juce::Justification::centredLeft);
}

void SettingsOverlay::paintInterfacePage (juce::Graphics& g)
{
    paintRowLabel (g, "WINDOW SIZE", 0);
    paintRowLabel (g, "PRESET AUTHOR", 1);
    paintRowLabel (g, "PRESETS FOLDER", 2);
    // Uses the stored text because resolving the folder can create it, which a repaint must not
    // do.
    drawTextBlock (g, presetsFolderText, controlBounds (2).toFloat(), makeLabelFont (14.0f), Palette::cream, 2);

    if (deviceManager != nullptr)
    {
        paintRowLabel (g, "RECORDINGS", 4);
        drawTextBlock (g, recordingsFolderText, controlBounds (4).toFloat(), makeLabelFont (14.0f), Palette::cream, 2);
    }
}

void SettingsOverlay::paintAboutPage (juce::Graphics& g)
{
    const auto right = rightArea().toFloat();
    // The blocks below are taken in reading order, since each take moves the top of what remains.
    TextColumn column ({ right.getX(), (float) contentBounds.getY() + 4.0f, right.getWidth(),
                         juce::jmax (0.0f, (float) contentBounds.getHeight() - 8.0f) });

    drawTextBlock (g, "TOPAZ WREN", column.take (52.0f), makeTitleFont (40.0f), aboutTitleColour, 1);
    drawTextBlock (g, "Analog polysynth   " + makeVersionLabel(), column.take (28.0f), makeDisplayFont (16.0f),
                   Palette::ivory, 1);
    column.take (16.0f);

    // Built afresh on each paint, so the user preset count follows the processor's current list.
    const auto rows = makeAboutRows (processor.wrapperType, juce::String (juce::PluginHostType().getHostDescription()),
                                     getNumFactoryPresets(), processor.presets.userPresets.size());
    const auto labelWidth = juce::jmin (right.getWidth(), 150.0f);

    for (const auto& row : rows)
    {
        auto area = column.take (30.0f);
        // Cutting the label off the left leaves the rest of the row in area for the value.
        const auto labelArea = area.removeFromLeft (labelWidth);
        drawShadowedText (g, row.label.toUpperCase(), labelArea, makeDisplayFont (13.5f), Palette::paleGold,
                          juce::Justification::centredLeft);
        drawShadowedText (g, row.value, area, makeLabelFont (16.0f), Palette::cream, juce::Justification::centredLeft);
    }
}
