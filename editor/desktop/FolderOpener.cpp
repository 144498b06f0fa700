#include "editor/desktop/FolderOpener.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
    // The program starts with no signals blocked, in a session of its own (a process group
    // where sessions cannot be set): a Ctrl+C or hang-up from our terminal does not reach it.
   #ifdef POSIX_SPAWN_SETSID
    constexpr short spawnFlags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID;
   #else
    constexpr short spawnFlags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP;
   #endif

    // Waits for the program on a thread of its own: it leaves no zombie behind, and the
    // caller (the message thread) never waits for it.
    void reapWhenItEnds (pid_t program)
    {
        try
        {
            std::thread ([program]
            {
                int status = 0;

                while (::waitpid (program, &status, 0) < 0 && errno == EINTR) {}
            }).detach();
        }
        catch (const std::system_error&) {}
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
        if (arguments.isEmpty())
            return false;

        std::vector<std::string> storage;

        for (const auto& argument : arguments)
            storage.emplace_back (argument.toStdString());

        std::vector<char*> argv;

        for (auto& argument : storage)
            argv.push_back (argument.data());

        argv.push_back (nullptr);

        posix_spawnattr_t attributes;

        if (::posix_spawnattr_init (&attributes) != 0)
            return false;

        sigset_t noSignals;
        ::sigemptyset (&noSignals);
        ::posix_spawnattr_setsigmask (&attributes, &noSignals);
        ::posix_spawnattr_setflags (&attributes, spawnFlags);

        pid_t program = 0;
        const auto result = ::posix_spawnp (&program, argv[0], nullptr, &attributes, argv.data(), environ);
        ::posix_spawnattr_destroy (&attributes);

        if (result != 0)
            return false;

        reapWhenItEnds (program);
        return true;
    }
}
