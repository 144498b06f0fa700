/*
 * Renders a Backdrop to an image and checks the result by its pixels. Most tests share the cards
 * and title area set by fillLikeThePanel, then compare two renders or sample the brightness at
 * chosen points. Those points follow from the rectangles, so moving a card means moving its
 * samples too.
 */
#include "editor/look/TopazFonts.h"
#include "editor/panel/Backdrop.h"
#include "support/EditorHarness.h"

#include <gtest/gtest.h>

namespace
{
    // The panel's cards and title block after its 40-unit shift.
    void fillLikeThePanel (Backdrop& backdrop)
    {
        backdrop.setSize (1320, 908);
        backdrop.cards = {
            { { 26.0f, 144.0f, 230.0f, 296.0f }, "VCO 1" },
            { { 576.0f, 144.0f, 300.0f, 296.0f }, "" },
            { { 26.0f, 452.0f, 230.0f, 288.0f }, "LFO" },
        };
        backdrop.titleArea = { 440.0f, 54.0f, 440.0f, 78.0f };
    }

    float brightness (juce::Colour c) { return c.getPerceivedBrightness(); }
}

TEST (Backdrop, RepaintsArePixelIdentical)
{
    Backdrop backdrop;
    fillLikeThePanel (backdrop);

    // The same object is painted twice, so a picture that drew fresh random numbers or kept state
    // from the first paint would differ.
    const auto first = EditorTest::render (backdrop);
    const auto second = EditorTest::render (backdrop);

    EditorTest::expectSameImage (first, second, "repaint");
}

TEST (Backdrop, OnlyTitledCardsCarryAPlate)
{
    Backdrop backdrop;
    fillLikeThePanel (backdrop);
    const auto image = EditorTest::render (backdrop);

    // 6 units above each card's top edge, 12 in from the plate's left end (clear of the
    // lettering); an untitled card shows the dark ground there.
    struct PlateCase
    {
        const char* card;
        juce::Point<int> at;
        bool plate;
    };

    const auto plateLeft = [] (float cardX, float cardWidth, const juce::String& title)
    {
        // The plate is taken as the title's width plus 36, centred on the card. A title 60 wide on
        // VCO 1 would give a plate 96 wide starting at 26 + 115 - 48 = 93, and a sample at x =
        // 105.
        const auto width = makeTitleFont (15.5f).getStringWidthFloat (title) + 36.0f;
        return (int) (cardX + cardWidth / 2.0f - width / 2.0f) + 12;
    };

    // 138 and 446 are the card tops 144 and 452 less 6. The scope card is sampled at its centre,
    // 576 + 150 = 726, where a plate would sit.
    const PlateCase cases[] {
        { "VCO 1", { plateLeft (26.0f, 230.0f, "VCO 1"), 138 }, true },
        { "LFO", { plateLeft (26.0f, 230.0f, "LFO"), 446 }, true },
        { "scope card", { 726, 138 }, false },
    };

    for (const auto& c : cases)
    {
        const auto seen = brightness (image.getPixelAt (c.at.x, c.at.y));

        if (c.plate)
            EXPECT_GT (seen, 0.45f) << c.card;
        else
            EXPECT_LT (seen, 0.15f) << c.card;
    }

    if (::testing::Test::HasFailure())
        EditorTest::saveArtifact (image, "plates");
}

TEST (Backdrop, LandmarksOfTheStaticPicture)
{
    Backdrop backdrop;
    fillLikeThePanel (backdrop);
    const auto image = EditorTest::render (backdrop);

    struct Landmark
    {
        const char* what;
        juce::Point<int> at;
        float minimumBrightness, maximumBrightness;
    };

    // x = 261 lies just past VCO 1's right edge at 256, and (660, 54) is the middle of the title
    // area's top edge. A bound of 0 or 1 leaves that side open.
    const Landmark cases[] {
        { "gold frame on the left edge", { 5, 450 }, 0.35f, 1.0f },
        { "dark ground between cards", { 261, 300 }, 0.0f, 0.12f },
        { "dark card body", { 140, 300 }, 0.0f, 0.15f },
        { "gold card rim", { 26, 300 }, 0.3f, 1.0f },
        { "gold title-block rim", { 660, 54 }, 0.3f, 1.0f },
        { "veiled shards inside the title block", { 470, 125 }, 0.0f, 0.3f },
    };

    for (const auto& c : cases)
    {
        const auto seen = brightness (image.getPixelAt (c.at.x, c.at.y));
        EXPECT_GE (seen, c.minimumBrightness) << c.what;
        EXPECT_LE (seen, c.maximumBrightness) << c.what;
    }

    if (::testing::Test::HasFailure())
        EditorTest::saveArtifact (image, "landmarks");
}

TEST (Backdrop, TinySizesPaintWithoutNegativeRectangles)
{
    for (const auto size : { 5, 9 })
    {
        Backdrop backdrop;
        backdrop.setSize (size, size);
        // The first card is 3 units wide, so an inset of more than 1.5 a side would make its width
        // negative; the second has no area at all.
        backdrop.cards = { { { 1.0f, 1.0f, 3.0f, 3.0f }, "X" }, { { 2.0f, 2.0f, 0.0f, 0.0f }, "" } };
        backdrop.titleArea = { 0.0f, 0.0f, (float) size, (float) size };

        const auto image = EditorTest::render (backdrop);
        EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (size, size));
    }
}
