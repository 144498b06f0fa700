#include "editor/panel/TopazPanel.h"

// Operations that are not built yet: the settings card.

void TopazPanel::openSettings (int) {}
