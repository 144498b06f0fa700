#include "editor/panel/PanelPopupMenu.h"

#include "editor/panel/TopazPanel.h"

void showPanelPopupMenu (TopazPanel& panel, juce::PopupMenu menu, juce::Component& target, int minimumWidth,
                         std::function<void (int)> onResult)
{
    menu.setLookAndFeel (&panel.getLookAndFeel());
    panel.showMenuShield();

    // The menu is drawn inside the panel's own window. A menu window of its own would take
    // the keyboard focus when clicked, and JUCE closes such a window whenever a window
    // manager reconfigures the editor's titled window, as it does in answer to the click
    // that opened the menu.
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withParentComponent (&panel)
                            .withTargetComponent (&target)
                            .withMinimumWidth (minimumWidth)
                            .withMaximumNumColumns (1),
                        std::move (onResult));
}
