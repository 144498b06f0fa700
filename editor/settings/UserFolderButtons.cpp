/*
 * Resolves a user data folder by name and hands it to the opener unless its path is empty.
 */
#include "editor/settings/UserFolderButtons.h"

#include "editor/desktop/FolderOpener.h"
#include "presets/UserDataFolder.h"

bool openUserDataFolder (const juce::String& subFolder)
{
    const auto folder = getUserDataFolder (subFolder);
    return folder.getFullPathName().isNotEmpty() && FolderOpener::open (folder);
}
