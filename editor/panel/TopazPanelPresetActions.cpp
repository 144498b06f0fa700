/*
 * Saves the current preset, rolls random sounds and steps through the presets. These actions work
 * on the processor's shared preset state, then refresh the displayed name and report on the scope
 * or in a message card. Saving either writes straight back to the preset's file or opens a dialog
 * that reports back later.
 */
#include "editor/panel/TopazPanel.h"

#include "editor/overlays/SaveDialog.h"
#include "editor/panel/CurrentPresetFile.h"
#include "engine/processor/TopazWrenProcessor.h"
#include "presets/FactoryPresets.h"

namespace
{
    juce::String getSaveDialogCategory (const PresetInfo& info)
    {
        // A sound that started from Init is offered under "User" instead.
        return info.category == "Init" ? juce::String ("User") : info.category;
    }

    // The user's own author for sounds they did not load from a preset that names one.
    juce::String getSaveDialogAuthor (const PresetInfo& info, const AppPrefs& prefs)
    {
        if (info.factoryIndex < 0 && ! info.isRandom && info.author.isNotEmpty())
            return info.author;

        return prefs.properties->getValue (PrefKeys::author, {});
    }

    // The index of the last entry naming this file, or -1; an empty File names none.
    int findLastUserEntry (const juce::Array<PresetEntry>& users, const juce::File& file)
    {
        // Otherwise an entry whose path resolves to an empty File would match a sound that has no
        // file.
        if (file == juce::File())
            return -1;

        // The decrement sits in the test, so the loop starts at the last entry and an empty list
        // is skipped.
        for (int i = users.size(); --i >= 0;)
            if (getStoredPresetFile (users.getReference (i).file) == file)
                return i;

        return -1;
    }
}

void TopazPanel::savePreset (bool saveAs)
{
    auto& presets = processor.presets;
    const auto info = presets.getCurrentPreset();

    // A plain save with no file to write back to falls through to the dialog, just like Save As.
    if (! saveAs && getInPlaceSaveFile (info) != juce::File())
    {
        juce::File written;
        const auto error = presets.saveUserPreset (info.name, info.category, info.author, true, written);

        if (error.isNotEmpty())
            showMessage ("SAVE PRESET", error);
        else
            scope.showMessage ("Preset Saved", info.name);

        updatePresetName();
        return;
    }

    auto dialog = std::make_unique<SaveDialog> (processor, info.name, getSaveDialogCategory (info),
                                                getSaveDialogAuthor (info, *prefs));

    // Set before the dialog is handed over. The name is refreshed in here because savePreset
    // returns before the user has saved anything.
    dialog->onSaved = [safeThis = juce::Component::SafePointer<TopazPanel> (this)] (const juce::File& written)
    {
        if (safeThis == nullptr)
            return;

        safeThis->scope.showMessage ("Preset Saved", written.getFileNameWithoutExtension());
        safeThis->updatePresetName();
    };

    showOverlay (std::move (dialog));
}

void TopazPanel::rollDice (int category)
{
    auto& presets = processor.presets;
    presets.randomise (random, category);
    diceButton.startAnimation();
    updatePresetName();

    // Read after the roll, so the message names the new sound.
    const auto info = presets.getCurrentPreset();
    scope.showMessage ("Dice", info.name + "  (" + info.category + ")");
}

void TopazPanel::stepPreset (int direction)
{
    auto& presets = processor.presets;
    // Comes before the positions are worked out, so they match the list that is loaded from below.
    presets.rescanUserPresets();

    const auto factoryCount = (int) getFactoryPresets().size();
    const auto& users = presets.userPresets;
    const auto total = factoryCount + users.size();
    const auto info = presets.getCurrentPreset();
    const auto currentFile = getStoredPresetFile (info.file);

    // Factory presets first in table order, then the user presets in list order. Paths are
    // compared as the file system does: on Linux letter case tells files apart.
    int position = -1;

    if (info.factoryIndex >= 0 && info.factoryIndex < factoryCount)
        position = info.factoryIndex;
    else if (const auto userIndex = findLastUserEntry (users, currentFile); userIndex >= 0)
        position = factoryCount + userIndex;

    // Adding total keeps the sum from going negative: with 10 presets, a step back from 0 gives (0
    // + 10 - 1) % 10 = 9, and a step on from 9 gives 0. A sound found in neither list goes to the
    // first preset, or to the last when stepping back.
    const auto target = position >= 0 ? (position + total + direction) % total
                                      : (direction < 0 ? total - 1 : 0);

    if (target >= factoryCount)
    {
        // With 40 factory presets, target 42 is user entry 2.
        const auto error = presets.loadPresetFile (getStoredPresetFile (users.getReference (target - factoryCount).file));

        if (error.isNotEmpty())
            showMessage ("PRESET", error);
    }
    else
    {
        processor.loadFactoryProgram (target);
    }

    updatePresetName();
}
