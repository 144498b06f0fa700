#pragma once

// The panel's fixed layout surface in design units; the editor window scales it.
namespace DesignSize
{
    constexpr int width = 1320;
    constexpr int height = 908;
    constexpr double aspectRatio = (double) width / (double) height;
}
