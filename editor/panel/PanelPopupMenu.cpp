/*
 * Opens a popup menu asynchronously, after giving it the panel's look and raising the panel's
 * shield.
 */
#include "editor/panel/PanelPopupMenu.h"

#include "editor/panel/TopazPanel.h"

void showPanelPopupMenu (TopazPanel& panel, juce::PopupMenu menu, juce::Component& target, int minimumWidth,
                         std::function<void (int)> onResult)
{
    // The menu was passed by value, so the caller's own copy keeps its look.
    menu.setLookAndFeel (&panel.getLookAndFeel());
    panel.showMenuShield();

    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (&target)
                            .withMinimumWidth (minimumWidth)
                            .withMaximumNumColumns (1),
                        std::move (onResult));
}
