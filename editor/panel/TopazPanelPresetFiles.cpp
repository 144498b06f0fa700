#include "editor/panel/TopazPanel.h"

#include "editor/overlays/MessageDialog.h"
#include "editor/panel/CurrentPresetFile.h"
#include "engine/processor/TopazWrenProcessor.h"
#include "presets/PresetFile.h"
#include "presets/UserDataFolder.h"

namespace
{
    using Flags = juce::FileBrowserComponent::FileChooserFlags;

    constexpr int loadFlags = Flags::openMode | Flags::canSelectFiles;
    // Only importing accepts several files, which is why its callback reads getResults and the
    // others read getResult.
    constexpr int importFlags = Flags::openMode | Flags::canSelectFiles | Flags::canSelectMultipleItems;
    constexpr int exportFlags = Flags::saveMode | Flags::canSelectFiles | Flags::warnAboutOverwriting;

    // An empty File when the system cannot name the folder, so the chooser starts nowhere.
    juce::File getSpecialFolder (juce::File::SpecialLocationType type)
    {
        return juce::File::getSpecialLocation (type);
    }

    // A fresh account may have no documents folder yet; a chooser opened there would offer
    // a file that cannot be written.
    juce::File getExportFolder()
    {
        const auto documents = getSpecialFolder (juce::File::userDocumentsDirectory);
        return documents.isDirectory() ? documents : getSpecialFolder (juce::File::userHomeDirectory);
    }

    // Keeps the chooser in the panel and hands its result back while the panel lives. The
    // Linux dialog helper changes the working directory of the whole process (a host's, in
    // the plug-in), so it is put back.
    void launchChooser (TopazPanel& panel, std::unique_ptr<juce::FileChooser> chooser, int flags,
                        std::function<void (TopazPanel&, const juce::FileChooser&)> onResult)
    {
        const auto workingDirectory = juce::File::getCurrentWorkingDirectory();
        // The chooser must outlive this call, so the panel owns it. Storing a new one destroys the
        // one before.
        panel.fileChooser = std::move (chooser);

        // launchAsync returns before the user has chosen, so onResult is moved into the callback,
        // and the SafePointer covers a panel deleted in the meantime.
        panel.fileChooser->launchAsync (flags, [safePanel = juce::Component::SafePointer<TopazPanel> (&panel),
                                                onResult = std::move (onResult)] (const juce::FileChooser& finished)
        {
            if (safePanel != nullptr)
                onResult (*safePanel, finished);
        });

        // Put back as soon as the launch call returns, without waiting for the user's choice.
        workingDirectory.setAsCurrentWorkingDirectory();
    }
}

void TopazPanel::chooseAndLoadPreset()
{
    // The callback captures nothing and gets the panel as an argument, so it runs only after
    // launchChooser has checked that the panel still exists.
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

    // Refreshed after a failed load as well, so the name shown follows whatever the preset store
    // now holds.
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
    // The count comes back through the second argument and the text through the return value. A
    // report does not mean that nothing was imported, so the card shows both.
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

    const auto folder = getExportFolder();

    if (folder == juce::File())
        return {};

    return getDirectChild (folder, base).withFileExtension (".twpreset");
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

    // Kept as a lambda because it runs either at once or later from the card's REPLACE button. By
    // then the panel may be gone, hence the SafePointer.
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

    // The comparison ignores case, so a name ending in ".TWPRESET" is written just as it was
    // typed.
    if (file.hasFileExtension ("twpreset"))
    {
        write (file);
        return;
    }

    // The chooser asked about overwriting the name as typed; the name with the extension
    // added has not been asked about yet.
    file = file.withFileExtension (".twpreset");

    // With no file of that name there is nothing to replace, so no question is needed.
    if (! file.exists())
    {
        write (file);
        return;
    }

    // The button's callback copies write and file, since both locals are gone by the time it is
    // pressed.
    showOverlay (std::make_unique<MessageDialog> ("EXPORT PRESET",
                                                  "A file called \"" + file.getFileName() + "\" already exists in "
                                                      + file.getParentDirectory().getFullPathName()
                                                      + ".\n\nReplace it with the current sound?",
                                                  "REPLACE", "CANCEL", [write, file] { write (file); }));
}

void TopazPanel::confirmDeleteUserPreset()
{
    const auto info = processor.presets.getCurrentPreset();

    // Checked here too, although the menu greys the item out: the file can disappear after the
    // menu was built.
    if (! currentPresetFileExists (info))
    {
        showMessage ("DELETE PRESET", "The current sound is not a saved user preset.");
        return;
    }

    // The file is taken now: a host may restore another sound before DELETE is pressed.
    const auto confirmedFile = info.file;
    const auto text = "Delete the user preset \"" + info.name + "\"?\n\n"
                      "It is moved to the trash, and the sound stays loaded until you choose another preset.";

    // The remembered file travels with the callback, so deleteUserPreset can compare it with the
    // preset that is current when DELETE is pressed.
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

    // deleteCurrentUserPreset takes no file and works on whatever is current, so without this
    // check a preset the user never confirmed could be deleted.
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
