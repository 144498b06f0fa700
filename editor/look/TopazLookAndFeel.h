#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's look for JUCE's stock widgets. Sliders read two properties: "gem" (an int
// holding the gem's ARGB, default Palette::red) and "bipolar" (rotary LED ring grows from
// the middle, default false).
//
// The default sans-serif typeface set here reaches JUCE's default fonts only while this
// look-and-feel is the process default (the standalone), so the text JUCE lays out with
// fonts of its own making (tooltips, popup menu headers) is drawn here on the embedded ones.
class TopazLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // The dark face of a button or combo box that is not pressed: a ramp from idleFaceTop
    // (hoverFaceTop under the mouse) down to faceBottom.
    static inline const juce::Colour idleFaceTop { 0xff050203 };
    static inline const juce::Colour hoverFaceTop { 0xff2a1418 };
    static inline const juce::Colour faceBottom { 0xff1c1013 };

    TopazLookAndFeel();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    juce::Font getPopupMenuFont() override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopazLookAndFeel)
};
