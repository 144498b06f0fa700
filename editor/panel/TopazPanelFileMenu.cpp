/*
 * Builds the file menu from the current preset and recording state, shows it and runs the chosen
 * command. The menu returns a plain number, which the result handler turns into a direct action, a
 * dialog or a dice roll for one category. While the menu is open its entry in the menu strip is
 * marked as active; the handler clears that mark and the menu shield before it does anything else.
 */
#include "editor/panel/TopazPanel.h"

#include "editor/desktop/FolderOpener.h"
#include "editor/panel/CurrentPresetFile.h"
#include "editor/panel/PanelPopupMenu.h"
#include "engine/processor/TopazWrenProcessor.h"
#include "presets/FactoryPresets.h"
#include "presets/UserDataFolder.h"

namespace
{
    enum FileItem
    {
        // Numbering starts at 1 because 0 is what PopupMenu returns when nothing was chosen. The
        // fixed items run from 1 to 15, well clear of the category ids from 100.
        initItem = 1,
        diceItem,
        undoItem,
        saveItem,
        saveAsItem,
        deleteItem,
        loadItem,
        importItem,
        exportItem,
        presetsFolderItem,
        rescanItem,
        recordItem,
        recordingsFolderItem,
        settingsItem,
        aboutItem,
        firstCategoryItem = 100
    };

    constexpr int fileMenuWidth = 280;
    constexpr int settingsAudioPage = 0;
    constexpr int settingsAboutPage = 3;

    juce::PopupMenu buildCategoryMenu()
    {
        juce::PopupMenu menu;
        const auto& categories = getPresetCategories();

        // Starts at 1 to leave out the first category, "Init". The id carries the category number:
        // 103 rolls category 3.
        for (int i = 1; i < categories.size(); ++i)
            menu.addItem (firstCategoryItem + i, categories[i]);

        return menu;
    }
}

juce::PopupMenu TopazPanel::buildFileMenu() const
{
    const auto& presets = processor.presets;
    const auto info = presets.getCurrentPreset();
    // Enables the Delete item; like the other states here, it is read once, when the menu is
    // built.
    const auto fileExists = currentPresetFileExists (info);

    // Item 4 names the sound only when it would really save over the file it came from.
    const auto savesInPlace = getInPlaceSaveFile (info) != juce::File();

    juce::PopupMenu menu;
    menu.addSectionHeader ("PRESET");
    menu.addItem (initItem, "Init Patch");
    menu.addItem (diceItem, "Randomize Sound  (Dice)");
    menu.addSubMenu ("Randomize Category", buildCategoryMenu());
    menu.addItem (undoItem, "Undo Last Preset Change", ! presets.undoHistory.empty());
    menu.addSeparator();
    menu.addItem (saveItem, savesInPlace ? "Save Preset  (" + info.name + ")" : juce::String ("Save Preset..."));
    menu.addItem (saveAsItem, "Save Preset As...");
    menu.addItem (deleteItem, "Delete User Preset", fileExists);
    menu.addSeparator();
    menu.addItem (loadItem, "Load Preset File...");
    menu.addItem (importItem, "Import Presets...");
    menu.addItem (exportItem, "Export Current Preset...");
    menu.addItem (presetsFolderItem, "Open Presets Folder");
    menu.addItem (rescanItem, "Rescan User Presets");

    // Leaving these items out does not renumber the others, since the ids come from the enum and
    // not from the position.
    if (isStandalone())
    {
        menu.addSectionHeader ("RECORD");
        menu.addItem (recordItem, processor.recordingActive.load() ? "Stop Recording" : "Record Performance to WAV");
        menu.addItem (recordingsFolderItem, "Open Recordings Folder");
    }

    menu.addSeparator();
    menu.addItem (settingsItem, "Settings...");
    menu.addItem (aboutItem, "About Topaz Wren");
    return menu;
}

void TopazPanel::showFileMenu()
{
    auto menu = buildFileMenu();
    menuStrip.activeItem = 0;
    menuStrip.repaint();

    // The answer arrives after this method has returned, when the panel may already be gone, hence
    // the SafePointer.
    showPanelPopupMenu (*this, std::move (menu), fileMenuAnchor, fileMenuWidth,
                        [safeThis = juce::Component::SafePointer<TopazPanel> (this)] (int result)
                        {
                            if (safeThis != nullptr)
                                safeThis->handleFileMenuResult (result);
                        });
}

void TopazPanel::handleFileMenuResult (int result)
{
    releaseMenuShield();
    // A card still on screen keeps entry 1 marked; otherwise no entry is. This is set before the
    // switch so that it can't overwrite what an action does to the strip, such as closeOverlay
    // setting it to -1.
    menuStrip.activeItem = activeOverlay != nullptr ? 1 : -1;
    menuStrip.repaint();

    auto& presets = processor.presets;
    const auto categoryCount = getPresetCategories().size();

    switch (result)
    {
        case initItem:              processor.loadFactoryProgram (0); break;
        case diceItem:              rollDice (-1); break;
        case undoItem:
            // The name is read after the undo, so the message shows the preset that came back. If
            // nothing was undone there is no message.
            if (presets.undoLastChange())
                scope.showMessage ("Undo", presets.getCurrentPreset().name);
            break;
        case saveItem:              savePreset (false); break;
        case saveAsItem:            savePreset (true); break;
        case deleteItem:            confirmDeleteUserPreset(); break;
        case loadItem:              chooseAndLoadPreset(); break;
        case importItem:            chooseAndImportPresets(); break;
        case exportItem:            chooseAndExportPreset(); break;
        case presetsFolderItem:     FolderOpener::open (getUserDataFolder ("Presets")); break;
        case rescanItem:
            // The rescan has to come first, or the message would give the old count.
            presets.rescanUserPresets();
            scope.showMessage ("User Presets", juce::String (presets.userPresets.size()) + " found");
            break;
        case recordItem:            toggleRecording(); break;
        case recordingsFolderItem:  FolderOpener::open (getUserDataFolder ("Recordings")); break;
        case settingsItem:          openSettings (settingsAudioPage); break;
        case aboutItem:             openSettings (settingsAboutPage); break;
        default:
            // With 8 categories, 101 to 107 are accepted and roll categories 1 to 7. A dismissed
            // menu also ends up here with 0 and does nothing.
            if (result > firstCategoryItem && result < firstCategoryItem + categoryCount)
                rollDice (result - firstCategoryItem);
            break;
    }

    // Also runs after a dismissed menu. A save dialog opened above finishes later and refreshes
    // the name through its own callback.
    updatePresetName();
}
