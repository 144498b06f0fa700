/*
 * Starts, runs and ends the standalone program around JUCE's standalone window. Start-up builds
 * the window on the settings file, adjusts MIDI and audio choices through the window's plug-in
 * holder and hands the editor its hooks before the window shows. Shutdown clears those hooks
 * before it destroys the window they point into, and writes the settings file after that. A quit
 * request can take more than one round, since open modal components are dismissed first.
 */
#include "app/TopazStandaloneApp.h"

#include "app/FirstRunAudio.h"
#include "app/SavedMidiInputs.h"
#include "editor/EditorHooks.h"
#include "editor/SettingsFiles.h"
#include "editor/VersionLabel.h"
#include "editor/look/Palette.h"
#include "engine/processor/TopazWrenProcessor.h"
#include "product/ProductIdentity.h"

namespace
{
    const char* const applicationName = ProductIdentity::name;
    constexpr int settingsSaveDelayMilliseconds = 3000;
    constexpr int quitRetryMilliseconds = 100;

    juce::String makeWindowTitle()
    {
        return juce::String ("Topaz Wren  -  ") + ProductIdentity::company + "  (" + makeVersionLabel() + ")";
    }

    juce::AudioDeviceManager::AudioDeviceSetup makePreferredSetup()
    {
        juce::AudioDeviceManager::AudioDeviceSetup setup;
        setup.sampleRate = 48000.0;
        setup.bufferSize = 128;
        setup.useDefaultInputChannels = true;
        setup.useDefaultOutputChannels = true;
        return setup;
    }

    juce::Array<juce::StandalonePluginHolder::PluginInOuts> makeChannelConfiguration()
    {
        juce::Array<juce::StandalonePluginHolder::PluginInOuts> channels;
        // No inputs and two outputs: the program runs as a stereo instrument.
        channels.add ({ 0, 2 });
        return channels;
    }

    // JUCE sized the window for its own title bar and border; the native title bar hands
    // that room to the content, so the editor gets back the size its scale gave it.
    void useNativeTitleBar (juce::StandaloneFilterWindow& window)
    {
        auto* editor = window.getAudioProcessor()->getActiveEditor();
        const auto editorSize = editor != nullptr ? editor->getLocalBounds() : juce::Rectangle<int>();

        window.setUsingNativeTitleBar (true);

        if (editor != nullptr)
            editor->setSize (editorSize.getWidth(), editorSize.getHeight());
    }
}

TopazStandaloneApp::TopazStandaloneApp()
    : appProperties (openSettingsFile (applicationName, settingsSaveDelayMilliseconds))
{
}

TopazStandaloneApp::~TopazStandaloneApp()
{
    // Null already after shutdown(). The window must go before appProperties, which it uses
    // without owning.
    windowPlacement = nullptr;
    mainWindow = nullptr;
}

const juce::String TopazStandaloneApp::getApplicationName() { return applicationName; }
const juce::String TopazStandaloneApp::getApplicationVersion() { return ProductIdentity::version; }
bool TopazStandaloneApp::moreThanOneInstanceAllowed() { return true; }
void TopazStandaloneApp::anotherInstanceStarted (const juce::String&) {}

void TopazStandaloneApp::initialise (const juce::String&)
{
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    // Read before the window exists, because the holder created with it works on the same file and
    // can store a device state under this key.
    const auto hasSavedSetup = appProperties->containsKey ("audioSetup");
    const auto preferredSetup = makePreferredSetup();

    // The first false leaves ownership of the settings with appProperties; the last true lets the
    // holder open MIDI inputs by itself.
    mainWindow = std::make_unique<juce::StandaloneFilterWindow> (makeWindowTitle(),
                                                                 Palette::night,
                                                                 appProperties.get(),
                                                                 false,
                                                                 juce::String(),
                                                                 &preferredSetup,
                                                                 makeChannelConfiguration(),
                                                                 true);
    auto& holder = *mainWindow->getPluginHolder();
    // Must come before the holder's timer first fires; its callbacks need the message thread,
    // which is busy here.
    keepSavedMidiInputChoices (holder);

    if (! hasSavedSetup)
        applyFirstRunAudioDefaults (holder.deviceManager);

    // Points into the holder that mainWindow owns, so it is valid only as long as the window.
    standaloneDeviceManager = &holder.deviceManager;
    saveSettingsHook = [this] { persistAudioSettings(); };

    useNativeTitleBar (*mainWindow);
    mainWindow->setResizable (true, false);
    // Its constructor records the window's current position as the one to restore, so it is made
    // before the window shows and can be framed.
    windowPlacement = std::make_unique<FramedWindowPlacement> (*mainWindow);
    mainWindow->setVisible (true);
}

void TopazStandaloneApp::shutdown()
{
    // Recording is stopped while the processor still exists; destroying the window below destroys
    // it too.
    if (mainWindow != nullptr)
        if (auto* processor = dynamic_cast<TopazWrenProcessor*> (mainWindow->getAudioProcessor()))
            processor->stopRecording();

    saveSettingsHook = nullptr;
    standaloneDeviceManager = nullptr;
    windowPlacement = nullptr;
    mainWindow = nullptr;
    // Comes after the window's destruction, during which JUCE stores the window position and the
    // audio device state in these properties.
    appProperties->saveIfNeeded();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// JUCE calls this on Windows and macOS only; elsewhere the window's close button saves the
// sound and quits.
void TopazStandaloneApp::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->getPluginHolder()->savePluginState();

    auto& modalComponents = *juce::ModalComponentManager::getInstance();
    const auto openModalCount = modalComponents.getNumModalComponents();
    modalComponents.cancelAllModalComponents();

    // Cancelled modal components finish asynchronously, so with any open the request is repeated
    // after 100 ms; the round that counts none quits.
    if (openModalCount > 0)
        juce::Timer::callAfterDelay (quitRetryMilliseconds, retryQuitRequest);
    else
        quit();
}

void TopazStandaloneApp::persistAudioSettings()
{
    if (mainWindow == nullptr)
        return;

    if (auto* holder = mainWindow->getPluginHolder())
    {
        // The first call only updates the properties in memory; the second writes them at once
        // instead of after the 3000 ms delay.
        holder->saveAudioDeviceState();
        appProperties->saveIfNeeded();
    }
}

void TopazStandaloneApp::retryQuitRequest()
{
    // Looks the application up again, as the delayed call holds no reference to it and may find
    // none.
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}
