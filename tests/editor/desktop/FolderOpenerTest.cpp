/*
 * Checks how a folder is handed to the desktop and how programs are started for it. The first test
 * swaps the shared launcher for RecordingLauncher, so the arguments open builds can be read
 * without starting anything. The others call spawnDetached with real commands and judge it by its
 * return value, by the files those commands leave and by whether a child process remains. Spawned
 * programs run on their own, so their effects are polled for with a deadline.
 */
#include "editor/desktop/FolderOpener.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    // Replaces the launcher for one test and records what it was asked to start.
    struct RecordingLauncher
    {
        RecordingLauncher()
            : saved (FolderOpener::launcher())
        {
            // The lambda keeps this, so the object must stay where it is while installed. The
            // destructor puts the saved launcher back before calls is destroyed.
            FolderOpener::launcher() = [this] (const juce::StringArray& arguments)
            {
                // The bar shows where one argument ends: a path with spaces stays one piece, as in
                // "xdg-open|/tmp/a b".
                calls.add (arguments.joinIntoString ("|"));
                return true;
            };
        }

        ~RecordingLauncher() { FolderOpener::launcher() = saved; }

        FolderOpener::Launcher saved;
        juce::StringArray calls;
    };

    // True once this process has no child left, running or zombie, within the time given.
    // Looks without reaping, so a child nobody reaps stays visible.
    bool noChildLeftWithin (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        for (;;)
        {
            siginfo_t info {};
            errno = 0;

            // A running child makes waitid return 0 because of WNOHANG, and a zombie does so too,
            // as WNOWAIT leaves it in place. Only ECHILD says there is no child at all. P_ALL
            // covers the whole process, so a child left by another test would count here.
            if (::waitid (P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == ECHILD)
                return true;

            if (juce::Time::getMillisecondCounter() >= end)
                return false;

            juce::Thread::sleep (5);
        }
    }

    juce::File waitForFile (const juce::File& file)
    {
        const auto end = juce::Time::getMillisecondCounter() + 5000;

        // A shell redirection creates its file empty before the command writes, so existence alone
        // is too early. After the deadline the file is returned anyway, and the caller has to
        // check the content.
        while (! (file.existsAsFile() && file.getSize() > 0) && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (5);

        return file;
    }
}

TEST (FolderOpener, OpensOnlyAnExistingDirectoryAsOneArgument)
{
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("opener", {});
    // A shell would expand the substitutions and $HOME and split at the semicolon. The path must
    // arrive unchanged as a single argument.
    const auto odd = base.getChildFile ("a \"q\" $(touch x) `id` $HOME; b");
    ASSERT_TRUE (odd.createDirectory());

    // If run, the script leaves run-me.sh.ran beside itself, and the check after the loop looks
    // for that file.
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
        // A new recorder for each case starts with an empty list, so the expected count is 1 or 0
        // and never a running total.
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
    // Exactly one entry rules out a split path, which would have made touch create several files.
    EXPECT_EQ (base.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // The program is reaped when it ends without this process waiting for it.
    EXPECT_TRUE (noChildLeftWithin (5000));
    base.deleteRecursively();
}

TEST (FolderOpener, SpawnedProgramRunsOutsideOurProcessGroup)
{
    // A Ctrl+C at our terminal goes to our process group; the file manager must not get it.
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("group", {});
    ASSERT_TRUE (base.createDirectory());
    const auto report = base.getChildFile ("group");

    // The argument after the script becomes $0, so the path never passes through shell syntax.
    // Field 5 of /proc/<pid>/stat is the process group: "812 (sh) S 800 812" gives 812.
    ASSERT_TRUE (FolderOpener::spawnDetached ({ "sh", "-c", "cut -d' ' -f5 /proc/$$/stat > \"$0\"", report.getFullPathName() }));

    const auto group = waitForFile (report).loadFileAsString().trim();
    // getIntValue turns empty or non-numeric text into 0, which would differ from our group and
    // pass the next check, so the digits are checked first.
    EXPECT_TRUE (group.containsOnly ("0123456789") && group.isNotEmpty()) << group;
    EXPECT_NE (group.getIntValue(), (int) ::getpgrp());
    EXPECT_TRUE (noChildLeftWithin (5000));
    base.deleteRecursively();
}

TEST (FolderOpener, SpawnReportsWhatCannotStart)
{
    // The return value alone is not enough: a process forked before the failure was noticed must
    // be gone as well. The directory exists, yet cannot be executed.
    const struct
    {
        const char* what;
        juce::StringArray arguments;
    } cases[] {
        { "no program", {} },
        { "missing program", { "topaz-no-such-program", "/" } },
        { "directory as program", { juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName() } },
    };

    for (const auto& c : cases)
    {
        EXPECT_FALSE (FolderOpener::spawnDetached (c.arguments)) << c.what;
        EXPECT_TRUE (noChildLeftWithin (1000)) << c.what;
    }
}
