/*
 * Covers the panel from cover() until release() can hide it, either at once or through a timer
 * that polls the buttons.
 */
#include "editor/panel/MenuShield.h"

namespace
{
    constexpr int pollIntervalMs = 20;
    constexpr juce::uint32 restBeforeHidingMs = 250;
}

MenuShield::MenuShield()
{
    setWantsKeyboardFocus (false);
}

MenuShield::~MenuShield() = default;

void MenuShield::cover (juce::Rectangle<int> area)
{
    // Cancels a wait from an earlier release(), which would otherwise hide the new cover.
    stopTimer();
    releasePending = false;
    setBounds (area);
    setVisible (true);
    toFront (false);
}

void MenuShield::release()
{
    if (buttonsDown())
    {
        releasePending = true;
        buttonsUpSince = 0;
        startTimer (pollIntervalMs);
        return;
    }

    hideNow();
}

void MenuShield::mouseDown (const juce::MouseEvent&)
{
    juce::PopupMenu::dismissAllActiveMenus();
}

void MenuShield::mouseUp (const juce::MouseEvent&)
{
    if (releasePending)
        hideNow();
}

void MenuShield::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
}

void MenuShield::timerCallback()
{
    if (buttonsDown())
    {
        // A new press restarts the rest period.
        buttonsUpSince = 0;
        return;
    }

    const auto now = clock();

    // Buttons first seen up at 1000 ms hide the shield at the first poll after 1250 ms.
    if (buttonsUpSince == 0)
        buttonsUpSince = now;
    else if (now - buttonsUpSince > restBeforeHidingMs)
        hideNow();
}

void MenuShield::hideNow()
{
    stopTimer();
    releasePending = false;
    setVisible (false);
}
