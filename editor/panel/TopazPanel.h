#pragma once

#include "editor/AppPrefs.h"
#include "editor/look/TopazLookAndFeel.h"
#include "editor/overlays/Overlay.h"
#include "editor/panel/IconButton.h"
#include "editor/panel/DesignSize.h"
#include "editor/panel/KeyModeSwitch.h"
#include "editor/panel/MenuShield.h"
#include "editor/panel/MenuStrip.h"
#include "editor/panel/Backdrop.h"
#include "editor/panel/PresetBox.h"
#include "editor/panel/ScopeDisplay.h"
#include "editor/panel/TopazKeyboard.h"
#include "editor/settings/SettingsOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class TopazWrenProcessor;

// The whole visible editor on a fixed 1320 x 908 design surface: backdrop and section cards,
// the gem controls, scope, preset row, computer-keys switch, on-screen keyboard, menu strip,
// tooltips, menu shield and the overlay slot. It wires every child to the operation that
// serves it. Its operations are split over several files by concern.
class TopazPanel : public juce::Component,
                   public juce::Timer
{
public:
    explicit TopazPanel (TopazWrenProcessor& processorToShow);
    ~TopazPanel() override;

    // Computer keys.
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;

    // While a card is on screen, the focus given to the panel passes on to the card.
    void focusGained (FocusChangeType cause) override;

    void resized() override;
    void timerCallback() override;

    void updatePresetName();
    bool isStandalone() const;
    void showRollMenu();
    juce::PopupMenu buildRollMenu() const;

    // Computer keys.
    void updateKeyHint();
    void releaseComputerKeys();
    void toggleComputerKeysMode();
    bool adjustComputerKeysValue (int& value, int step, int minimum, int maximum, bool isOctave);

    // Popup-menu shield.
    void showMenuShield();
    void releaseMenuShield();

    // Recording.
    void toggleRecording();

    // Overlay slot.
    void showOverlay (std::unique_ptr<Overlay> overlay);
    void closeOverlay();
    void showMessage (const juce::String& title, const juce::String& text);

    // Preset browser and FILE menu.
    void showPresetBrowser();
    void handlePresetBrowserResult (int result, const juce::StringArray& userFiles);
    void showFileMenu();
    void handleFileMenuResult (int result);
    juce::PopupMenu buildPresetBrowserMenu (juce::StringArray& userFiles);
    juce::PopupMenu buildFileMenu() const;

    // Preset actions.
    void savePreset (bool saveAs);
    void rollDice (int category);
    void stepPreset (int direction);
    void chooseAndLoadPreset();
    void loadChosenPreset (const juce::FileChooser& chooser);
    void chooseAndImportPresets();
    void importChosenPresets (const juce::FileChooser& chooser);
    void chooseAndExportPreset();
    void exportToChosenFile (const juce::FileChooser& chooser);
    void confirmDeleteUserPreset();
    void deleteUserPreset (const juce::String& confirmedFile);

    // What the file choosers' results lead to; an empty file or list means cancelled.
    void loadPresetFromFile (const juce::File& file);
    void importPresetsFromFiles (const juce::Array<juce::File>& files);
    void exportPresetToFile (juce::File file);
    juce::File getExportStartFile() const;

    // Settings.
    void openSettings (int page);

    std::function<void (double)> onScaleRequest;
    MenuStrip menuStrip;
    juce::Component fileMenuAnchor;
    IconButton diceButton { 0, "Randomize: roll a new sound (right-click to pick a category)" };
    IconButton saveButton { 1, "Save preset" };
    std::unique_ptr<Overlay> activeOverlay;
    std::unique_ptr<Overlay> overlayToDelete;
    std::unique_ptr<juce::FileChooser> fileChooser;
    std::shared_ptr<AppPrefs> prefs;
    juce::TooltipWindow tooltipWindow { this, 700 };
    MenuShield menuShield;
    juce::String lastShownName;
    juce::Random random;
    KeyModeSwitch keyModeSwitch;
    std::map<int, int> heldComputerKeys;
    TopazWrenProcessor& processor;
    TopazLookAndFeel lookAndFeel;
    Backdrop backdrop;
    ScopeDisplay scope;
    PresetBox presetBox;
    juce::TextButton prevButton { "<", "Previous preset" };
    juce::TextButton nextButton { ">", "Next preset" };
    TopazKeyboard keyboard;
    std::vector<std::unique_ptr<juce::Component>> controls;

    // Whether the key with this JUCE key code is down now; tests replace it.
    std::function<bool (int keyCode)> isKeyDown = [] (int keyCode) { return juce::KeyPress::isKeyCurrentlyDown (keyCode); };

private:
    void addBackdrop();
    void addGemControls();
    void addPresetRow();
    void addKeyModeSwitch();
    void addKeyboard();
    void shiftChildrenDown();
    void addMenuStrip();
    void bufferChildrenToImages();
    void makeDescendantsLeaveFocusAlone();

    void focusActiveOverlay();
    void keepFocusForComputerKeys();
    void finishInterruptedRecording();
    void showRecordingTime();

    bool keysBelongElsewhere() const;
    bool playKeysAreBlockedByModifiers() const;
    juce::String computerKeyLabel (int note) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopazPanel)
};
