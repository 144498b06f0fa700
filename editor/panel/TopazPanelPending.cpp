/*
 * Gives panel operations empty bodies, so callers link and a call returns without touching the
 * panel or the processor. C++ allows one definition per function in a program, so an empty body
 * cannot be linked beside a working one with the same signature.
 */
#include "editor/panel/TopazPanel.h"

// Operations that are not built yet: recording control, overlays, preset browser and FILE
// menu, and preset actions.

void TopazPanel::toggleRecording() {}

// The overlay is passed by value, so it is destroyed when the call ends.
void TopazPanel::showOverlay (std::unique_ptr<Overlay>) {}
void TopazPanel::closeOverlay() {}
void TopazPanel::showMessage (const juce::String&, const juce::String&) {}

void TopazPanel::showPresetBrowser() {}
void TopazPanel::handlePresetBrowserResult (int, const juce::StringArray&) {}
void TopazPanel::showFileMenu() {}
void TopazPanel::handleFileMenuResult (int) {}

void TopazPanel::savePreset (bool) {}
void TopazPanel::rollDice (int) {}
void TopazPanel::stepPreset (int) {}
void TopazPanel::chooseAndLoadPreset() {}
void TopazPanel::loadChosenPreset (const juce::FileChooser&) {}
void TopazPanel::chooseAndImportPresets() {}
void TopazPanel::importChosenPresets (const juce::FileChooser&) {}
void TopazPanel::chooseAndExportPreset() {}
void TopazPanel::exportToChosenFile (const juce::FileChooser&) {}
void TopazPanel::confirmDeleteUserPreset() {}
void TopazPanel::deleteUserPreset() {}
