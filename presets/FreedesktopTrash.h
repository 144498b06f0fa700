#pragma once

#include <juce_core/juce_core.h>

// The user's home trash in the freedesktop.org layout: the
// trashed files in Trash/files and one Trash/info/<name>.trashinfo record for each, saying
// where the file came from and when it was trashed.
namespace FreedesktopTrash
{
    // $XDG_DATA_HOME/Trash when that variable holds an absolute path, else ~/.local/share/Trash.
    juce::File getHomeTrashFolder();

    // Moves a file into the home trash under a name free in both folders, writing its record
    // first. Returns the file's place in the trash, or an empty File when it could not be
    // moved; the file is then left where it was.
    juce::File moveToTrash (const juce::File& file);

    // An absolute path as the record's Path= key holds it: UTF-8, percent-encoded.
    juce::String encodeTrashPath (const juce::String& absolutePath);
}
