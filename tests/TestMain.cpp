#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // Every test process gets a fresh home and temporary folder, set before JUCE resolves
    // any path, so no test ever reads or writes the real user's files.
    std::string isolateUserFolders()
    {
        const char* base = std::getenv ("TMPDIR");
        std::string pattern = std::string (base != nullptr && *base != 0 ? base : "/tmp") + "/topaz-test-XXXXXX";

        if (mkdtemp (pattern.data()) == nullptr)
            std::abort();

        const auto home = pattern + "/home";
        const auto temp = pattern + "/tmp";

        if (mkdir (home.c_str(), 0700) != 0 || mkdir (temp.c_str(), 0700) != 0)
            std::abort();

        setenv ("HOME", home.c_str(), 1);
        setenv ("TMPDIR", temp.c_str(), 1);
        setenv ("TOPAZ_TEST_ROOT", pattern.c_str(), 1);

        for (const char* name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR" })
            unsetenv (name);

        return pattern;
    }
}

int main (int argc, char** argv)
{
    const auto root = isolateUserFolders();
    testing::InitGoogleTest (&argc, argv);
    int result = 0;

    {
        // One JUCE message manager for the whole run, so async updates and timers work.
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    std::error_code ignored;
    std::filesystem::remove_all (root, ignored);
    return result;
}
