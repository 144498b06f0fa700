#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Shows a folder in the desktop's file manager. Only an existing directory is opened, and
// its path reaches xdg-open as the one argument, with no shell that could read it as code.
// Failures are not reported.
namespace FolderOpener
{
    // Starts a program from its argument list (program first); false when it could not start.
    using Launcher = std::function<bool (const juce::StringArray& arguments)>;

    // The program and arguments that show this folder.
    juce::StringArray makeCommand (const juce::File& folder);

    // True when the launcher was asked to show the folder.
    bool open (const juce::File& folder);

    // The launcher that open() uses: spawnDetached unless a test replaced it.
    Launcher& launcher();

    // Runs the program from its argument list, without a shell and without waiting for it,
    // in a session of its own that is not our child, so no zombie process is left behind.
    // False when the program cannot be found or run.
    bool spawnDetached (const juce::StringArray& arguments);
}
