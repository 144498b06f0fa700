#pragma once

#include "app/FramedWindowPlacement.h"
#include "editor/look/TopazLookAndFeel.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <memory>

// The standalone program: drives JUCE's standalone window and plug-in holder, keeps the
// settings file, applies the first-run audio defaults and lends the editor its hooks.
class TopazStandaloneApp : public juce::JUCEApplication
{
public:
    TopazStandaloneApp();
    ~TopazStandaloneApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    void persistAudioSettings();

private:
    static void retryQuitRequest();

    TopazLookAndFeel lookAndFeel;
    std::unique_ptr<juce::PropertiesFile> appProperties;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
    std::unique_ptr<FramedWindowPlacement> windowPlacement;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopazStandaloneApp)
};
