#include "editor/panel/TopazPanel.h"

#include "editor/overlays/MessageDialog.h"
#include "editor/overlays/SaveDialog.h"

void TopazPanel::showOverlay (std::unique_ptr<Overlay> overlay)
{
    closeOverlay();
    releaseComputerKeys();
    activeOverlay = std::move (overlay);

    if (activeOverlay == nullptr)
        return;

    activeOverlay->onClose = [this] { closeOverlay(); };
    addAndMakeVisible (*activeOverlay);
    activeOverlay->setBounds (getLocalBounds());
    activeOverlay->toFront (true);
    focusActiveOverlay();
}

void TopazPanel::focusActiveOverlay()
{
    if (activeOverlay == nullptr || ! activeOverlay->isShowing())
        return;

    // Typing goes straight into the save dialog's name; any other card takes Escape itself.
    if (auto* saveDialog = dynamic_cast<SaveDialog*> (activeOverlay.get()))
        saveDialog->nameField.grabKeyboardFocus();
    else
        activeOverlay->grabKeyboardFocus();
}

void TopazPanel::focusGained (FocusChangeType)
{
    // A card opened while another window (the host's, or a menu window) held the focus gets
    // it here, when the window system hands the focus back to the panel.
    focusActiveOverlay();
}

void TopazPanel::closeOverlay()
{
    if (activeOverlay == nullptr)
        return;

    activeOverlay->setVisible (false);
    removeChildComponent (activeOverlay.get());

    // The card lives on, hidden, until the next tick or close, so a button callback of its
    // own may close it and go on running.
    overlayToDelete = std::move (activeOverlay);

    menuStrip.activeItem = -1;
    menuStrip.repaint();

    if (isShowing())
        grabKeyboardFocus();
}

void TopazPanel::showMessage (const juce::String& title, const juce::String& text)
{
    showOverlay (std::make_unique<MessageDialog> (title, text, "OK", juce::String(), nullptr));
}
