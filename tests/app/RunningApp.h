#pragma once

#include "app/TopazStandaloneApp.h"
#include "engine/processor/TopazWrenProcessor.h"
#include "support/FakeAudioDevices.h"
#include "support/MessageThreadSupport.h"

#include <gtest/gtest.h>

#include <memory>

// The application object as JUCE's start-up runs it, inside the test process: construction,
// initialiseApp, then the test pumps the message loop until a quit is posted, then
// shutdownApp. One start per process: JUCE's quit flag stays set once posted.
namespace AppTest
{
    inline juce::JUCEApplicationBase* createTestApplication() { return new TopazStandaloneApp(); }

    inline juce::File settingsFile()
    {
        return juce::File ("~/.config/Corvid Lane/Topaz Wren Vesper.settings");
    }

    // The settings file as another process would read it from disk.
    inline std::unique_ptr<juce::PropertiesFile> readSettingsFile()
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        options.doNotSave = true;
        return std::make_unique<juce::PropertiesFile> (settingsFile(), options);
    }

    inline bool quitWasPosted()
    {
        return juce::MessageManager::getInstance()->hasStopMessageBeenSent();
    }

    class RunningApp
    {
    public:
        RunningApp()
        {
            juce::JUCEApplicationBase::createInstance = &createTestApplication;
            app.reset (static_cast<TopazStandaloneApp*> (juce::JUCEApplicationBase::createInstance()));
            started = static_cast<juce::JUCEApplicationBase&> (*app).initialiseApp();
        }

        ~RunningApp()
        {
            if (app != nullptr)
                shutDown();
        }

        bool hasStarted() const { return started; }
        TopazStandaloneApp& application() { return *app; }

        juce::StandaloneFilterWindow* findWindow() const
        {
            auto& desktop = juce::Desktop::getInstance();

            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* window = dynamic_cast<juce::StandaloneFilterWindow*> (desktop.getComponent (i)))
                    return window;

            return nullptr;
        }

        juce::StandaloneFilterWindow& window()
        {
            auto* found = findWindow();

            if (found == nullptr)
                throw std::runtime_error ("no standalone window");

            return *found;
        }

        TopazWrenProcessor& processor()
        {
            return dynamic_cast<TopazWrenProcessor&> (*window().getAudioProcessor());
        }

        // Gives the window's device manager a fake driver and makes it current, as the
        // user would; returns once the processor renders blocks.
        bool playThroughFakeDevice()
        {
            FakeAudio::DeviceSpec stereo;
            stereo.name = "Fake A";
            stereo.outputs = { "Out 1", "Out 2" };
            stereo.rates = { 44100.0, 48000.0 };
            stereo.defaultBufferSize = 512;
            stereo.renders = true;

            auto& manager = window().getDeviceManager();
            manager.addAudioDeviceType (FakeAudio::makeType ("Fake Audio", { stereo }));
            manager.setCurrentAudioDeviceType ("Fake Audio", true);

            auto& synth = processor();
            return TestSupport::pumpUntil ([&synth]
                                           {
                                               return synth.preparedSampleRate.load() > 0.0
                                                   && juce::Time::getMillisecondCounter() - synth.lastBlockTime.load() < 100;
                                           },
                                           5000);
        }

        bool runUntilQuit (int timeoutMilliseconds = 5000)
        {
            return TestSupport::pumpUntil (quitWasPosted, timeoutMilliseconds);
        }

        void shutDown()
        {
            app->shutdownApp();
            app.reset();
        }

    private:
        std::unique_ptr<TopazStandaloneApp> app;
        bool started = false;
    };
}
