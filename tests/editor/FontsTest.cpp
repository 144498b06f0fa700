#include "editor/look/TopazFonts.h"
#include "editor/look/TopazLookAndFeel.h"
#include "support/PanelFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
struct FontCase
{
    const char* name;
    // Takes the look and feel as an argument so that one table can mix its methods with the free
    // font functions, which ignore it.
    std::function<juce::Font (TopazLookAndFeel&)> make;
    int typeface;
    float height;
};

// Renders into an image and keeps the font of every glyph drawn, as the painting resolved it.
class GlyphFontRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit GlyphFontRecorder (const juce::Image& target) : juce::LowLevelGraphicsSoftwareRenderer (target) {}

    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override
    {
        fonts.push_back (getFont());
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
    }

    std::vector<juce::Font> fonts;
};

// Paints through a recorder and checks that glyphs were drawn, all on the typeface at the height.
::testing::AssertionResult drawsOn (const std::function<void (juce::Graphics&)>& paint, int typeface, float height)
{
    juce::Image image (juce::Image::ARGB, 400, 80, true);
    GlyphFontRecorder recorder (image);

    {
        juce::Graphics g (recorder);
        paint (g);
    }

    if (recorder.fonts.empty())
        return ::testing::AssertionFailure() << "no glyphs drawn";

    for (const auto& font : recorder.fonts)
    {
        if (font.getTypefacePtr().get() != getEmbeddedTypeface (typeface).get())
            return ::testing::AssertionFailure() << "a glyph on " << font.getTypefacePtr()->getName() << " "
                                                 << font.getTypefacePtr()->getStyle();

        if (std::abs (font.getHeight() - height) > 1.0e-4f)
            return ::testing::AssertionFailure() << "a glyph " << font.getHeight() << " high";
    }

    return ::testing::AssertionSuccess();
}

struct DrawnTextCase
{
    const char* name;
    std::function<void (TopazLookAndFeel&, juce::Graphics&)> draw;
    int typeface;
    float height;
};

class FontsTest : public ::testing::Test
{
protected:
    TopazLookAndFeel lookAndFeel;
    juce::TextButton button;
    juce::ComboBox comboBox;
};
} // namespace

// The text button is asked at heights 10 and 60 and must give 16 both times, so its font does not
// follow the button's height.
TEST_F (FontsTest, EveryFontIsOnItsEmbeddedTypefaceAtTheAskedHeight)
{
    const FontCase cases[] {
        { "title", [] (TopazLookAndFeel&) { return makeTitleFont (14.0f); }, 0, 14.0f },
        { "display", [] (TopazLookAndFeel&) { return makeDisplayFont (31.5f); }, 1, 31.5f },
        { "label", [] (TopazLookAndFeel&) { return makeLabelFont (9.0f); }, 2, 9.0f },
        { "text button, short", [this] (TopazLookAndFeel& lf) { return lf.getTextButtonFont (button, 10); }, 1, 16.0f },
        { "text button, tall", [this] (TopazLookAndFeel& lf) { return lf.getTextButtonFont (button, 60); }, 1, 16.0f },
        { "popup menu", [] (TopazLookAndFeel& lf) { return lf.getPopupMenuFont(); }, 2, 16.0f },
        { "combo box", [this] (TopazLookAndFeel& lf) { return lf.getComboBoxFont (comboBox); }, 1, 17.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto font = c.make (lookAndFeel);
        EXPECT_EQ (font.getTypefacePtr().get(), getEmbeddedTypeface (c.typeface).get());
        EXPECT_FLOAT_EQ (font.getHeight(), c.height);
    }
}

TEST_F (FontsTest, TypefacesAreSharedAndComeFromTheEmbeddedFiles)
{
    const char* families[] { "Cinzel", "Montserrat", "Montserrat" };

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        const auto face = getEmbeddedTypeface (i);
        ASSERT_NE (face, nullptr);
        EXPECT_EQ (face.get(), getEmbeddedTypeface (i).get());
        EXPECT_EQ (face->getName(), families[i]);
    }

    // Both carry the family name "Montserrat", so the name check above cannot tell them apart;
    // only the pointers can.
    EXPECT_NE (getEmbeddedTypeface (1).get(), getEmbeddedTypeface (2).get());
}

// A font made from a height alone names no family, which leaves the choice to the look and feel.
TEST_F (FontsTest, DefaultSansSerifFontsUseTheLabelTypeface)
{
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (juce::Font (12.0f)).get(), getEmbeddedTypeface (2).get());
}

// Text JUCE draws with fonts of its own making. None of the look-and-feels here is the
// process default, as in the plug-in, where only the embedded typefaces may show.
TEST_F (FontsTest, TextJuceLaysOutItselfIsOnTheEmbeddedTypefaces)
{
    const DrawnTextCase cases[] {
        { "tooltip", [] (TopazLookAndFeel& lf, juce::Graphics& g) { lf.drawTooltip (g, "Save preset", 120, 24); }, 2, 13.0f },
        { "tooltip over two lines",
          [] (TopazLookAndFeel& lf, juce::Graphics& g)
          { lf.drawTooltip (g, juce::String::repeatedString ("Randomize: roll a new sound ", 8), 400, 80); },
          2, 13.0f },
        { "popup menu section header",
          [] (TopazLookAndFeel& lf, juce::Graphics& g) { lf.drawPopupMenuSectionHeader (g, { 0, 0, 200, 30 }, "FACTORY"); },
          1, 16.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (drawsOn ([&] (juce::Graphics& g) { c.draw (lookAndFeel, g); }, c.typeface, c.height));
    }
}

// A tooltip as a user meets it in a host: the pointer rests on the save button of a plug-in's
// panel until the tip shows. Its box fits JUCE's own tooltip layout of the same text. (The
// suite runs alone: JUCE shows tips only while the process holds the display's input focus.)
TEST (PanelTooltipFocus, APlugInPanelsTooltipIsOnTheEmbeddedLabelTypeface)
{
    PanelFixture fixture;
    auto& panel = *fixture.panel;
    ASSERT_EQ (dynamic_cast<TopazLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr)
        << "the process default look must be JUCE's own, as in a host";

    // JUCE shows tips only while the process has the keyboard focus, and not where the
    // pointer was last pressed (an earlier test may have clicked the button's centre).
    ASSERT_TRUE (TestSupport::pumpUntil ([&]
    {
        panel.getPeer()->grabFocus();
        return juce::Process::isForegroundProcess();
    }, 2000));
    fixture.harness.move (panel.saveButton, panel.saveButton.getLocalBounds().getCentre().toFloat() + juce::Point<float> (-3.0f, 2.0f));
    ASSERT_TRUE (TestSupport::pumpUntil ([&] { return panel.tooltipWindow.isVisible(); }, 5000)) << "no tooltip";
    ASSERT_EQ (panel.tooltipWindow.getTipFor (panel.saveButton), "Save preset");

    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    text.append ("Save preset", makeLabelFont (13.0f));
    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (text, 400.0f);
    EXPECT_EQ (panel.tooltipWindow.getWidth(), (int) (layout.getWidth() + 14.0f));
    EXPECT_EQ (panel.tooltipWindow.getHeight(), (int) (layout.getHeight() + 6.0f));

    EXPECT_TRUE (drawsOn ([&] (juce::Graphics& g) { panel.tooltipWindow.paintEntireComponent (g, false); }, 2, 13.0f));
}
