#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A fresh home and temporary folder for the whole test process, set before JUCE resolves any
// path, so no test ever reads or writes the real user's files. Removed when it goes.
class IsolatedUserFolders
{
public:
    IsolatedUserFolders()
    {
        const char* base = std::getenv ("TMPDIR");
        root = std::string (base != nullptr && *base != 0 ? base : "/tmp") + "/topaz-test-XXXXXX";

        if (mkdtemp (root.data()) == nullptr)
            std::abort();

        const auto home = root + "/home";
        const auto temp = root + "/tmp";

        if (mkdir (home.c_str(), 0700) != 0 || mkdir (temp.c_str(), 0700) != 0)
            std::abort();

        setenv ("HOME", home.c_str(), 1);
        setenv ("TMPDIR", temp.c_str(), 1);
        setenv ("TOPAZ_TEST_ROOT", root.c_str(), 1);

        for (const char* name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR" })
            unsetenv (name);
    }

    ~IsolatedUserFolders()
    {
        std::error_code ignored;
        std::filesystem::remove_all (root, ignored);
    }

private:
    std::string root;
};
