/*
 * Checks how the first-run audio defaults change a device manager that is already playing, and
 * which stored audio settings count as a device state. Each row of the first test's table lists
 * fake device types in the order the manager receives them, with the type, buffer size and stored
 * choice expected afterwards. The manager is built and started from the row, the defaults are
 * applied once, and the outcome is read from both the live device and the manager's state XML. The
 * second test needs no devices and works on plain property sets.
 */
#include "app/FirstRunAudio.h"
#include "app/SavedMidiInputs.h"
#include "support/FakeAudioDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
    // Plain types only: gtest keeps the table until after JUCE's leak check at exit.
    struct FakeType
    {
        const char* name;
        std::vector<const char*> devices;
        // Sizes that the devices of this type refuse to open with. The empty default lets a row
        // leave the list out.
        std::vector<int> refusedBufferSizes {};
    };

    struct FirstRunCase
    {
        const char* label;
        std::vector<FakeType> types;
        const char* expectedType;
        int expectedBufferSize;
        // Whether the manager should hold an explicitly chosen setup at the end. It is false for
        // rows where no type name matches; a row that tries a twin without devices and falls back
        // still expects a stored type.
        bool choosesAType = true;
    };

    // gtest prints a parameter through this operator, so a failure shows the row's label instead
    // of raw bytes.
    std::ostream& operator<< (std::ostream& stream, const FirstRunCase& c) { return stream << c.label; }

    // The device manager starts as JUCE's holder leaves it: the first type with devices,
    // its default device at its default buffer size (512).
    std::unique_ptr<juce::AudioDeviceManager> makeStartedManager (const std::vector<FakeType>& types)
    {
        auto manager = std::make_unique<juce::AudioDeviceManager>();

        for (const auto& type : types)
        {
            std::vector<FakeAudio::DeviceSpec> devices;

            for (const auto* name : type.devices)
            {
                FakeAudio::DeviceSpec device;
                device.name = name;
                device.defaultBufferSize = 512;
                // The list is captured by value, so the device spec doesn't depend on the table
                // row it came from. An empty string accepts the size, and text is the reason for
                // refusing it.
                device.refuse = [refused = type.refusedBufferSizes] (double, int bufferSize)
                {
                    const auto isRefused = std::find (refused.begin(), refused.end(), bufferSize) != refused.end();
                    return isRefused ? juce::String ("Buffer size refused") : juce::String();
                };
                devices.push_back (std::move (device));
            }

            // Types go in before initialise, since JUCE creates the platform's real device types
            // when the list is still empty. Their order also decides which type the manager starts
            // on.
            manager->addAudioDeviceType (FakeAudio::makeType (type.name, std::move (devices)));
        }

        // No inputs, two outputs and no saved state; the last argument allows falling back to a
        // default device.
        manager->initialise (0, 2, nullptr, true);
        return manager;
    }

    juce::String storedDeviceType (juce::AudioDeviceManager& manager)
    {
        // JUCE returns null here until a setup has been explicitly chosen, which this helper turns
        // into an empty string.
        const auto state = manager.createStateXml();
        return state != nullptr ? state->getStringAttribute ("deviceType") : juce::String();
    }

    class FirstRunAudioTest : public testing::TestWithParam<FirstRunCase> {};
}

TEST_P (FirstRunAudioTest, PicksTheLowLatencyTypeOnlyWhenItOpensADevice)
{
    const auto& c = GetParam();
    auto manager = makeStartedManager (c.types);
    ASSERT_NE (manager->getCurrentAudioDevice(), nullptr);
    // A start at 512 makes a later 128 proof that the defaults changed something.
    ASSERT_EQ (manager->getCurrentAudioDevice()->getCurrentBufferSizeSamples(), 512);

    applyFirstRunAudioDefaults (*manager);

    EXPECT_EQ (manager->getCurrentAudioDeviceType(), juce::String (c.expectedType));
    ASSERT_NE (manager->getCurrentAudioDevice(), nullptr) << "the program would start silent";
    EXPECT_TRUE (manager->getCurrentAudioDevice()->isPlaying());
    EXPECT_EQ (manager->getCurrentAudioDevice()->getCurrentBufferSizeSamples(), c.expectedBufferSize);

    // What the holder saves as the chosen setup is the type that plays; without a switch
    // nothing counts as chosen.
    EXPECT_EQ (storedDeviceType (*manager), c.choosesAType ? juce::String (c.expectedType) : juce::String());
}

// In the last row the twin opens at 512 but refuses 128, so the type switch must survive while the
// size stays at 512. The labels become part of the test names, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (
    Types, FirstRunAudioTest,
    testing::Values (
        FirstRunCase { "TwinWithDevices",
                       { { "Fake Audio", { "A", "B" } }, { "Fake Audio (Low Latency Mode)", { "A", "B" } } },
                       "Fake Audio (Low Latency Mode)", 128 },
        FirstRunCase { "FirstOfTwoLowLatencyTypes",
                       { { "Fake Audio", { "A" } }, { "First (Low Latency)", { "L1" } }, { "Second (Low Latency)", { "L2" } } },
                       "First (Low Latency)", 128 },
        FirstRunCase { "TwinWithoutDevicesGivesWay",
                       { { "Fake Audio", { "A", "B" } }, { "Fake Audio (Low Latency Mode)", {} } },
                       "Fake Audio", 512 },
        FirstRunCase { "NoTwin",
                       { { "Fake Audio", { "A" } }, { "Other Audio", { "X" } } },
                       "Fake Audio", 512, false },
        FirstRunCase { "NameMatchIsCaseSensitive",
                       { { "Fake Audio", { "A" } }, { "Fake Audio (low latency mode)", { "A" } } },
                       "Fake Audio", 512, false },
        FirstRunCase { "RefusedBufferKeepsTheAcceptedSetup",
                       { { "Fake Audio", { "A" } }, { "Fake Audio (Low Latency Mode)", { "A" }, { 128 } } },
                       "Fake Audio (Low Latency Mode)", 512 }),
    [] (const testing::TestParamInfo<FirstRunCase>& caseInfo) { return std::string (caseInfo.param.label); });

TEST (SavedMidiInputs, OnlyASavedDeviceSetupCountsAsADeviceState)
{
    struct Case
    {
        const char* label;
        bool present;
        juce::String value;
        bool expected;
    };

    // A missing key and a key with an empty value are separate cases, since a property set tells
    // them apart. The WINDOW row is well-formed XML, so parsing alone isn't enough: the element's
    // tag has to match too.
    const Case cases[] = {
        { "absent", false, {}, false },
        { "empty, as JUCE stores a manager with no chosen device", true, {}, false },
        { "device setup", true, "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"default\"/>", true },
        { "device setup with MIDI inputs", true, "<DEVICESETUP deviceType=\"ALSA\"><MIDIINPUT name=\"Keys\"/></DEVICESETUP>", true },
        { "other element", true, "<WINDOW x=\"1\"/>", false },
        { "not XML", true, "ALSA", false },
    };

    for (const auto& c : cases)
    {
        juce::PropertySet settings;

        if (c.present)
            settings.setValue ("audioSetup", c.value);

        EXPECT_EQ (holdsDeviceState (settings), c.expected) << c.label;
    }
}
