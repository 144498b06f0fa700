/*
 * Follows overlay cards through the panel's two slots: activeOverlay holds the card on screen, and
 * overlayToDelete parks the last closed one until the next timer tick or the next closed card. The
 * tests watch cards through SafePointers, which turn null on deletion, and so tell a parked card
 * from a deleted one. They also check that a shown card dims the panel, keeps the mouse from the
 * controls beneath and lets go of held keys.
 */
#include "support/PanelFixture.h"

#include "editor/overlays/MessageDialog.h"

using namespace EditorTest;

namespace
{
    // Computes a pixel under a black layer of alpha 0xa8, which keeps 1 - 168/255, about 0.34, of
    // each channel: 200 becomes about 68.
    juce::Colour dimmed (juce::Colour bare)
    {
        const auto keep = 1.0f - (float) 0xa8 / 255.0f;
        return juce::Colour::fromFloatRGBA (bare.getFloatRed() * keep, bare.getFloatGreen() * keep,
                                            bare.getFloatBlue() * keep, 1.0f);
    }
}

TEST (OverlaySlot, MessageCardDimsTheWholePanel)
{
    PanelFixture f;
    f.panel->stopTimer();
    const auto bare = render (*f.panel);

    f.panel->showMessage ("SAVE PRESET", "Could not write.");
    auto* card = f.card<MessageDialog>();
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->getBounds(), f.panel->getLocalBounds());
    EXPECT_EQ (card->confirmButton.getButtonText(), "OK");
    // A plain message has no second choice, so its cancel button is never added to the card.
    EXPECT_EQ (card->cancelButton.getParentComponent(), nullptr);
    EXPECT_FALSE ((bool) card->onConfirm);
    const auto shown = render (*f.panel);

    // Away from the scope, whose trace moves between the two pictures.
    for (const auto point : { juce::Point<int> (60, 200), juce::Point<int> (1200, 820), juce::Point<int> (300, 20),
                              juce::Point<int> (1000, 700), juce::Point<int> (140, 600) })
        expectColourNear (shown, point.x, point.y, dimmed (bare.getPixelAt (point.x, point.y)),
                          "dimmed at " + point.toString(), 3);

    expectColourNear (shown, 365, 310, juce::Colour (0xff27121a), "card body top", 4);
    expectColourNear (shown, 365, 598, juce::Colour (0xff10070a), "card body bottom", 4);
}

TEST (OverlaySlot, ClosedCardStaysUntilTheNextTick)
{
    PanelFixture f;
    f.panel->stopTimer();
    // Marked by hand so that the change to -1 can be seen to come from closing the card.
    f.panel->menuStrip.activeItem = 1;

    f.panel->showMessage ("PRESET", "one");
    juce::Component::SafePointer<Overlay> first (f.panel->activeOverlay.get());
    // triggerClick only posts the click, so messages must be pumped before it takes effect.
    // Parking the card keeps it alive while its own button is still handling that click.
    first->closeButton.triggerClick();
    EditorHarness::pump (30);

    EXPECT_EQ (f.panel->activeOverlay, nullptr);
    ASSERT_NE (first, nullptr) << "parked, not deleted";
    EXPECT_EQ (f.panel->overlayToDelete.get(), first.getComponent());
    EXPECT_FALSE (first->isVisible());
    EXPECT_EQ (first->getParentComponent(), nullptr);
    EXPECT_EQ (f.panel->menuStrip.activeItem, -1);

    f.panel->closeOverlay();   // nothing on screen: harmless
    EXPECT_NE (first, nullptr);

    // The timer is stopped, so the tick is made by hand at a known moment; this is what frees the
    // parked card.
    f.panel->timerCallback();
    EXPECT_EQ (first, nullptr);
    EXPECT_EQ (f.panel->overlayToDelete, nullptr);
}

TEST (OverlaySlot, ANewCardReplacesTheOldWithoutItsOnClose)
{
    PanelFixture f;
    f.panel->stopTimer();

    f.panel->showMessage ("FIRST", "a");
    juce::Component::SafePointer<Overlay> first (f.panel->activeOverlay.get());
    // Counts calls to onClose, because a replaced card is parked without being told that it was
    // closed.
    int firstCloses = 0;
    first->onClose = [&] { ++firstCloses; };

    f.panel->showMessage ("SECOND", "b");
    juce::Component::SafePointer<Overlay> second (f.panel->activeOverlay.get());
    EXPECT_EQ (firstCloses, 0);
    EXPECT_EQ (f.panel->overlayToDelete.get(), first.getComponent());
    EXPECT_EQ (second->title, "SECOND");
    // A higher child index is drawn later in JUCE, so the card must come after the menu strip to
    // cover it.
    const auto& children = f.panel->getChildren();
    EXPECT_GT (children.indexOf (second.getComponent()), children.indexOf (&f.panel->menuStrip)) << "in front";

    // Closing the second deletes the first.
    second->close();
    // The slot holds one card, so parking the second pushes out the first without waiting for a
    // tick.
    EXPECT_EQ (first, nullptr);
    EXPECT_EQ (f.panel->overlayToDelete.get(), second.getComponent());
}

TEST (OverlaySlot, ConfirmThatOpensACardShowsItAndParksTheConfirmedOne)
{
    PanelFixture f;
    f.panel->stopTimer();
    auto* panel = f.panel.get();

    // The confirm callback opens another card while the confirmed one is still in the middle of
    // its click. The new card must remain on screen, and the old one must outlive the callback
    // that is running from it.
    f.panel->showOverlay (std::make_unique<MessageDialog> ("DELETE PRESET", "Sure?", "DELETE", "CANCEL",
                                                           [panel] { panel->showMessage ("DELETE PRESET", "Failed."); }));
    juce::Component::SafePointer<Overlay> confirmed (f.panel->activeOverlay.get());
    dynamic_cast<MessageDialog&> (*confirmed).confirmButton.triggerClick();
    EditorHarness::pump (30);

    ASSERT_NE (f.card<MessageDialog>(), nullptr);
    EXPECT_EQ (f.card<MessageDialog>()->text, "Failed.");
    EXPECT_NE (confirmed, nullptr);
    EXPECT_EQ (f.panel->overlayToDelete.get(), confirmed.getComponent());
}

TEST (OverlaySlot, ClickOnTheDimAreaReachesNoControl)
{
    PanelFixture f;
    auto* knob = find<juce::Slider> (*f.panel, "cutoff");

    // Any slider serves if none has this name, but the panel must contain at least one.
    if (knob == nullptr)
        knob = findAll<juce::Slider> (*f.panel).front();

    const auto before = knob->getValue();
    const auto centre = knob->getLocalBounds().getCentre().toFloat();

    f.panel->showMessage ("PRESET", "x");
    f.harness.press (*knob, centre);
    // An upward drag and a wheel turn would normally move the knob, so an unchanged value shows
    // that the card took the events.
    f.harness.dragTo (*knob, centre.translated (0, -60));
    f.harness.release();
    f.harness.wheel (*knob, centre, 0.5f);

    EXPECT_EQ (knob->getValue(), before);
    ASSERT_NE (f.card<MessageDialog>(), nullptr) << "the card stays open";
}

TEST (OverlaySlot, ShowingACardReleasesHeldComputerKeys)
{
    PanelFixture f;
    auto& keys = f.processor().keyboardState;
    // The sounding note and the held-key entry are set up to agree on note 62, as a key press
    // would leave them. Showing the card must clear both, or the note would go on once the card
    // takes the key release.
    keys.noteOn (1, 62, 0.8f);
    f.panel->heldComputerKeys[2] = 62;

    f.panel->showMessage ("PRESET", "x");
    EXPECT_TRUE (f.panel->heldComputerKeys.empty());
    EXPECT_FALSE (keys.isNoteOn (1, 62));
}
