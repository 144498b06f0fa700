/*
 * Assembles the panel on its fixed design surface and connects the children's callbacks to the
 * panel's operations. The constructor runs the add functions in an order that matters: the
 * backdrop comes first to lie behind the rest, the shift moves what exists by then, and the menu
 * strip follows because its position is already final. Image buffering and the focus rules come
 * later still, since both walk over children that must already be there. After that, the panel's
 * state reaches the screen through updatePresetName and the key labels the keyboard asks for.
 */
#include "editor/panel/TopazPanel.h"

#include "engine/processor/TopazWrenProcessor.h"

namespace
{
    // Applied once, by shiftChildrenDown. The card rectangles below, the title area and the bounds
    // set before that call are all written without it.
    constexpr int layoutShift = 40;

    // Section cards as laid out before the shift; the scope's card has no title.
    const Backdrop::Card sectionCards[] = {
        { { 26.0f, 104.0f, 230.0f, 296.0f }, "VCO 1" },
        { { 266.0f, 104.0f, 300.0f, 296.0f }, "VCO 2" },
        { { 576.0f, 104.0f, 300.0f, 296.0f }, "" },
        { { 886.0f, 104.0f, 120.0f, 296.0f }, "MIXER" },
        { { 1016.0f, 104.0f, 278.0f, 296.0f }, "FILTER" },
        { { 26.0f, 412.0f, 230.0f, 288.0f }, "LFO" },
        { { 266.0f, 412.0f, 225.0f, 288.0f }, "AMP EG" },
        { { 501.0f, 412.0f, 225.0f, 288.0f }, "EG" },
        { { 736.0f, 412.0f, 270.0f, 288.0f }, "EFFECTS" },
        { { 1016.0f, 412.0f, 278.0f, 288.0f }, "VOICE" },
    };

    // One letter per semitone upwards from the base note, so the order is the mapping. There are
    // 18 characters, and the limit of 17 in computerKeyLabel must change along with them.
    const char* const computerKeyLetters = "AWSEDFTGYHUJKOLP;'";

    // Walks the whole tree below the component but leaves the component itself untouched. Children
    // added after the call are not covered. The first setting keeps a child from taking the focus,
    // the second keeps a click on it from starting a focus change.
    void leaveFocusAloneRecursively (juce::Component& component)
    {
        for (auto* child : component.getChildren())
        {
            child->setWantsKeyboardFocus (false);
            child->setMouseClickGrabsKeyboardFocus (false);
            leaveFocusAloneRecursively (*child);
        }
    }
}

TopazPanel::TopazPanel (TopazWrenProcessor& processorToShow)
    : prefs (getSharedPrefs()),
      processor (processorToShow),
      scope (processorToShow),
      keyboard (processorToShow.keyboardState)
{
    random.setSeedRandomly();
    setLookAndFeel (&lookAndFeel);

    addBackdrop();
    addGemControls();
    addPresetRow();
    processor.presets.rescanUserPresets();
    addKeyModeSwitch();
    addKeyboard();
    shiftChildrenDown();
    addMenuStrip();
    bufferChildrenToImages();

    setSize (DesignSize::width, DesignSize::height);
    updatePresetName();
    makeDescendantsLeaveFocusAlone();
    updateKeyHint();
    // Started last, so the first callback, 100 ms later at the earliest, finds the panel complete.
    startTimer (100);
}

TopazPanel::~TopazPanel()
{
    // Held computer keys are released first, while the members this relies on are still alive.
    releaseComputerKeys();
    // The look and feel is a member, and members declared before it, such as menuStrip, are
    // destroyed after it. Clearing the pointer keeps them from reaching a dead object through
    // their parent.
    setLookAndFeel (nullptr);
}

void TopazPanel::resized()
{
}

void TopazPanel::addBackdrop()
{
    addAndMakeVisible (backdrop);
    backdrop.setBounds (0, 0, DesignSize::width, DesignSize::height);
    backdrop.setOpaque (true); // it fills every pixel, so its cache needs no alpha
    backdrop.titleArea = { 440.0f, 14.0f, 440.0f, 78.0f };

    // The cards are copied, so the later shift changes the backdrop's copies and not the constant
    // table.
    for (const auto& card : sectionCards)
        backdrop.cards.push_back (card);
}

void TopazPanel::addPresetRow()
{
    presetBox.onShowPopup = [this] { showPresetBrowser(); };
    presetBox.setTooltip ("Preset browser: factory and user presets");
    prevButton.onClick = [this] { stepPreset (-1); };
    nextButton.onClick = [this] { stepPreset (1); };
    diceButton.onClick = [this] { rollDice (-1); };
    diceButton.onRightClick = [this] { showRollMenu(); };
    saveButton.onClick = [this] { savePreset (false); };

    for (auto* child : std::initializer_list<juce::Component*> { &presetBox, &prevButton, &nextButton,
                                                                 &diceButton, &saveButton })
        addAndMakeVisible (child);

    // Added without being made visible; the shield stays hidden until something shows it.
    addChildComponent (menuShield);

    presetBox.setBounds (32, 40, 224, 38);
    prevButton.setBounds (262, 40, 38, 38);
    nextButton.setBounds (304, 40, 38, 38);
    diceButton.setBounds (346, 40, 38, 38);
    saveButton.setBounds (388, 40, 38, 38);
}

void TopazPanel::addKeyModeSwitch()
{
    addAndMakeVisible (keyModeSwitch);
    keyModeSwitch.setBounds (904, 16, 390, 76);
    keyModeSwitch.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    keyModeSwitch.onClick = [this] { toggleComputerKeysMode(); };
}

void TopazPanel::addKeyboard()
{
    addAndMakeVisible (keyboard);
    // Drops JUCE's built-in mapping from computer keys to notes, because the panel reads those
    // keys itself.
    keyboard.clearKeyMappings();
    keyboard.keyLabel = [this] (int note) { return computerKeyLabel (note); };
    keyboard.setBounds (26, 712, 1268, 142);
    // JUCE 7 draws a keyboard without scroll buttons from the start of its range, so the
    // range starts at the lowest visible key: 36 white keys from C2 fill the width.
    keyboard.setAvailableRange (36, 108);
    // 35 white keys make five octaves, notes 36 to 95, so the 36th is note 96. Each is about 35.2
    // wide, and the rest of the range, up to 108, lies beyond the right edge.
    keyboard.setKeyWidth (1268.0f / 36.0f);
    keyboard.setLowestVisibleKey (36);
    keyboard.setScrollButtonsVisible (false);
}

// Must run exactly once, after the children it should move and before the menu strip is added. The
// keyboard, for example, goes from y 712 to 752 and ends at 894 of the 908 available. The backdrop
// stays put because it covers the whole surface, so its cards and title area are moved separately.
void TopazPanel::shiftChildrenDown()
{
    for (auto* child : getChildren())
        if (child != &backdrop)
            child->setBounds (child->getBounds().translated (0, layoutShift));

    for (auto& card : backdrop.cards)
        card.area = card.area.translated (0.0f, (float) layoutShift);

    backdrop.titleArea = backdrop.titleArea.translated (0.0f, (float) layoutShift);
}

void TopazPanel::addMenuStrip()
{
    addAndMakeVisible (menuStrip);
    menuStrip.setBounds (14, 10, 1292, 34);

    menuStrip.addAndMakeVisible (fileMenuAnchor);
    // Clicks pass through the anchor to the strip below it.
    fileMenuAnchor.setInterceptsMouseClicks (false, false);
    fileMenuAnchor.setBounds (10, 3, 92, menuStrip.getHeight() - 6);

    menuStrip.onFile = [this]
    {
        // The menu opens once the strip's own mouse handling has returned.
        juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<TopazPanel> (this)]
        {
            // The panel may be deleted before the queued call runs; the SafePointer is null then.
            if (safeThis != nullptr)
                safeThis->showFileMenu();
        });
    };

    menuStrip.onSettings = [this]
    {
        // Acts as a toggle. The cast gives null both for an empty slot and for another kind of
        // overlay, so either case opens the settings.
        if (dynamic_cast<SettingsOverlay*> (activeOverlay.get()) != nullptr)
            closeOverlay();
        else
            openSettings (0);
    };

    menuStrip.onRecord = [this] { toggleRecording(); };
}

// The children that change only on input paint from a cached image that each refreshes only
// where it changed, so a whole-panel refresh is mostly image copies. The scope, redrawn at
// 60 Hz, paints directly.
void TopazPanel::bufferChildrenToImages()
{
    for (auto* child : std::initializer_list<juce::Component*> { &backdrop, &presetBox, &prevButton, &nextButton,
                                                                 &diceButton, &saveButton, &keyModeSwitch,
                                                                 &keyboard, &menuStrip })
        child->setBufferedToImage (true);

    for (auto& control : controls)
        control->setBufferedToImage (true);
}

void TopazPanel::makeDescendantsLeaveFocusAlone()
{
    // Clicks on controls never take the focus from the panel, where the computer keys are read.
    leaveFocusAloneRecursively (*this);
    setWantsKeyboardFocus (true);
}

void TopazPanel::updatePresetName()
{
    auto& presets = processor.presets;
    const auto text = presets.getCurrentPreset().name + (presets.isModified() ? " *" : "");

    // Makes repeated calls cheap. The comparison includes the modified mark, so the first edit of
    // a preset "A" gives "A *" and updates the box, while the scope gets the plain name.
    if (text == lastShownName)
        return;

    lastShownName = text;
    presetBox.setText (text, juce::dontSendNotification);
    scope.setPresetName (presets.getCurrentPreset().name);
}

bool TopazPanel::isStandalone() const
{
    return processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone;
}

juce::String TopazPanel::computerKeyLabel (int note) const
{
    const auto index = note - processor.computerKeysBaseNote;

    // An empty result means no label. With a base note of 48, note 60 has index 12 and shows K,
    // while note 66 has index 18 and shows nothing. The keyboard paints from a cached image, so a
    // new mode or base note needs a repaint of it.
    if (! processor.computerKeysMode || index < 0 || index > 17)
        return {};

    return juce::String::charToString ((juce::juce_wchar) (juce::uint8) computerKeyLetters[index]);
}
