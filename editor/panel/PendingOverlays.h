#pragma once

#include "editor/overlays/Overlay.h"

// Placeholder for the settings card, so the SETTINGS toggle compiles in its final form.
class SettingsOverlay : public Overlay
{
};
