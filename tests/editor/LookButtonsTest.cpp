/*
 * Checks how TopazLookAndFeel draws buttons, toggles and combo boxes by sampling single pixels of
 * small off-screen images. A test sets the state of a stock JUCE control, renders it through the
 * fixture, and compares alpha or colour at points chosen to hit one part of the drawing. The
 * fixture owns the look and the controls are locals of the test bodies, so the controls are gone
 * before the look they point to. Failed pixel checks made through the two helpers also save the
 * image.
 */
#include "editor/look/Palette.h"
#include "editor/look/TopazFonts.h"
#include "editor/look/TopazLookAndFeel.h"
#include "support/EditorHarness.h"

#include <gtest/gtest.h>

namespace
{
class LookButtonsTest : public ::testing::Test
{
protected:
    template <typename ComponentType>
    juce::Image render (ComponentType& component, int width, int height)
    {
        // The look goes on before the size, so that a control which lays out its children on
        // resizing does so with this look's rules.
        component.setLookAndFeel (&lookAndFeel);
        component.setSize (width, height);
        return EditorTest::render (component);
    }

    // Paints the background alone, with the hover state passed as an argument, so no mouse is
    // needed. The button must already have a size, since the image takes its dimensions from it.
    juce::Image backgroundOf (juce::Button& button, bool highlighted)
    {
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        lookAndFeel.drawButtonBackground (g, button, juce::Colours::blue, highlighted, false);
        return image;
    }

    TopazLookAndFeel lookAndFeel;
};

// Keeps the image by the test log when the check fails.
void expectTrue (bool condition, const juce::Image& image, const juce::String& label)
{
    EXPECT_TRUE (condition) << label;

    if (! condition)
        EditorTest::saveArtifact (image, label);
}

void expectAlphaNear (const juce::Image& image, int x, int y, int alpha, const juce::String& label)
{
    const auto actual = static_cast<int> (EditorTest::pixel (image, x, y).getAlpha());
    EXPECT_NEAR (actual, alpha, 2) << label;

    // Uses the same limit as the check above, so an image is saved exactly when the check fails:
    // for an expected 115, the values 113 to 117 pass and 118 saves.
    if (std::abs (actual - alpha) > 2)
        EditorTest::saveArtifact (image, label);
}
} // namespace

TEST_F (LookButtonsTest, DisabledButtonIsDimmedThroughoutAndNeverHighlighted)
{
    juce::TextButton button;
    const struct
    {
        bool enabled;
        // 115 of 255 is about 45 percent opacity. The same value is expected of face and frame.
        int faceAlpha;
    } cases[] { { true, 255 }, { false, 115 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.enabled);
        button.setEnabled (c.enabled);
        const auto image = render (button, 100, 30);

        // The face, then the gold frame: a later fill must not escape the dimming.
        const auto label = juce::String (c.enabled ? "enabled" : "disabled");
        expectAlphaNear (image, 50, 15, c.faceAlpha, label + "-face");
        expectAlphaNear (image, 50, 2, c.faceAlpha, label + "-frame");
    }

    button.setEnabled (false);
    EditorTest::expectSameImage (backgroundOf (button, true), backgroundOf (button, false), "disabled-hover");

    button.setEnabled (true);
    // The counterpart of the disabled case: it shows that hovering does change an enabled button,
    // without which the equality above would prove nothing.
    EXPECT_FALSE (EditorTest::sameImage (backgroundOf (button, true), backgroundOf (button, false)));
}

TEST_F (LookButtonsTest, ActiveButtonShowsTheRedFace)
{
    juce::TextButton button;
    const auto idle = render (button, 100, 30);

    button.setToggleState (true, juce::dontSendNotification);
    const auto active = render (button, 100, 30);

    expectTrue (EditorTest::pixel (idle, 50, 24).getRed() < 40, idle, "idle-face");
    // Red above 150 alone would also accept white or gold; the low green rules them out.
    const auto red = EditorTest::pixel (active, 50, 24);
    expectTrue (red.getRed() > 150 && red.getGreen() < 40, active, "active-face");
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
        const auto glowAlpha = EditorTest::pixel (image, 14 + 19, 12).getAlpha();

        expectTrue (on ? glowAlpha > 15 : glowAlpha == 0, image, on ? "on" : "off");
    }
}

TEST_F (LookButtonsTest, ToggleGemFollowsTheButtonHeight)
{
    juce::ToggleButton toggle;

    // 20 high: a 16-unit gem centred at (12, 10), its gold setting reaching 11 from the centre.
    const auto image = render (toggle, 120, 20);
    // The centre lies at half the height plus 2 across and half the height down: (14, 12) at
    // height 24, (12, 10) here. The gem's radius is 8, so 9 units out lands on the setting and 12
    // units out lies past its edge at 11.
    expectAlphaNear (image, 12, 10, 255, "gem");
    expectAlphaNear (image, 12 + 9, 10, 255, "setting");
    expectTrue (EditorTest::pixel (image, 12 + 12, 10).getAlpha() < 200, image, "beyond-setting");
}

TEST_F (LookButtonsTest, ComboBoxTextLeavesTheArrowStripFree)
{
    juce::ComboBox box;
    // The image is not needed here. The call gives the box its look and size, which places the
    // label that is examined next.
    render (box, 200, 30);

    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    // The label ends at x 174 of 200, which leaves 26 units for the arrow; the colour check at x
    // 180 falls in that strip.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (12, 1, 162, 28));
    EXPECT_EQ (label->getJustificationType(), juce::Justification::centredLeft);
    // Compares the pointers, so the label must use the very same typeface object and not one that
    // merely looks alike.
    EXPECT_EQ (label->getFont().getTypefacePtr().get(), getEmbeddedTypeface (1).get());
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 17.0f);

    EditorTest::expectColourNear (render (box, 200, 30), 200 - 20, 15, Palette::gold, "arrow", 0);
}
