#pragma once

#include <optional>

// Window scale rules of the editor: the design size times the scale, within 0.5 .. 1.8.
namespace WindowScale
{
    constexpr double minimum = 0.5;
    constexpr double maximum = 1.8;

    // True when s lies within minimum .. maximum, both ends included (never for NaN).
    bool isUsable (double s);

    // The scale that fits the main display: its user-area height (logical pixels) less 90
    // over the design height, within 0.55 .. 1.0; 0.86 without a main display.
    double fitToScreen (std::optional<double> mainDisplayUserHeight);

    // s when usable, else the fit to the screen.
    double choose (double s, std::optional<double> mainDisplayUserHeight);
}
