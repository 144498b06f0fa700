/*
 * Checks when the shared preferences reach the disk, what they return for a good, missing or
 * broken file, and that concurrent callers get the same object. The tests put a file in place
 * before asking for the preferences, and drop their references to force a write or a fresh load.
 * Disk contents are checked by parsing the file directly, so a value held only in memory can't
 * pass as saved. The last two tests cover the version label and the standalone hooks, which must
 * stay empty when only the plug-in editor is open.
 */
#include "editor/AppPrefs.h"
#include "editor/EditorHooks.h"
#include "editor/VersionLabel.h"
#include "support/EditorHarness.h"

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace
{
    // The path the preferences must use on Linux (the private test home's ~/.config).
    juce::File expectedPrefsFile()
    {
        return juce::File ("~/.config/Corvid Lane/Topaz Wren Preferences.settings");
    }

    // A key's text as it stands on disk now, or nothing when the file or key is missing.
    std::optional<juce::String> storedOnDisk (const char* key)
    {
        // Expects entries such as VALUE with name "uiScale" and val "1.3" directly under the root.
        // A file that is missing or doesn't parse gives a null document and so no value.
        if (auto xml = juce::parseXML (expectedPrefsFile()))
            for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
                if (value->getStringAttribute ("name") == key)
                    return value->getStringAttribute ("val");

        return std::nullopt;
    }

    // A leftover file would feed its values to the next test. References held by a test body are
    // released before TearDown, so the write this triggers happens before the file is deleted.
    struct AppPrefsTest : testing::Test
    {
        void SetUp() override
        {
            expectedPrefsFile().deleteFile();
        }

        void TearDown() override
        {
            expectedPrefsFile().deleteFile();
        }
    };
}

TEST_F (AppPrefsTest, DroppingTheLastReferenceWritesAtOnce)
{
    auto prefs = getSharedPrefs();
    prefs->properties->setValue (PrefKeys::author, "Ada Fenwick");
    // Nothing may be on disk yet, which ties the write below to the release of the last reference.
    EXPECT_FALSE (storedOnDisk (PrefKeys::author).has_value()) << "saved before the delay";

    prefs.reset();

    EXPECT_EQ (storedOnDisk (PrefKeys::author), juce::String ("Ada Fenwick"));
}

TEST_F (AppPrefsTest, HoldersShareOneInstanceAndLaterInstancesReadTheFile)
{
    auto first = getSharedPrefs();
    auto second = getSharedPrefs();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first, second);

    first->properties->setValue (PrefKeys::uiScale, 1.3);
    EXPECT_DOUBLE_EQ (second->properties->getDoubleValue (PrefKeys::uiScale), 1.3);

    // Both references must go. If one stayed, the next call could return the same object and 1.3
    // would come from memory instead of the file.
    first.reset();
    second.reset();

    auto later = getSharedPrefs();
    EXPECT_DOUBLE_EQ (later->properties->getDoubleValue (PrefKeys::uiScale), 1.3);

    // A held instance saves on its own once changes have rested for 800 ms.
    later->properties->setValue (PrefKeys::normalType, "ALSA");
    // 400 ms is half the delay, so the value must still be missing. The 3000 ms limit afterwards
    // leaves slack for a slow machine.
    EditorTest::EditorHarness::pump (400);
    EXPECT_FALSE (storedOnDisk (PrefKeys::normalType).has_value()) << "saved before the delay";
    EXPECT_TRUE (TestSupport::pumpUntil ([] { return storedOnDisk (PrefKeys::normalType).has_value(); }, 3000));
    EXPECT_EQ (storedOnDisk (PrefKeys::normalType), juce::String ("ALSA"));
}

TEST_F (AppPrefsTest, FrozenFileReadsEveryKey)
{
    const auto fixtures = juce::SystemStats::getEnvironmentVariable ("TOPAZ_FIXTURES", {});

    if (fixtures.isEmpty())
        GTEST_SKIP() << "TOPAZ_FIXTURES is not set";

    const auto frozen = juce::File (fixtures).getChildFile ("prefs/Topaz Wren Preferences.settings");
    // The folder may not exist yet in a new test home. The copy has to be in place before the
    // first getSharedPrefs call.
    ASSERT_TRUE (expectedPrefsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (frozen.copyFileTo (expectedPrefsFile()));

    auto prefs = getSharedPrefs();
    const auto& p = *prefs->properties;
    // The expected scale, buffer size and latency flag differ from their fallbacks (1.15 against
    // 0.0, 512 against 256, true against false), so a key that wasn't read shows up as a failure.
    EXPECT_DOUBLE_EQ (p.getDoubleValue (PrefKeys::uiScale, PrefDefaults::uiScale), 1.15);
    EXPECT_EQ (p.getValue (PrefKeys::author), "Ada Fenwick");
    EXPECT_TRUE (p.getBoolValue (PrefKeys::reduceLatency, false));
    EXPECT_EQ (p.getIntValue (PrefKeys::normalBuffer, PrefDefaults::normalBuffer), 512);
    EXPECT_EQ (p.getValue (PrefKeys::normalType), "JACK");
}

TEST_F (AppPrefsTest, MissingOrGarbageFileReadsTheDefaults)
{
    for (const auto* content : { "", "<PROPERTIES><VALUE name=\"uiScale\"", "\x01\x02 not a settings file" })
    {
        SCOPED_TRACE (content);
        expectedPrefsFile().deleteFile();

        // The entry without any characters writes nothing, so that pass covers the missing file.
        if (*content != 0)
        {
            ASSERT_TRUE (expectedPrefsFile().getParentDirectory().createDirectory());
            ASSERT_TRUE (expectedPrefsFile().replaceWithText (content));
        }

        // Declared inside the loop so the reference is dropped after each pass and the next one
        // loads its own file.
        auto prefs = getSharedPrefs();
        auto& p = *prefs->properties;
        EXPECT_TRUE (p.getAllProperties().getAllKeys().isEmpty());
        EXPECT_DOUBLE_EQ (p.getDoubleValue (PrefKeys::uiScale, PrefDefaults::uiScale), 0.0);
        EXPECT_EQ (p.getValue (PrefKeys::author), "");
        EXPECT_FALSE (p.getBoolValue (PrefKeys::reduceLatency, false));
        EXPECT_EQ (p.getIntValue (PrefKeys::normalBuffer, PrefDefaults::normalBuffer), 256);
        EXPECT_EQ (p.getValue (PrefKeys::normalType), "");
    }
}

TEST (AppPrefsThreading, ConcurrentFirstCallsMakeOneInstance)
{
    constexpr int threadCount = 8;
    std::vector<std::shared_ptr<AppPrefs>> seen (threadCount);
    std::atomic<int> ready { 0 };
    std::vector<std::thread> threads;

    for (int i = 0; i < threadCount; ++i)
        threads.emplace_back ([&, i]
        {
            // Each thread counts itself in and spins until all 8 have arrived, so the calls
            // overlap. Otherwise the first could finish before the others begin.
            ++ready;
            while (ready.load() < threadCount) {}
            // Each thread writes only its own slot, so the vector needs no lock; it is read after
            // the joins.
            seen[(size_t) i] = getSharedPrefs();
        });

    for (auto& t : threads)
        t.join();

    for (const auto& prefs : seen)
        EXPECT_EQ (prefs, seen.front());
}

TEST (VersionLabel, IsTheLetterVTheProjectVersionAndTheEditionWord)
{
    // The first check follows the version set by the build. The second pins the exact text, so a
    // new version number means editing it here.
    EXPECT_EQ (makeVersionLabel(), "v" + juce::String (TOPAZ_PROJECT_VERSION) + " Vesper");
    EXPECT_EQ (makeVersionLabel(), "v1.1.2 Vesper");
}

TEST (EditorHooks, StayEmptyInThePlugIn)
{
    EditorTest::EditorHarness harness;
    harness.mountEditor();
    // Gives work the editor posted to the message loop a chance to run before the hooks are
    // checked.
    EditorTest::EditorHarness::pump (50);

    EXPECT_EQ (standaloneDeviceManager, nullptr);
    EXPECT_FALSE (saveSettingsHook);
}
