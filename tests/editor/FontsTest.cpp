/*
 * Checks that fonts made directly and fonts handed out by the look and feel resolve to the same
 * embedded typeface objects. Typefaces are compared by pointer, so a system font with the same
 * name would not pass.
 */
#include "editor/look/TopazFonts.h"
#include "editor/look/TopazLookAndFeel.h"

#include <gtest/gtest.h>

#include <functional>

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
