/*
 * Checks how the panel creates, replaces and closes its settings card, and that the menu strip's
 * active item follows. The tests reach the panel through the real editor and recognise the open
 * overlay by its type. A window size choice travels from the card through a posted callback to the
 * panel's listener, so messages have to be pumped before the result is read.
 */
#include "editor/TopazWrenEditor.h"
#include "editor/settings/SettingsOverlay.h"
#include "support/EditorHarness.h"

#include <gtest/gtest.h>

using namespace EditorTest;

namespace
{
    TopazPanel& panelOf (EditorHarness& harness)
    {
        return dynamic_cast<TopazWrenEditor&> (*harness.getEditor()).panel;
    }

    // Returns null both when no overlay is open and when the open one is another kind of card,
    // such as a message.
    SettingsOverlay* settingsOn (TopazPanel& panel)
    {
        return dynamic_cast<SettingsOverlay*> (panel.activeOverlay.get());
    }
}

TEST (PanelSettings, OpenSettingsShowsTheCardAndMarksTheStrip)
{
    EditorHarness harness;
    auto& panel = panelOf (harness);
    juce::Array<double> requested;
    panel.onScaleRequest = [&requested] (double scale) { requested.add (scale); };

    panel.openSettings (3);

    auto* card = settingsOn (panel);
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->currentPage, SettingsOverlay::aboutPage);
    EXPECT_EQ (card->getParentComponent(), &panel);
    EXPECT_EQ (panel.menuStrip.activeItem, MenuStrip::settingsZone);

    // The card holds its own copy of the panel's scale callback.
    panel.onScaleRequest = nullptr;
    // Id 4 is the 100% item, hence the single request of 1.0. No notification is sent, so the
    // explicit setWindowSize call is what makes the request.
    card->windowSizeBox.setSelectedId (4, juce::dontSendNotification);
    card->setWindowSize();
    EditorHarness::pump (50);
    EXPECT_EQ (requested, (juce::Array<double> { 1.0 }));

    panel.closeOverlay();
    EXPECT_EQ (panel.menuStrip.activeItem, MenuStrip::none);
}

TEST (PanelSettings, TheSettingsItemTogglesTheCard)
{
    EditorHarness harness;
    auto& panel = panelOf (harness);
    harness.mountEditor();

    const juce::Point<float> settingsItem { 170.0f, 17.0f };

    harness.click (panel.menuStrip, settingsItem);
    ASSERT_NE (settingsOn (panel), nullptr);
    EXPECT_EQ (settingsOn (panel)->currentPage, SettingsOverlay::audioPage);

    // The card covers the strip, so the item's callback stands for the second click.
    panel.menuStrip.onSettings();
    EXPECT_EQ (panel.activeOverlay, nullptr);
    EXPECT_EQ (panel.menuStrip.activeItem, MenuStrip::none);

    // Over a message card, SETTINGS replaces it.
    panel.showMessage ("NOTE", "text");
    panel.menuStrip.onSettings();
    EXPECT_NE (settingsOn (panel), nullptr);
}
