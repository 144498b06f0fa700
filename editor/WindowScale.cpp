/*
 * Decides the window scale: a value in range is used unchanged, and any other is replaced by a fit
 * to the display's height.
 */
#include "editor/WindowScale.h"

#include "editor/panel/DesignSize.h"

#include <juce_core/juce_core.h>

namespace WindowScale
{
    bool isUsable (double s)
    {
        return s >= minimum && s <= maximum;
    }

    double fitToScreen (std::optional<double> mainDisplayUserHeight)
    {
        if (! mainDisplayUserHeight.has_value())
            return 0.86;

        // A user area 90 pixels taller than the design gives exactly 1.0.
        return juce::jlimit (0.55, 1.0, (*mainDisplayUserHeight - 90.0) / DesignSize::height);
    }

    double choose (double s, std::optional<double> mainDisplayUserHeight)
    {
        return isUsable (s) ? s : fitToScreen (mainDisplayUserHeight);
    }
}
