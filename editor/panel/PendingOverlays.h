#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Placeholders for the overlay card and the settings card, so the overlay slot and the
// SETTINGS toggle compile in their final form.
class Overlay : public juce::Component
{
};

class SettingsOverlay : public Overlay
{
};
