#pragma once

#include "editor/AppPrefs.h"
#include "editor/overlays/Overlay.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class TopazWrenProcessor;

// The settings card: AUDIO, MIDI, INTERFACE and ABOUT pages behind tabs down its left side.
// With the standalone's device manager the AUDIO and MIDI pages drive the audio device;
// without one (inside a host) they explain what the host controls. The mode is fixed at
// construction. The pages' operations are split over several files by page.
class SettingsOverlay : public Overlay,
                        public juce::ChangeListener,
                        public juce::Timer
{
public:
    enum Page { audioPage = 0, midiPage = 1, interfacePage = 2, aboutPage = 3 };

    SettingsOverlay (TopazWrenProcessor& processorToUse, int page);
    ~SettingsOverlay() override;

    void paint (juce::Graphics& g) override;
    void layoutContent (juce::Rectangle<int> contentArea) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;

    void showPage (int page);
    void setWindowSize();

    // AUDIO and MIDI pages.
    void refreshAudioControls();
    void refreshMidiInputs();
    void updateStatusText();
    juce::String applyDeviceSetup (const std::function<void (juce::AudioDeviceManager::AudioDeviceSetup&)>& modifier);
    void setReduceLatency (bool on);
    void changeDriver();
    void restartAudio();

    std::function<void (double)> onScaleChange;
    TopazWrenProcessor& processor;
    juce::AudioDeviceManager* deviceManager = nullptr;
    std::shared_ptr<AppPrefs> prefs;
    int currentPage = audioPage;
    juce::TextButton tabs[4];
    juce::ComboBox driverBox, deviceBox, channelsBox, rateBox, bufferBox;
    juce::ToggleButton reduceLatencyToggle { "Reduce latency (smallest stable buffer, low-latency driver)" };
    juce::TextButton testNoteButton { "PLAY TEST NOTE" };
    juce::TextButton restartButton { "RESTART AUDIO" };
    juce::String statusText, latencyText, cpuText;
    juce::OwnedArray<juce::ToggleButton> midiToggles;
    juce::Array<juce::MidiDeviceInfo> midiInputs;
    juce::TextButton refreshButton { "REFRESH DEVICES" };
    int lastNoteOnCount = 0;
    int testNoteTicks = 0;
    float midiLevel = 0.0f;
    juce::ComboBox windowSizeBox;
    juce::TextEditor authorEditor;
    juce::TextButton openPresetsButton { "OPEN PRESETS FOLDER" };
    juce::TextButton rescanButton { "RESCAN PRESETS" };
    juce::TextButton openRecordingsButton { "OPEN RECORDINGS FOLDER" };
    bool updating = false;
    juce::Array<juce::Component*> audioControls, midiControls, interfaceControls;

    // The INTERFACE page's folder texts, resolved on showing (resolving creates folders).
    juce::String presetsFolderText, recordingsFolderText;

    // Lists the MIDI inputs; tests replace it.
    static std::function<juce::Array<juce::MidiDeviceInfo>()> listMidiInputs;

    // The test note: channel 1, A4.
    static constexpr int testNoteChannel = 1;
    static constexpr int testNoteNumber = 69;
    static constexpr int testNoteLengthInTicks = 6;

    // Geometry inside the content area, in design units.
    static constexpr int rowHeight = 54;
    static constexpr int tabColumnWidth = 196;
    static constexpr int controlColumnOffset = 210;

private:
    juce::Rectangle<int> rightArea() const;
    static int rowY (juce::Rectangle<int> content, int row);
    juce::Rectangle<int> labelBounds (int row) const;
    juce::Rectangle<int> controlBounds (int row) const;

    void addTabs();
    void addAudioControls();
    void addMidiControls();
    void addInterfaceControls();
    void addWindowSizeBox();
    void addAuthorEditor();
    void addFolderButtons();
    void installAudioCallbacks();

    void layoutAudioControls (juce::Rectangle<int> content, juce::Rectangle<int> right);
    void layoutMidiControls (juce::Rectangle<int> content, juce::Rectangle<int> right);
    void layoutInterfaceControls (juce::Rectangle<int> right);

    void resolveFolderTexts();
    void playTestNote();
    void releaseTestNote();
    void followMidiActivity();

    // AUDIO page refill, by box.
    void fillDriverBox();
    void fillDeviceBox();
    void fillOpenDeviceBoxes (juce::AudioIODevice& device);
    void onDeviceChosen();
    void onChannelsChosen();
    void onRateChosen();
    void onBufferChosen();
    void switchToLowLatencyType();
    void returnToNormalType();

    void paintRowLabel (juce::Graphics& g, const juce::String& text, int row) const;
    void paintAudioPage (juce::Graphics& g);
    void paintHostAudioPage (juce::Graphics& g);
    void paintMidiPage (juce::Graphics& g);
    void paintInterfacePage (juce::Graphics& g);
    void paintAboutPage (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsOverlay)
};
