#include "editor/settings/SettingsOverlay.h"

#include "editor/EditorHooks.h"
#include "editor/look/Palette.h"
#include "editor/overlays/TextFieldStyle.h"
#include "editor/settings/SettingsTexts.h"
#include "editor/settings/UserFolderButtons.h"
#include "engine/processor/TopazWrenProcessor.h"
#include "presets/FactoryPresets.h"
#include "presets/UserDataFolder.h"

namespace
{
    // In the order of the Page enum, since the tab index is passed to showPage as the page number.
    const char* const tabTexts[] = { "AUDIO", "MIDI", "INTERFACE", "ABOUT" };

    // WINDOW SIZE items: item id i + 1 for percentage i; 0 is "Fit to screen".
    const int windowSizePercentages[] = { 0, 75, 90, 100, 115, 130, 150 };

    juce::AudioDeviceManager* takeDeviceManager (const TopazWrenProcessor& processor)
    {
        // Inside a host the result is null even if a standalone manager exists, and that null
        // selects the host form of the pages.
        return processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone ? standaloneDeviceManager : nullptr;
    }

    int findWindowSizeItem (double uiScale)
    {
        // The tolerance absorbs rounding: 1.15 * 100 comes out just below 115 and still finds
        // index 4, id 5. Index 0 is left out of the search, and a scale matching no entry, such as
        // 1.07, falls back to id 1.
        for (int index = 6; index >= 1; --index)
            if (std::abs (uiScale * 100.0 - windowSizePercentages[index]) <= 0.5)
                return index + 1;

        return 1;
    }
}

SettingsOverlay::SettingsOverlay (TopazWrenProcessor& processorToUse, int page)
    : Overlay ("SETTINGS", 960, 680),
      processor (processorToUse),
      deviceManager (takeDeviceManager (processorToUse)),
      prefs (getSharedPrefs())
{
    addTabs();
    addAudioControls();
    addMidiControls();
    addInterfaceControls();

    if (deviceManager != nullptr)
        deviceManager->addChangeListener (this);

    // The controls have to be added by now. refreshMidiInputs shows the default page on its way,
    // so the requested page is selected after it.
    refreshAudioControls();
    refreshMidiInputs();
    showPage (page);
    // Ticks every 100 ms, the unit of testNoteTicks: the test note's 6 ticks last about 0.6
    // seconds.
    startTimer (100);
}

SettingsOverlay::~SettingsOverlay()
{
    stopTimer();

    // The timer that would have ended the note has stopped, so a note still sounding has to be
    // released here or it would hang.
    if (testNoteTicks > 0)
        releaseTestNote();

    // The manager is not owned here and must not keep a pointer to a deleted listener.
    if (deviceManager != nullptr)
        deviceManager->removeChangeListener (this);

    audioControls.clear();
    midiControls.clear();
    interfaceControls.clear();
}

//==============================================================================
void SettingsOverlay::addTabs()
{
    for (int i = 0; i < 4; ++i)
    {
        auto& tab = tabs[i];
        tab.setButtonText (tabTexts[i]);
        // A click must not flip the tab by itself; showPage sets all four states so that exactly
        // one is lit.
        tab.setClickingTogglesState (false);
        tab.onClick = [this, i] { showPage (i); };
        addAndMakeVisible (tab);
    }
}

void SettingsOverlay::addAudioControls()
{
    for (auto* control : std::initializer_list<juce::Component*> { &driverBox, &deviceBox, &channelsBox, &rateBox, &bufferBox,
                                                                   &reduceLatencyToggle, &restartButton, &testNoteButton })
    {
        // Added without being shown, as showPage makes the controls of the current page visible.
        addChildComponent (control);
        audioControls.add (control);
    }

    installAudioCallbacks();
}

void SettingsOverlay::addMidiControls()
{
    addChildComponent (refreshButton);
    midiControls.add (&refreshButton);
    refreshButton.onClick = [this] { refreshMidiInputs(); };
}

void SettingsOverlay::addInterfaceControls()
{
    addWindowSizeBox();
    addAuthorEditor();
    addFolderButtons();
}

void SettingsOverlay::addWindowSizeBox()
{
    addChildComponent (windowSizeBox);
    interfaceControls.add (&windowSizeBox);

    for (int i = 0; i < 7; ++i)
    {
        const auto percentage = windowSizePercentages[i];
        windowSizeBox.addItem (percentage == 0 ? juce::String ("Fit to screen") : juce::String (percentage) + "%", i + 1);
    }

    const auto uiScale = prefs->properties->getDoubleValue (PrefKeys::uiScale, PrefDefaults::uiScale);
    // Selected silently and before onChange is set, so opening the card neither writes the
    // preference nor resizes the window.
    windowSizeBox.setSelectedId (findWindowSizeItem (uiScale), juce::dontSendNotification);
    windowSizeBox.onChange = [this] { setWindowSize(); };
}

void SettingsOverlay::addAuthorEditor()
{
    styleTextField (authorEditor);
    authorEditor.setInputRestrictions (64, {});
    authorEditor.setText (prefs->properties->getValue (PrefKeys::author, {}), false);
    authorEditor.setTextToShowWhenEmpty ("Name written into presets you save", Palette::paleGold);
    // Stored at every edit. Only the stored value is trimmed, so a space typed between two words
    // is not taken out of the field.
    authorEditor.onTextChange = [this]
    {
        prefs->properties->setValue (PrefKeys::author, authorEditor.getText().trim());
    };

    addChildComponent (authorEditor);
    interfaceControls.add (&authorEditor);
}

void SettingsOverlay::addFolderButtons()
{
    for (auto* button : { &openPresetsButton, &rescanButton })
    {
        addChildComponent (button);
        interfaceControls.add (button);
    }

    openPresetsButton.onClick = [] { openUserDataFolder ("Presets"); };
    rescanButton.onClick = [this]
    {
        processor.presets.rescanUserPresets();
        resolveFolderTexts();
        repaint();
    };

    if (deviceManager != nullptr)
    {
        addChildComponent (openRecordingsButton);
        interfaceControls.add (&openRecordingsButton);
    }

    openRecordingsButton.onClick = [] { openUserDataFolder ("Recordings"); };
}

//==============================================================================
void SettingsOverlay::showPage (int page)
{
    // Out-of-range pages go to the nearest one: 7 becomes 3.
    currentPage = juce::jlimit (0, 3, page);

    // The test note plays through the processor's keyboard state and needs no device manager, so
    // its button also appears in a host.
    for (auto* control : audioControls)
        control->setVisible (currentPage == audioPage && (deviceManager != nullptr || control == &testNoteButton));

    for (auto* control : midiControls)
        control->setVisible (currentPage == midiPage && deviceManager != nullptr);

    for (auto* toggle : midiToggles)
        toggle->setVisible (currentPage == midiPage);

    for (auto* control : interfaceControls)
        control->setVisible (currentPage == interfacePage);

    for (int i = 0; i < 4; ++i)
        tabs[i].setToggleState (i == currentPage, juce::dontSendNotification);

    // The rescan comes first because the folder text includes the number of user presets.
    if (currentPage == interfacePage)
    {
        processor.presets.rescanUserPresets();
        resolveFolderTexts();
    }

    resized();
    repaint();
}

void SettingsOverlay::resolveFolderTexts()
{
    const auto factoryCount = (int) getFactoryPresets().size();
    presetsFolderText = makePresetsFolderText (getUserDataFolder ("Presets").getFullPathName(), factoryCount,
                                               processor.presets.userPresets.size());

    if (deviceManager != nullptr)
        recordingsFolderText = makeRecordingsFolderText (getUserDataFolder ("Recordings").getFullPathName());
}

void SettingsOverlay::setWindowSize()
{
    const auto id = windowSizeBox.getSelectedId();

    // Covers id 0, which means no selection, and keeps the index below inside the seven entries.
    if (id < 1 || id > 7)
        return;

    // Id 5 gives 115 / 100 = 1.15; id 1 gives 0, the stored value for fitting to the screen.
    const auto scale = windowSizePercentages[id - 1] / 100.0;
    prefs->properties->setValue (PrefKeys::uiScale, scale);

    // Runs after the box has finished its own change handling. Callback and scale are copied, so
    // the call does not need this overlay to be alive any more.
    if (onScaleChange)
        juce::MessageManager::callAsync ([callback = onScaleChange, scale] { callback (scale); });
}

//==============================================================================
juce::Rectangle<int> SettingsOverlay::rightArea() const
{
    const auto width = juce::jmax (0, contentBounds.getWidth() - tabColumnWidth);
    return { contentBounds.getX() + tabColumnWidth, contentBounds.getY(), width, contentBounds.getHeight() };
}

int SettingsOverlay::rowY (juce::Rectangle<int> content, int row)
{
    // Row 0 starts 6 below the top and row 5 at 276 (6 + 5 * 54).
    return content.getY() + 6 + rowHeight * row;
}

juce::Rectangle<int> SettingsOverlay::labelBounds (int row) const
{
    // 200 wide, which leaves 10 before the control column at 210.
    return { rightArea().getX(), rowY (contentBounds, row), 200, 40 };
}

juce::Rectangle<int> SettingsOverlay::controlBounds (int row) const
{
    const auto right = rightArea();
    return { right.getX() + controlColumnOffset, rowY (contentBounds, row), right.getWidth() - controlColumnOffset, 40 };
}

void SettingsOverlay::layoutContent (juce::Rectangle<int> content)
{
    for (int i = 0; i < 4; ++i)
        tabs[i].setBounds (content.getX(), rowY (content, i), 170, 42);

    const auto right = rightArea();
    layoutAudioControls (content, right);
    layoutMidiControls (content, right);
    layoutInterfaceControls (right);
}

void SettingsOverlay::layoutAudioControls (juce::Rectangle<int> content, juce::Rectangle<int> right)
{
    int row = 0;

    for (auto* box : { &driverBox, &deviceBox, &channelsBox, &rateBox, &bufferBox })
        box->setBounds (controlBounds (row++));

    reduceLatencyToggle.setBounds (right.getX(), rowY (content, 5), right.getWidth(), 40);

    const auto column = controlBounds (0).withHeight (40);
    // With a device manager the button sits below the latency and CPU lines; in a host those rows
    // are empty and it moves up to 330.
    const auto y = content.getY() + (deviceManager != nullptr ? 438 : 330);
    const auto testWidth = juce::jmin (column.getWidth(), 200);
    testNoteButton.setBounds (column.getX(), y, testWidth, 40);

    // The second button gets what is left after a gap of 12: a column 300 wide gives 200 and 88.
    // It shrinks to nothing but never to a negative width.
    const auto remaining = juce::jmax (0, column.getWidth() - testWidth - 12);
    restartButton.setBounds (testNoteButton.getRight() + 12, y, juce::jmin (remaining, 200), 40);
}

void SettingsOverlay::layoutMidiControls (juce::Rectangle<int> content, juce::Rectangle<int> right)
{
    for (int i = 0; i < midiToggles.size(); ++i)
        midiToggles[i]->setBounds (right.getX(), rowY (content, i), right.getWidth(), 40);

    // Below the hint line, which ends at 478.
    refreshButton.setBounds (right.getX() + controlColumnOffset, content.getY() + 492, 220, 40);
}

void SettingsOverlay::layoutInterfaceControls (juce::Rectangle<int> right)
{
    windowSizeBox.setBounds (controlBounds (0));
    authorEditor.setBounds (controlBounds (1));

    const auto row3 = controlBounds (3);
    const auto presetsWidth = juce::jmin (row3.getWidth(), 250);
    openPresetsButton.setBounds (row3.getX(), row3.getY(), presetsWidth, 40);

    // Shares the row as on the AUDIO page: a width of 400 gives 250 and 138.
    const auto remaining = juce::jmax (0, row3.getWidth() - presetsWidth - 12);
    rescanButton.setBounds (openPresetsButton.getRight() + 12, row3.getY(), juce::jmin (remaining, 180), 40);

    openRecordingsButton.setBounds (right.getX() + controlColumnOffset, rowY (contentBounds, 5), 270, 40);
}

//==============================================================================
void SettingsOverlay::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Also arrives for changes made from this card, after their own refresh; refilling twice is
    // harmless because the refill sends no notifications.
    refreshAudioControls();
}

void SettingsOverlay::timerCallback()
{
    // The count drops only while it is above 0, so the release happens once, on the tick that
    // reaches 0, whichever page is open.
    if (testNoteTicks > 0 && --testNoteTicks == 0)
        releaseTestNote();

    followMidiActivity();

    if (currentPage == audioPage)
    {
        updateStatusText();
        const auto right = rightArea();
        // Only the strip with the latency and CPU lines, from 330 to 426, is redrawn, not the
        // whole card ten times a second.
        repaint (right.getX(), contentBounds.getY() + 330, right.getWidth(), 96);
    }
    else if (currentPage == midiPage)
    {
        repaint();
    }
}

void SettingsOverlay::playTestNote()
{
    // Presses are ignored while the note sounds, so each note-on is matched by one note-off.
    if (testNoteTicks > 0)
        return;

    processor.keyboardState.noteOn (testNoteChannel, testNoteNumber, 0.8f);
    testNoteTicks = testNoteLengthInTicks;
}

void SettingsOverlay::releaseTestNote()
{
    processor.keyboardState.noteOff (testNoteChannel, testNoteNumber, 0.0f);
}

void SettingsOverlay::followMidiActivity()
{
    // Only a difference from the last tick matters, so several notes within one tick light the
    // lamp once. This runs on every page, which keeps the level current when the MIDI page is
    // opened.
    const auto count = processor.noteOnCounter.load();

    if (count != lastNoteOnCount)
    {
        lastNoteOnCount = count;
        midiLevel = 1.0f;
    }
    else
    {
        midiLevel *= 0.7f;
    }
}
