/*
 * Covers the dice button's category menu: what it contains, how a right click opens it with the
 * shield behind it, and what happens when the panel is destroyed while it is open. The first test
 * reads the built menu without showing it. The others show it and pump messages until the modal
 * count or the shield changes, since both follow asynchronously.
 */
#include "editor/TopazWrenEditor.h"
#include "presets/FactoryPresets.h"
#include "support/EditorHarness.h"

using namespace EditorTest;

TEST (PanelRollMenu, HeaderAndEveryCategoryButInit)
{
    EditorHarness harness;
    auto& panel = dynamic_cast<TopazWrenEditor&> (*harness.getEditor()).panel;
    const auto& categories = getPresetCategories();

    const auto menu = panel.buildRollMenu();
    juce::PopupMenu::MenuItemIterator items (menu);

    ASSERT_TRUE (items.next());
    EXPECT_TRUE (items.getItem().isSectionHeader);
    EXPECT_EQ (items.getItem().text, "ROLL A...");

    // Starts at 1 to leave out category 0. An item's ID is its category index, which also avoids
    // 0, the result a PopupMenu gives when nothing is chosen. Eight categories thus give IDs 1 to
    // 7.
    for (int i = 1; i < categories.size(); ++i)
    {
        ASSERT_TRUE (items.next()) << "item " << i;
        const auto& item = items.getItem();
        EXPECT_EQ (item.itemID, i);
        EXPECT_EQ (item.text, categories[i]);
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isTicked);
    }

    EXPECT_FALSE (items.next());
    EXPECT_EQ (categories.size(), 8);
}

// A popup menu closes when its process loses the display's focus, so these run alone.
TEST (PanelRollMenuFocus, DiceRightClickShowsTheMenuAndShieldAndNeverRolls)
{
    EditorHarness harness;
    auto& editor = dynamic_cast<TopazWrenEditor&> (*harness.getEditor());
    auto& panel = editor.panel;
    editor.setScale (1.0);
    harness.mountEditor();

    ASSERT_TRUE (harness.focus (panel));

    auto rolls = 0;
    // Replaces the button's own action, so a click here is counted and no sound is rolled.
    panel.diceButton.onClick = [&] { ++rolls; };

    harness.rightClick (panel.diceButton, { 19, 19 });
    auto& modal = *juce::ModalComponentManager::getInstance();
    EXPECT_TRUE (TestSupport::pumpUntil ([&] { return modal.getNumModalComponents() > 0 && panel.menuShield.isVisible(); }, 10000));

    EXPECT_EQ (rolls, 0);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1) << "the roll menu is open";
    EXPECT_TRUE (panel.menuShield.isVisible());
    EXPECT_EQ (panel.menuShield.getBounds(), panel.getLocalBounds());
    const auto& children = panel.getChildren();
    EXPECT_EQ (children[children.indexOf (&panel.tooltipWindow) - 1], &panel.menuShield)
        << "the shield lies over everything but the tooltips";

    // Dismissed without a choice: the shield goes, nothing rolls.
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (TestSupport::pumpUntil ([&] { return ! panel.menuShield.isVisible(); }, 10000));
    EXPECT_EQ (rolls, 0);

    // A plain left click must still count, which shows that the zero above was not due to a dead
    // callback.
    harness.click (panel.diceButton, { 19, 19 });
    EXPECT_EQ (rolls, 1);
}

TEST (PanelRollMenuFocus, ResultAfterThePanelIsGoneDoesNothing)
{
    // No editor here: the test owns the panel itself, so it can destroy it while the menu is open.
    EditorHarness harness (EditorHarness::Editor::none);
    auto panel = std::make_unique<TopazPanel> (harness.processor());
    harness.mount (*panel, 1320, 908);

    panel->showRollMenu();
    panel.reset();

    // Closing the menu delivers its result to a callback whose panel no longer exists.
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (TestSupport::pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 10000));
}
