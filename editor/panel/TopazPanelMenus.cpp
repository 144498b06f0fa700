/*
 * Shows the dice button's menu of categories and rolls a random sound from the chosen one. It also
 * covers the panel with the menu shield and takes it away again.
 */
#include "editor/panel/TopazPanel.h"

#include "editor/panel/PanelPopupMenu.h"
#include "presets/FactoryPresets.h"

juce::PopupMenu TopazPanel::buildRollMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("ROLL A...");

    const auto& categories = getPresetCategories();

    // Every category but the first, "Init"; an item's id is its category number.
    for (int i = 1; i < categories.size(); ++i)
        menu.addItem (i, categories[i], true, false);

    return menu;
}

void TopazPanel::showRollMenu()
{
    showPanelPopupMenu (*this, buildRollMenu(), diceButton, 0,
                        [safeThis = juce::Component::SafePointer<TopazPanel> (this)] (int result)
                        {
                            if (safeThis == nullptr)
                                return;

                            // Released before the result is looked at, so a dismissed menu doesn't
                            // leave the shield over the panel.
                            safeThis->releaseMenuShield();

                            if (result > 0)
                                safeThis->rollDice (result);
                        });
}

void TopazPanel::showMenuShield()
{
    // Takes the panel's bounds at the moment of the call.
    menuShield.cover (getLocalBounds());
}

void TopazPanel::releaseMenuShield()
{
    menuShield.release();
}
