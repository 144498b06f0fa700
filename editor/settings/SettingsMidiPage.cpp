/*
 * Builds and paints the MIDI page. With a device manager, each listed input gets a toggle that
 * enables or disables it at once and then calls the save hook. Without one no toggles are made,
 * and the page explains the host's routing instead. The activity light is drawn in both cases from
 * the level that the overlay's timer maintains.
 */
#include "editor/settings/SettingsOverlay.h"

#include "editor/EditorHooks.h"
#include "editor/look/Painters.h"
#include "editor/look/Palette.h"
#include "editor/look/TopazFonts.h"
#include "editor/settings/TextBlock.h"

namespace
{
    // Eight rows end at 424 (6 + 7 * 54 + 40), just above the hint painted at 438.
    constexpr int maxMidiToggles = 8;
}

void SettingsOverlay::refreshMidiInputs()
{
    for (auto* toggle : midiToggles)
        removeChildComponent (toggle);

    // The array owns the toggles, so this deletes them.
    midiToggles.clear();
    midiInputs = listMidiInputs();

    if (deviceManager != nullptr)
    {
        for (int i = 0; i < juce::jmin (midiInputs.size(), maxMidiToggles); ++i)
        {
            // Copied into the handler, so a click does not depend on the position in midiInputs.
            const auto identifier = midiInputs[i].identifier;
            auto* toggle = midiToggles.add (new juce::ToggleButton (midiInputs[i].name));
            toggle->setToggleState (deviceManager->isMidiInputDeviceEnabled (identifier), juce::dontSendNotification);
            toggle->onClick = [this, identifier, toggle]
            {
                deviceManager->setMidiInputDeviceEnabled (identifier, toggle->getToggleState());

                if (saveSettingsHook)
                    saveSettingsHook();
            };
            addChildComponent (toggle);
        }
    }

    // New toggles are added hidden and without bounds; this shows them if the MIDI page is open
    // and lays them out.
    showPage (currentPage);
}

void SettingsOverlay::paintMidiPage (juce::Graphics& g)
{
    const auto right = rightArea().toFloat();
    const auto top = (float) contentBounds.getY();

    if (deviceManager == nullptr)
    {
        drawTextBlock (g,
                       "MIDI input is routed by your DAW: arm the track holding Topaz Wren and select your controller as its "
                       "input. Program Change selects factory presets, and the CC map (CC 43 cutoff, 44 resonance, 41 cross "
                       "mod, ...) is always active.",
                       { right.getX(), top + 6.0f, right.getWidth(), 120.0f }, makeLabelFont (15.0f), Palette::paleGold, 5);
    }
    else if (! midiInputs.isEmpty())
    {
        drawTextBlock (g, "Tick the controllers Topaz Wren should listen to.",
                       { right.getX(), top + 438.0f, right.getWidth(), 40.0f }, makeLabelFont (14.5f), Palette::paleGold, 1);
    }
    else
    {
        drawTextBlock (g, "No MIDI input devices found. Connect a controller and press REFRESH DEVICES.",
                       { right.getX(), top + 6.0f, right.getWidth(), 60.0f }, makeLabelFont (15.0f), Palette::paleGold, 4);
    }

    // The level starts at 1 on a note and is multiplied by 0.7 per quiet tick: 0.24 after four
    // ticks is still lit, 0.17 after five is not, so the light lasts about half a second.
    drawLed (g, { right.getRight() - 20.0f, top + 26.0f }, 6.0f, Palette::coral, midiLevel > 0.2f);
    drawShadowedText (g, "MIDI IN", { right.getRight() - 110.0f, top + 16.0f, 76.0f, 20.0f }, makeDisplayFont (12.5f),
                      Palette::paleGold, juce::Justification::centredRight);
}
