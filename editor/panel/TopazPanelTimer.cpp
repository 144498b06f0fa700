#include "editor/panel/TopazPanel.h"

#include "editor/panel/RecordingTimeText.h"
#include "engine/processor/TopazWrenProcessor.h"

void TopazPanel::timerCallback()
{
    keepFocusForComputerKeys();
    updatePresetName();
    // Comes before finishInterruptedRecording, whose message may close another card and put it in
    // overlayToDelete.
    overlayToDelete.reset();
    finishInterruptedRecording();

    if (! isStandalone())
        return;

    showRecordingTime();
}

void TopazPanel::keepFocusForComputerKeys()
{
    if (! processor.computerKeysMode)
        return;

    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (focused == this || (focused != nullptr && isParentOf (focused)))
        return;

    // The focus has gone elsewhere: no note may hang on a key-up the panel never sees.
    if (! heldComputerKeys.empty())
        releaseComputerKeys();

    auto* peer = getPeer();

    // Focus is taken back only while this window is the focused one and no modal component is
    // open, so other windows and dialogs keep theirs.
    if (isShowing() && peer != nullptr && peer->isFocused()
        && juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0)
        grabKeyboardFocus();
}

void TopazPanel::finishInterruptedRecording()
{
    // Reading and clearing the flag in one atomic step reports each interruption once and cannot
    // lose one raised in between.
    if (! processor.recordingInterrupted.exchange (false))
        return;

    const auto file = processor.stopRecording();
    showMessage ("RECORDING STOPPED",
                 "The audio device was changed, so the recording was finished and saved:\n\n" + file.getFullPathName());
}

void TopazPanel::showRecordingTime()
{
    const auto active = processor.recordingActive.load();
    const auto text = makeRecordingTimeText (processor.recordedSampleCount.load(), processor.recordingSampleRate);

    menuStrip.setRecordingState (active, text);

    // The REC pill, so its dot blinks.
    if (active)
        menuStrip.repaint (252, 3, 170, menuStrip.getHeight() - 6);
}
