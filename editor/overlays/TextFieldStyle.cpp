/*
 * Applies the shared overlay look to a text editor by overriding its colours and restyling its
 * text.
 */
#include "editor/overlays/TextFieldStyle.h"

#include "editor/look/Palette.h"
#include "editor/look/TopazFonts.h"

void styleTextField (juce::TextEditor& field)
{
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff050203));
    field.setColour (juce::TextEditor::textColourId, Palette::cream);
    field.setColour (juce::TextEditor::outlineColourId, Palette::bronze);
    field.setColour (juce::TextEditor::focusedOutlineColourId, Palette::coral);
    field.setColour (juce::TextEditor::highlightColourId, Palette::red.withAlpha ((juce::uint8) 0x99));
    field.setColour (juce::CaretComponent::caretColourId, Palette::coral);

    // Text already in the field takes the look too, not only what is typed later.
    field.applyColourToAllText (Palette::cream);
    // JUCE also makes this the current font, so text set after this call, as SaveDialog does, is
    // drawn in it too.
    field.applyFontToAllText (makeDisplayFont (17.0f));

    field.setIndents (10, 8);
    field.setSelectAllWhenFocused (true);
}
