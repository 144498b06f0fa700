#include "editor/look/Palette.h"
#include "editor/look/TopazFonts.h"
#include "editor/look/TopazLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
class LookButtonsTest : public ::testing::Test
{
protected:
    template <typename ComponentType>
    juce::Image render (ComponentType& component, int width, int height)
    {
        component.setLookAndFeel (&lookAndFeel);
        component.setSize (width, height);
        return component.createComponentSnapshot (component.getLocalBounds());
    }

    juce::Image backgroundOf (juce::Button& button, bool highlighted)
    {
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        lookAndFeel.drawButtonBackground (g, button, juce::Colours::blue, highlighted, false);
        return image;
    }

    TopazLookAndFeel lookAndFeel;
};

bool sameImages (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}
} // namespace

TEST_F (LookButtonsTest, DisabledButtonIsDimmedThroughoutAndNeverHighlighted)
{
    juce::TextButton button;
    const struct
    {
        bool enabled;
        int faceAlpha;
    } cases[] { { true, 255 }, { false, 115 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.enabled);
        button.setEnabled (c.enabled);
        const auto image = render (button, 100, 30);

        // The face, then the gold frame: a later fill must not escape the dimming.
        EXPECT_NEAR (image.getPixelAt (50, 15).getAlpha(), c.faceAlpha, 2);
        EXPECT_NEAR (image.getPixelAt (50, 2).getAlpha(), c.faceAlpha, 2);
    }

    button.setEnabled (false);
    EXPECT_TRUE (sameImages (backgroundOf (button, true), backgroundOf (button, false)));

    button.setEnabled (true);
    EXPECT_FALSE (sameImages (backgroundOf (button, true), backgroundOf (button, false)));
}

TEST_F (LookButtonsTest, ActiveButtonShowsTheRedFace)
{
    juce::TextButton button;
    const auto idle = render (button, 100, 30).getPixelAt (50, 24);

    button.setToggleState (true, juce::dontSendNotification);
    const auto active = render (button, 100, 30).getPixelAt (50, 24);

    EXPECT_LT (idle.getRed(), 40);
    EXPECT_GT (active.getRed(), 150);
    EXPECT_LT (active.getGreen(), 40);
}

TEST_F (LookButtonsTest, ToggleGlowsOnlyWhenOn)
{
    juce::ToggleButton toggle;

    for (const auto on : { false, true })
    {
        SCOPED_TRACE (on);
        toggle.setToggleState (on, juce::dontSendNotification);
        const auto image = render (toggle, 120, 24);

        // Beyond the gem's gold setting and its shadow, inside the glow (radius 28 around (14, 12)).
        const auto glowAlpha = image.getPixelAt (14 + 19, 12).getAlpha();

        if (on)
            EXPECT_GT (glowAlpha, 15);
        else
            EXPECT_EQ (glowAlpha, 0);
    }
}

TEST_F (LookButtonsTest, ToggleGemFollowsTheButtonHeight)
{
    juce::ToggleButton toggle;

    // 20 high: a 16-unit gem centred at (12, 10), its gold setting reaching 11 from the centre.
    const auto image = render (toggle, 120, 20);
    EXPECT_EQ (image.getPixelAt (12, 10).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (12 + 9, 10).getAlpha(), 255);
    EXPECT_LT (image.getPixelAt (12 + 12, 10).getAlpha(), 200);
}

TEST_F (LookButtonsTest, ComboBoxTextLeavesTheArrowStripFree)
{
    juce::ComboBox box;
    render (box, 200, 30);

    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (12, 1, 162, 28));
    EXPECT_EQ (label->getJustificationType(), juce::Justification::centredLeft);
    EXPECT_EQ (label->getFont().getTypefacePtr().get(), getEmbeddedTypeface (1).get());
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 17.0f);

    const auto arrow = render (box, 200, 30).getPixelAt (200 - 20, 15);
    EXPECT_EQ (arrow, Palette::gold);
}
