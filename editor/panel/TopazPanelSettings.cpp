/*
 * Opens the settings card on the requested page and highlights its zone in the menu strip.
 */
#include "editor/panel/TopazPanel.h"

#include "editor/settings/SettingsOverlay.h"

void TopazPanel::openSettings (int page)
{
    auto settings = std::make_unique<SettingsOverlay> (processor, page);
    settings->onScaleChange = onScaleRequest;
    showOverlay (std::move (settings));

    // Must follow showOverlay, which closes any earlier card and so resets the highlight to -1.
    menuStrip.activeItem = MenuStrip::settingsZone;
    menuStrip.repaint();
}
