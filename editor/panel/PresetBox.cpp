#include "editor/panel/PresetBox.h"

PresetBox::~PresetBox() = default;

void PresetBox::showPopup()
{
    if (onShowPopup)
    {
        onShowPopup();
        return;
    }

    // The box's menu-active flag is private; hidePopup clears it, dismisses menus and repaints.
    hidePopup();
}
