/*
 * Starts the standalone application inside the test process and checks what it leaves behind:
 * global hooks, the settings file on disk, a recorded WAV and the size of its window. The tests
 * work through RunningApp, and those that quit keep a fixed order: request the quit, pump messages
 * until it is posted, call shutDown, then read the result. A saved sound is checked by decoding
 * the stored state into a second processor, so the running one has no part in the answer.
 */
#include "RunningApp.h"

#include "editor/AppPrefs.h"
#include "editor/EditorHooks.h"
#include "editor/look/Palette.h"

#include <gtest/gtest.h>

#include <optional>

using AppTest::RunningApp;

namespace
{
    // The sound a settings file's "filterState" restores, read by a fresh processor.
    float restoredParameter (const juce::PropertiesFile& settings, const juce::String& parameterId)
    {
        juce::MemoryBlock state;

        // -1 lies outside the normalised range of 0 to 1, so a missing, malformed or empty state
        // can't pass for a parameter value.
        if (! state.fromBase64Encoding (settings.getValue ("filterState")) || state.getSize() == 0)
            return -1.0f;

        TopazWrenProcessor reader;
        reader.setStateInformation (state.getData(), (int) state.getSize());
        return reader.apvts.getParameter (parameterId)->getValue();
    }

    // The window's own children only: an editor may carry a corner of its own.
    template <typename ChildType>
    bool hasChildOfType (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
            if (dynamic_cast<ChildType*> (child) != nullptr)
                return true;

        return false;
    }

    void changeCutoff (TopazWrenProcessor& processor, float normalisedValue)
    {
        auto* cutoff = processor.apvts.getParameter ("cutoff");
        // If the parameter already had this value, a test could pass with nothing saved. ASSERT_NE
        // needs a void function, and on failure it leaves this helper, not the calling test.
        ASSERT_NE (cutoff->getValue(), normalisedValue);
        cutoff->setValueNotifyingHost (normalisedValue);
    }
}

TEST (StandaloneApp, WindowTitleLookAndHooksWhileRunning)
{
    // Both are empty before the start, so the values seen further down come from the application.
    EXPECT_EQ (standaloneDeviceManager, nullptr);
    EXPECT_FALSE (saveSettingsHook);

    {
        RunningApp running;
        ASSERT_TRUE (running.hasStarted());
        auto& window = running.window();

        EXPECT_EQ (window.getName(), "Topaz Wren  -  Corvid Lane  (v1.1.2 Vesper)");
        EXPECT_EQ (window.getBackgroundColour(), Palette::night);
        EXPECT_TRUE (window.isUsingNativeTitleBar());
        EXPECT_TRUE (window.isResizable());
        EXPECT_TRUE (window.isVisible());
        EXPECT_FALSE (hasChildOfType<juce::ResizableCornerComponent> (window)) << "no resize corner";
        EXPECT_NE (dynamic_cast<TopazLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
        EXPECT_EQ (running.processor().wrapperType, juce::AudioProcessor::wrapperType_Standalone);

        EXPECT_EQ (standaloneDeviceManager, &window.getDeviceManager());
        EXPECT_TRUE (saveSettingsHook);

        running.application().systemRequestedQuit();
        ASSERT_TRUE (running.runUntilQuit());
        running.shutDown();

        // shutDown has already destroyed the application although running is still in scope; its
        // destructor then finds a null pointer and does not shut down twice.
        EXPECT_EQ (standaloneDeviceManager, nullptr);
        EXPECT_FALSE (saveSettingsHook);
        EXPECT_EQ (running.findWindow(), nullptr);
        EXPECT_EQ (dynamic_cast<TopazLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    }
}

// On Linux the window's close button is the way out: the window manager's close request
// reaches the peer.
TEST (StandaloneApp, CloseButtonKeepsTheChangedSoundAndJucesKeys)
{
    RunningApp running;
    ASSERT_TRUE (running.hasStarted());
    changeCutoff (running.processor(), 0.25f);

    running.window().getPeer()->handleUserClosingWindow();
    ASSERT_TRUE (running.runUntilQuit());
    running.shutDown();

    ASSERT_TRUE (AppTest::settingsFile().existsAsFile());
    const auto settings = AppTest::readSettingsFile();

    EXPECT_NEAR (restoredParameter (*settings, "cutoff"), 0.25f, 1.0e-6f);

    // Just the presence of these keys is checked, as their values depend on the display and the
    // audio devices.
    for (const auto* key : { "audioSetup", "shouldMuteInput", "windowX", "windowY" })
        EXPECT_TRUE (settings->containsKey (key)) << key;
}

TEST (StandaloneApp, SaveHookWritesTheDeviceStateAtOnce)
{
    RunningApp running;
    ASSERT_TRUE (running.hasStarted());
    ASSERT_TRUE (running.playThroughFakeDevice());

    // The application stays open here, so neither a quit nor a shutdown can have written what is
    // read next.
    saveSettingsHook();

    // Read from disk straight away, long before the file's own 3 s save delay.
    const auto saved = AppTest::readSettingsFile()->getXmlValue ("audioSetup");
    ASSERT_NE (saved, nullptr);
    EXPECT_TRUE (saved->hasTagName ("DEVICESETUP"));
    EXPECT_EQ (saved->getStringAttribute ("deviceType"), "Fake Audio");
    EXPECT_EQ (saved->getStringAttribute ("audioOutputDeviceName"), "Fake A");
}

TEST (StandaloneApp, QuitDuringATakeLeavesACompleteWav)
{
    const auto take = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("take.wav");

    {
        RunningApp running;
        ASSERT_TRUE (running.hasStarted());
        ASSERT_TRUE (running.playThroughFakeDevice());

        auto& synth = running.processor();
        ASSERT_EQ (synth.startRecording (take), "");
        synth.keyboardState.noteOn (1, 60, 1.0f);
        // No note-off and no stop follow: the take is still being recorded when the quit is
        // requested.
        TestSupport::pumpMessages (300);

        running.application().systemRequestedQuit();
        ASSERT_TRUE (running.runUntilQuit());
        running.shutDown();
    }

    ASSERT_TRUE (take.existsAsFile());
    juce::WavAudioFormat wav;
    // The reader takes over the released stream; the true has the format delete it if no reader
    // can be made.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (take.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);

    // The header's length matches the data on disk, so the writer was closed.
    const auto frameBytes = (juce::int64) reader->numChannels * reader->bitsPerSample / 8;
    // 4800 frames are 100 ms at 48 kHz, well under the 300 ms pumped. In a stereo 24-bit file a
    // frame would be 2 * 24 / 8 = 6 bytes, so 10000 frames would need a file of 60000 to 64095
    // bytes; the spare 4096 leaves room for the header.
    EXPECT_GT (reader->lengthInSamples, 4800);
    EXPECT_GE (take.getSize(), reader->lengthInSamples * frameBytes);
    EXPECT_LT (take.getSize(), reader->lengthInSamples * frameBytes + 4096);

    juce::AudioBuffer<float> samples ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&samples, 0, (int) reader->lengthInSamples, 0, true, true);
    EXPECT_GT (samples.getMagnitude (0, 0, samples.getNumSamples()), 0.01f) << "the note reached the take";
}

TEST (StandaloneApp, QuitRequestWaitsForAnOpenPopupToClose)
{
    RunningApp running;
    ASSERT_TRUE (running.hasStarted());
    changeCutoff (running.processor(), 0.75f);

    auto& window = running.window();
    juce::PopupMenu menu;
    menu.addItem (1, "One");
    menu.addItem (2, "Two");

    // A dismissed menu reports 0, so -1 tells a callback that never ran from a dismissal.
    int menuResult = -1;
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&window),
                        [&menuResult] (int result) { menuResult = result; });

    auto& modal = *juce::ModalComponentManager::getInstance();
    // The menu has to be modal before the quit is requested, or there would be nothing to wait
    // for.
    ASSERT_TRUE (TestSupport::pumpUntil ([&modal] { return modal.getNumModalComponents() > 0; }, 2000));

    const auto requested = juce::Time::getMillisecondCounter();
    running.application().systemRequestedQuit();

    // The request closes the menu at once, but the quit is posted at least 90 ms later. Unsigned
    // subtraction keeps that interval right even if the millisecond counter wraps.
    EXPECT_FALSE (AppTest::quitWasPosted());
    EXPECT_EQ (modal.getNumModalComponents(), 0);
    ASSERT_TRUE (running.runUntilQuit (2000));
    EXPECT_GE (juce::Time::getMillisecondCounter() - requested, 90u);
    EXPECT_EQ (menuResult, 0) << "the menu was dismissed without a choice";

    running.shutDown();
    EXPECT_NEAR (restoredParameter (*AppTest::readSettingsFile(), "cutoff"), 0.75f, 1.0e-6f);
}

namespace
{
    struct OpeningSizeCase
    {
        const char* label;
        std::optional<double> storedScale;
        int width;
        int height;
    };

    // GoogleTest prints a parameter through this operator, so a failure names the case by its
    // label.
    std::ostream& operator<< (std::ostream& stream, const OpeningSizeCase& c) { return stream << c.label; }

    class StandaloneOpeningSize : public testing::TestWithParam<OpeningSizeCase> {};
}

// The test display's user area is 1080 high, so the fit to it is the design size.
TEST_P (StandaloneOpeningSize, EditorAndWindowHaveTheScalesSize)
{
    const auto& c = GetParam();

    // The scale has to be stored before the application starts, since the editor's opening size
    // depends on it.
    if (c.storedScale.has_value())
        getSharedPrefs()->properties->setValue (PrefKeys::uiScale, *c.storedScale);

    RunningApp running;
    ASSERT_TRUE (running.hasStarted());
    TestSupport::pumpMessages (300);

    auto& window = running.window();
    auto* editor = running.processor().getActiveEditor();
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (window.getPeer(), nullptr);

    EXPECT_EQ (editor->getWidth(), c.width);
    EXPECT_EQ (editor->getHeight(), c.height);
    EXPECT_EQ (window.getWidth(), c.width) << "the native title bar leaves the whole window to the editor";
    EXPECT_EQ (window.getHeight(), c.height);
    EXPECT_EQ (window.getPeer()->getBounds().getWidth(), c.width);
    EXPECT_EQ (window.getPeer()->getBounds().getHeight(), c.height);
}

// The design size is 1320 x 908, and 0.75 of it is exactly 990 x 681, so no rounding enters the
// check.
INSTANTIATE_TEST_SUITE_P (Scales, StandaloneOpeningSize,
                          testing::Values (OpeningSizeCase { "fresh home: fit to screen", std::nullopt, 1320, 908 },
                                           OpeningSizeCase { "stored 0.75", 0.75, 990, 681 }));
