#include "editor/desktop/FolderOpener.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>

namespace
{
    // Replaces the launcher for one test and records what it was asked to start.
    struct RecordingLauncher
    {
        RecordingLauncher()
            : saved (FolderOpener::launcher())
        {
            FolderOpener::launcher() = [this] (const juce::StringArray& arguments)
            {
                calls.add (arguments.joinIntoString ("|"));
                return true;
            };
        }

        ~RecordingLauncher() { FolderOpener::launcher() = saved; }

        FolderOpener::Launcher saved;
        juce::StringArray calls;
    };
}

TEST (FolderOpener, OpensOnlyAnExistingDirectoryAsOneArgument)
{
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("opener", {});
    const auto odd = base.getChildFile ("a \"q\" $(touch x) `id` $HOME; b");
    ASSERT_TRUE (odd.createDirectory());

    const auto program = base.getChildFile ("run-me.sh");
    ASSERT_TRUE (program.replaceWithText ("#!/bin/sh\ntouch \"$0.ran\"\n"));
    ::chmod (program.getFullPathName().toRawUTF8(), 0755);

    const struct
    {
        const char* what;
        juce::File target;
        bool opens;
    } cases[] {
        { "directory with shell characters", odd, true },
        { "missing folder", base.getChildFile ("gone"), false },
        { "executable file", program, false },
        { "empty", juce::File(), false },
    };

    for (const auto& c : cases)
    {
        RecordingLauncher launcher;
        EXPECT_EQ (FolderOpener::open (c.target), c.opens) << c.what;
        EXPECT_EQ (launcher.calls.size(), c.opens ? 1 : 0) << c.what;

        if (c.opens)
        {
            EXPECT_EQ (launcher.calls[0], "xdg-open|" + c.target.getFullPathName()) << c.what;
        }
    }

    EXPECT_FALSE (base.getChildFile ("run-me.sh.ran").exists());
    base.deleteRecursively();
}

TEST (FolderOpener, SpawnPassesArgumentsVerbatimWithoutAShell)
{
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("spawn", {});
    ASSERT_TRUE (base.createDirectory());
    const auto target = base.getChildFile ("made by $(echo touch) `x`");

    ASSERT_TRUE (FolderOpener::spawnDetached ({ "touch", target.getFullPathName() }));

    const auto end = juce::Time::getMillisecondCounter() + 5000;

    while (! target.exists() && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (5);

    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (base.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // Nothing is left for this process to reap: the program is not our child.
    errno = 0;
    EXPECT_EQ (::waitpid (-1, nullptr, WNOHANG), -1);
    EXPECT_EQ (errno, ECHILD);
    base.deleteRecursively();
}
