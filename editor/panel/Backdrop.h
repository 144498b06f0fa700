#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The static picture behind the panel's controls: ground, grain, frame, section cards,
// product-title block and the preset caption. Buffered to an image by its owner.
class Backdrop : public juce::Component
{
public:
    struct Card
    {
        juce::Rectangle<float> area;
        juce::String title; // empty: no title plate
    };

    Backdrop() = default;
    ~Backdrop() override;

    void paint (juce::Graphics& g) override;

    std::vector<Card> cards;
    juce::Rectangle<float> titleArea;

private:
    void paintGround (juce::Graphics& g) const;
    void paintFrame (juce::Graphics& g) const;
    void paintCard (juce::Graphics& g, const Card& card) const;
    void paintTitleBlock (juce::Graphics& g) const;
    void paintPresetCaption (juce::Graphics& g) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Backdrop)
};
