#include "editor/settings/UserFolderButtons.h"

#include "presets/UserDataFolder.h"

void openUserDataFolder (const juce::String& subFolder)
{
    const auto folder = getUserDataFolder (subFolder);

    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return;

    // The shared folder opener lands with the FILE menu.
}
