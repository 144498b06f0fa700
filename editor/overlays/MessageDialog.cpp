/*
 * Builds a message card on Overlay, which supplies the frame, title and content area. The
 * constructor wires the buttons, layoutContent places them at the bottom of that area, and paint
 * draws the text above them. The cancel button's visibility records whether the card has one.
 */
#include "editor/overlays/MessageDialog.h"

#include "editor/look/Palette.h"
#include "editor/look/TopazFonts.h"

namespace
{
    constexpr int buttonRowHeight = 44;
    constexpr int buttonWidth = 150;
    constexpr int buttonGap = 12;
    constexpr int textToButtons = 56;
    constexpr int maxTextLines = 7;
}

MessageDialog::MessageDialog (juce::String titleText, juce::String messageText, juce::String confirmText,
                              juce::String cancelText, std::function<void()> confirmHandler)
    : Overlay (std::move (titleText), 620, 300),
      text (std::move (messageText)),
      onConfirm (std::move (confirmHandler))
{
    confirmButton.setButtonText (confirmText);
    addAndMakeVisible (confirmButton);
    confirmButton.onClick = [this]
    {
        // Copied to the stack because close() may delete this dialog, and with it onConfirm and
        // the running lambda. No member may be used after close().
        const auto handler = onConfirm;
        close();

        if (handler)
            handler();
    };

    if (cancelText.isNotEmpty())
    {
        cancelButton.setButtonText (cancelText);
        addAndMakeVisible (cancelButton);
        cancelButton.onClick = [this] { close(); };
    }
}

void layoutDialogButtons (juce::Rectangle<int> c, juce::Component& primary, juce::Component* secondary)
{
    // In a row 560 px wide the primary covers 410 to 560 and the secondary 248 to 398.
    auto row = c.removeFromBottom (juce::jmin (c.getHeight(), buttonRowHeight));
    primary.setBounds (row.removeFromRight (juce::jmin (row.getWidth(), buttonWidth)));

    if (secondary != nullptr)
    {
        row.removeFromRight (juce::jmin (row.getWidth(), buttonGap));
        secondary->setBounds (row.removeFromRight (juce::jmin (row.getWidth(), buttonWidth)));
    }
}

void MessageDialog::layoutContent (juce::Rectangle<int> c)
{
    layoutDialogButtons (c, confirmButton, cancelButton.isVisible() ? &cancelButton : nullptr);
}

void MessageDialog::paint (juce::Graphics& g)
{
    Overlay::paint (g);

    const auto c = contentBounds;
    g.setColour (Palette::cream);
    g.setFont (makeLabelFont (16.5f));
    // The 56 px kept free are the 44 px button row plus a 12 px gap, so the text stays clear of
    // the buttons.
    g.drawFittedText (text, c.getX(), c.getY(), c.getWidth(), juce::jmax (0, c.getHeight() - textToButtons),
                      juce::Justification::topLeft, maxTextLines, 1.0f);
}
