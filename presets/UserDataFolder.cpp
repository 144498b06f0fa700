/*
 * Finds a place on disk for the user's files and builds the paths and file dialogs that go with
 * it. getUserDataFolder tries three base folders in turn and takes the first in which
 * findWritableDataFolder can find or create a writable sub-folder. getUserPresetFile joins that
 * folder to a cleaned preset name through getDirectChild, which refuses names that would lead
 * elsewhere.
 */
#include "presets/UserDataFolder.h"

#include "presets/PresetFile.h"
#include "product/ProductIdentity.h"

namespace
{
    juce::File findWritableDataFolder (const juce::File& base, const juce::String& subFolder)
    {
        const auto folder = base.getChildFile (ProductIdentity::company).getChildFile ("Topaz Wren").getChildFile (subFolder);

        // createDirectory runs only when the folder is missing, and makes missing parents too. An
        // empty File sends the caller on to its next base.
        if (! folder.isDirectory() && ! folder.createDirectory())
            return {};

        return folder.hasWriteAccess() ? folder : juce::File();
    }

    std::unique_ptr<juce::FileChooser> makePresetChooser (const juce::String& title, juce::File start,
                                                          const juce::String& patterns)
    {
        return std::make_unique<juce::FileChooser> (title, start, patterns, true, false, nullptr);
    }
}

juce::File getUserDataFolder (const juce::String& subFolder)
{
    for (const auto location : { juce::File::userDocumentsDirectory,
                                 juce::File::userApplicationDataDirectory,
                                 juce::File::tempDirectory })
    {
        const auto base = juce::File::getSpecialLocation (location);

        // A fresh account may have no configuration folder yet; without this the files
        // would land in the temporary folder, which a reboot empties.
        if (location == juce::File::userApplicationDataDirectory && base != juce::File() && ! base.exists())
            base.createDirectory();

        if (base == juce::File() || ! base.isDirectory())
            continue;

        const auto folder = findWritableDataFolder (base, subFolder);

        if (folder != juce::File())
            return folder;
    }

    // Reached when no base gave a writable folder. This path is neither created nor tested here,
    // so its existence can't be taken for granted.
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Topaz Wren " + subFolder);
}

juce::File getDirectChild (const juce::File& folder, const juce::String& fileName)
{
    const auto folderPath = folder.getFullPathName();

    // A separator anywhere in the name is refused, so "a/b" gives an empty File rather than a file
    // one level down.
    if (! folderPath.startsWithChar (juce::File::getSeparatorChar())
        || fileName.isEmpty() || fileName == "." || fileName == ".."
        || fileName.containsChar (juce::File::getSeparatorChar()))
        return {};

    return juce::File::createFileWithoutCheckingPath (juce::File::addTrailingSeparator (folderPath) + fileName);
}

juce::File getUserPresetFile (const juce::String& name)
{
    // The extension keeps the file name from being empty, "." or "..", so an empty File comes from
    // a separator in the name or a folder path that is not absolute.
    return getDirectChild (getUserDataFolder ("Presets"), sanitisePresetName (name) + ".twpreset");
}

std::unique_ptr<juce::FileChooser> makeLoadPresetChooser (juce::File start)
{
    return makePresetChooser ("Load a Topaz Wren preset", start, "*.twpreset;*.xml");
}

std::unique_ptr<juce::FileChooser> makeImportPresetsChooser (juce::File start)
{
    return makePresetChooser ("Import Topaz Wren presets", start, "*.twpreset;*.xml");
}

std::unique_ptr<juce::FileChooser> makeExportPresetChooser (juce::File start)
{
    return makePresetChooser ("Export preset", start, "*.twpreset");
}
