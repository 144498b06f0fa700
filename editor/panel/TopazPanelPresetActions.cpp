#include "editor/panel/TopazPanel.h"

#include "editor/overlays/MessageDialog.h"
#include "editor/overlays/SaveDialog.h"
#include "editor/panel/CurrentPresetFile.h"
#include "engine/TopazWrenProcessor.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetFile.h"
#include "presets/UserDataFolder.h"

namespace
{
    using Flags = juce::FileBrowserComponent::FileChooserFlags;

    constexpr int loadFlags = Flags::openMode | Flags::canSelectFiles;
    constexpr int importFlags = Flags::openMode | Flags::canSelectFiles | Flags::canSelectMultipleItems;
    constexpr int exportFlags = Flags::saveMode | Flags::canSelectFiles | Flags::warnAboutOverwriting;

    // An empty File when the system cannot name the folder, so the chooser starts nowhere.
    juce::File getSpecialFolder (juce::File::SpecialLocationType type)
    {
        return juce::File::getSpecialLocation (type);
    }

    juce::String getSaveDialogCategory (const PresetInfo& info)
    {
        return info.category == "Init" ? juce::String ("User") : info.category;
    }

    // The user's own author for sounds they did not load from a preset that names one.
    juce::String getSaveDialogAuthor (const PresetInfo& info, const AppPrefs* prefs)
    {
        if (info.factoryIndex < 0 && ! info.isRandom && info.author.isNotEmpty())
            return info.author;

        if (prefs == nullptr || prefs->properties == nullptr)
            return {};

        return prefs->properties->getValue (PrefKeys::author, {});
    }

    // Keeps the chooser in the panel and hands its result back while the panel lives. The
    // Linux dialog helper changes the working directory of the whole process (a host's, in
    // the plug-in), so it is put back.
    void launchChooser (TopazPanel& panel, std::unique_ptr<juce::FileChooser> chooser, int flags,
                        std::function<void (TopazPanel&, const juce::FileChooser&)> onResult)
    {
        const auto workingDirectory = juce::File::getCurrentWorkingDirectory();
        panel.fileChooser = std::move (chooser);

        panel.fileChooser->launchAsync (flags, [safePanel = juce::Component::SafePointer<TopazPanel> (&panel),
                                                onResult = std::move (onResult)] (const juce::FileChooser& finished)
        {
            if (safePanel != nullptr)
                onResult (*safePanel, finished);
        });

        workingDirectory.setAsCurrentWorkingDirectory();
    }
}

void TopazPanel::savePreset (bool saveAs)
{
    auto& presets = processor.presets;
    const auto info = presets.getCurrentPreset();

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
                                                getSaveDialogAuthor (info, prefs.get()));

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

    const auto info = presets.getCurrentPreset();
    scope.showMessage ("Dice", info.name + "  (" + info.category + ")");
}

void TopazPanel::stepPreset (int direction)
{
    auto& presets = processor.presets;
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
    else if (currentFile != juce::File())
        for (int i = users.size(); --i >= 0;)
            if (getStoredPresetFile (users.getReference (i).file) == currentFile)
            {
                position = factoryCount + i;
                break;
            }

    const auto target = position >= 0 ? (position + total + direction) % total
                                      : (direction < 0 ? total - 1 : 0);

    if (target >= factoryCount)
    {
        const auto error = presets.loadPresetFile (getStoredPresetFile (users.getReference (target - factoryCount).file));

        if (error.isNotEmpty())
            showMessage ("PRESET", error);
    }
    else if ((unsigned) target < (unsigned) processor.getNumPrograms())
    {
        presets.loadFactoryPreset (target);
        processor.currentProgram = target;
    }

    updatePresetName();
}

void TopazPanel::chooseAndLoadPreset()
{
    launchChooser (*this, makeLoadPresetChooser (getUserDataFolder ("Presets")), loadFlags,
                   [] (TopazPanel& panel, const juce::FileChooser& chooser) { panel.loadChosenPreset (chooser); });
}

void TopazPanel::loadChosenPreset (const juce::FileChooser& chooser)
{
    loadPresetFromFile (chooser.getResult());
}

void TopazPanel::loadPresetFromFile (const juce::File& file)
{
    if (file == juce::File())
        return;

    const auto error = processor.presets.loadPresetFile (file);

    if (error.isNotEmpty())
        showMessage ("LOAD PRESET", error);

    updatePresetName();
}

void TopazPanel::chooseAndImportPresets()
{
    launchChooser (*this, makeImportPresetsChooser (getSpecialFolder (juce::File::userHomeDirectory)), importFlags,
                   [] (TopazPanel& panel, const juce::FileChooser& chooser) { panel.importChosenPresets (chooser); });
}

void TopazPanel::importChosenPresets (const juce::FileChooser& chooser)
{
    importPresetsFromFiles (chooser.getResults());
}

void TopazPanel::importPresetsFromFiles (const juce::Array<juce::File>& files)
{
    if (files.isEmpty())
        return;

    int imported = 0;
    const auto report = processor.presets.importPresetFiles (files, imported);

    if (report.isNotEmpty())
        showMessage ("IMPORT PRESETS", "Imported " + juce::String (imported) + " preset(s).\n\n" + report);
    else
        scope.showMessage ("Imported", juce::String (imported) + " preset(s)");
}

juce::File TopazPanel::getExportStartFile() const
{
    auto base = sanitisePresetName (processor.presets.getCurrentPreset().name);

    if (base.isEmpty())
        base = "Topaz Wren Preset";

    const auto documents = getSpecialFolder (juce::File::userDocumentsDirectory);

    if (documents == juce::File())
        return {};

    return getDirectChild (documents, base).withFileExtension (".twpreset");
}

void TopazPanel::chooseAndExportPreset()
{
    launchChooser (*this, makeExportPresetChooser (getExportStartFile()), exportFlags,
                   [] (TopazPanel& panel, const juce::FileChooser& chooser) { panel.exportToChosenFile (chooser); });
}

void TopazPanel::exportToChosenFile (const juce::FileChooser& chooser)
{
    exportPresetToFile (chooser.getResult());
}

void TopazPanel::exportPresetToFile (juce::File file)
{
    if (file == juce::File())
        return;

    const auto write = [safeThis = juce::Component::SafePointer<TopazPanel> (this)] (const juce::File& target)
    {
        if (safeThis == nullptr)
            return;

        const auto error = safeThis->processor.presets.exportCurrentSound (target);

        if (error.isNotEmpty())
            safeThis->showMessage ("EXPORT PRESET", error);
        else
            safeThis->scope.showMessage ("Exported", target.getFileName());
    };

    if (file.hasFileExtension ("twpreset"))
    {
        write (file);
        return;
    }

    // The chooser asked about overwriting the name as typed; the name with the extension
    // added has not been asked about yet.
    file = file.withFileExtension (".twpreset");

    if (! file.exists())
    {
        write (file);
        return;
    }

    showOverlay (std::make_unique<MessageDialog> ("EXPORT PRESET",
                                                  "A file called \"" + file.getFileName() + "\" already exists in "
                                                      + file.getParentDirectory().getFullPathName()
                                                      + ".\n\nReplace it with the current sound?",
                                                  "REPLACE", "CANCEL", [write, file] { write (file); }));
}

void TopazPanel::confirmDeleteUserPreset()
{
    const auto info = processor.presets.getCurrentPreset();

    if (! currentPresetFileExists (info))
    {
        showMessage ("DELETE PRESET", "The current sound is not a saved user preset.");
        return;
    }

    // The file is taken now: a host may restore another sound before DELETE is pressed.
    const auto confirmedFile = info.file;
    const auto text = "Delete the user preset \"" + info.name + "\"?\n\n"
                      "It is moved to the trash, and the sound stays loaded until you choose another preset.";

    showOverlay (std::make_unique<MessageDialog> ("DELETE PRESET", text, "DELETE", "CANCEL",
                                                  [safeThis = juce::Component::SafePointer<TopazPanel> (this), confirmedFile]
                                                  {
                                                      if (safeThis != nullptr)
                                                          safeThis->deleteUserPreset (confirmedFile);
                                                  }));
}

void TopazPanel::deleteUserPreset (const juce::String& confirmedFile)
{
    auto& presets = processor.presets;

    if (presets.getCurrentPreset().file != confirmedFile)
    {
        showMessage ("DELETE PRESET", "The sound changed before you confirmed, so nothing was deleted.");
        updatePresetName();
        return;
    }

    const auto error = presets.deleteCurrentUserPreset();

    if (error.isNotEmpty())
        showMessage ("DELETE PRESET", error);
    else
        scope.showMessage ("Preset Deleted", {});

    updatePresetName();
}
