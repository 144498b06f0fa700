#pragma once

#include "editor/AppPrefs.h"
#include "editor/EditorHooks.h"
#include "editor/settings/SettingsOverlay.h"
#include "support/EditorHarness.h"
#include "support/FakeAudioDevices.h"

#include <memory>
#include <vector>

// A settings card over a processor of the chosen wrapper, with a device manager of fake
// types behind `standaloneDeviceManager` (published in both modes: the plug-in must ignore
// it), a counting `saveSettingsHook` and cleared preferences.
class SettingsRig
{
public:
    enum class Mode { standalone, plugin };

    static std::vector<std::unique_ptr<FakeAudio::DeviceType>> oneFakeType (FakeAudio::DeviceSpec spec = {})
    {
        std::vector<std::unique_ptr<FakeAudio::DeviceType>> types;
        types.push_back (FakeAudio::makeType ("Fake Audio", { spec }));
        return types;
    }

    explicit SettingsRig (Mode modeToUse, std::vector<std::unique_ptr<FakeAudio::DeviceType>> types = oneFakeType())
        : mode (modeToUse),
          harness (EditorTest::EditorHarness::Editor::none,
                   mode == Mode::standalone ? juce::AudioProcessor::wrapperType_Standalone
                                            : juce::AudioProcessor::wrapperType_VST3)
    {
        sharedPrefs->properties->clear();

        if (! types.empty())
            FakeAudio::addTypesAndOpenFirst (manager, std::move (types));

        standaloneDeviceManager = &manager;
        saveSettingsHook = [this] { ++hookCalls; };
    }

    ~SettingsRig()
    {
        overlay.reset();
        standaloneDeviceManager = nullptr;
        saveSettingsHook = nullptr;
        SettingsOverlay::listMidiInputs = [] { return juce::MidiInput::getAvailableDevices(); };
    }

    // A new card on the page, laid out on the 1320 x 908 panel.
    SettingsOverlay& open (int page)
    {
        overlay.reset();
        overlay = std::make_unique<SettingsOverlay> (harness.processor(), page);
        overlay->setBounds (0, 0, 1320, 908);
        return *overlay;
    }

    // The card in a window of its own, for input through the peer.
    SettingsOverlay& openMounted (int page)
    {
        auto& card = open (page);
        harness.mount (card, 1320, 908);
        return card;
    }

    juce::AudioIODevice* device()        { return manager.getCurrentAudioDevice(); }
    juce::PropertiesFile& prefs()         { return *sharedPrefs->properties; }

    std::shared_ptr<AppPrefs> sharedPrefs = getSharedPrefs();
    Mode mode;
    EditorTest::EditorHarness harness;
    juce::AudioDeviceManager manager;
    int hookCalls = 0;
    std::unique_ptr<SettingsOverlay> overlay;
};
