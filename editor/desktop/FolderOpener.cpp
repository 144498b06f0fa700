#include "editor/desktop/FolderOpener.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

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

        // Everything the children use is prepared before fork: between fork and exec only
        // async-signal-safe calls are made.
        std::vector<std::string> storage;

        for (const auto& argument : arguments)
            storage.emplace_back (argument.toStdString());

        std::vector<char*> argv;

        for (auto& argument : storage)
            argv.push_back (argument.data());

        argv.push_back (nullptr);

        // The intermediate child starts the program and exits at once; we reap it here, and
        // the program, now without a parent, is reaped by the system.
        const auto child = ::fork();

        if (child < 0)
            return false;

        if (child == 0)
        {
            const auto program = ::fork();

            if (program == 0)
            {
                ::execvp (argv[0], argv.data());
                ::_exit (127);
            }

            ::_exit (program < 0 ? 1 : 0);
        }

        int status = 0;

        while (::waitpid (child, &status, 0) < 0 && errno == EINTR) {}

        return WIFEXITED (status) && WEXITSTATUS (status) == 0;
    }
}
