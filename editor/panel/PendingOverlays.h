#pragma once

#include "editor/overlays/Overlay.h"
#include "editor/settings/SettingsOverlay.h"
