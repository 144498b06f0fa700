#include "editor/desktop/FolderOpener.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace
{
    // setsid --fork starts the program in a session of its own and exits at once, so the
    // program is never our child: the file manager outlives us or this plug-in's code
    // without a zombie or a thread left waiting for it, and our terminal's Ctrl+C misses it.
    const char* const sessionStarter = "setsid";

    // True when exec would find the program: a path to an executable file, or a name on PATH.
    bool canRun (const juce::String& program)
    {
        const auto isExecutableFile = [] (const juce::File& file)
        {
            return file.existsAsFile() && ::access (file.getFullPathName().toRawUTF8(), X_OK) == 0;
        };

        if (program.containsChar ('/'))
            return isExecutableFile (juce::File::getCurrentWorkingDirectory().getChildFile (program));

        for (const auto& folder : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
            if (folder.isNotEmpty() && isExecutableFile (juce::File::getCurrentWorkingDirectory().getChildFile (folder).getChildFile (program)))
                return true;

        return false;
    }

    // Starts setsid and reaps it; it ends as soon as it has forked the program.
    bool spawnInOwnSession (std::vector<char*>& argv)
    {
        posix_spawnattr_t attributes;

        if (::posix_spawnattr_init (&attributes) != 0)
            return false;

        sigset_t noSignals;
        ::sigemptyset (&noSignals);
        ::posix_spawnattr_setsigmask (&attributes, &noSignals);
        ::posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGMASK);

        pid_t starter = 0;
        const auto result = ::posix_spawnp (&starter, argv[0], nullptr, &attributes, argv.data(), environ);
        ::posix_spawnattr_destroy (&attributes);

        if (result != 0)
            return false;

        int status = 0;

        while (::waitpid (starter, &status, 0) < 0)
            if (errno != EINTR)
                return false;

        return WIFEXITED (status) && WEXITSTATUS (status) == 0;
    }
}

namespace FolderOpener
{
    juce::StringArray makeCommand (const juce::File& folder)
    {
        return { "xdg-open", folder.getFullPathName() };
    }

    bool open (const juce::File& folder)
    {
        if (! folder.getFullPathName().startsWithChar ('/') || ! folder.isDirectory())
            return false;

        const auto& launch = launcher();
        return launch != nullptr && launch (makeCommand (folder));
    }

    Launcher& launcher()
    {
        static Launcher current = spawnDetached;
        return current;
    }

    bool spawnDetached (const juce::StringArray& arguments)
    {
        if (arguments.isEmpty() || ! canRun (arguments[0]))
            return false;

        std::vector<std::string> storage { sessionStarter, "--fork" };

        for (const auto& argument : arguments)
            storage.emplace_back (argument.toStdString());

        std::vector<char*> argv;

        for (auto& argument : storage)
            argv.push_back (argument.data());

        argv.push_back (nullptr);
        return spawnInOwnSession (argv);
    }
}
