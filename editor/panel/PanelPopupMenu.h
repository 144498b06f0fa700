#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class TopazPanel;

// Shows one of the panel's popup menus: in the panel's look, in one column, under the
// target, inside the panel, with the menu shield up. Returns at once; onResult runs later
// with the chosen id, or 0 when the menu was dismissed.
void showPanelPopupMenu (TopazPanel& panel, juce::PopupMenu menu, juce::Component& target, int minimumWidth,
                         std::function<void (int)> onResult);
