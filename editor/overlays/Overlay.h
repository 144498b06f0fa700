#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A modal card over the whole panel: dimmed backdrop, centred card with title, gold rule
// and close button. Clicks outside the card's children are swallowed; Escape closes it.
// Derived cards place their children in layoutContent and paint over Overlay::paint.
class Overlay : public juce::Component
{
public:
    Overlay (juce::String title, int cardWidth, int cardHeight);

    // Calls a copy of onClose, so the handler may replace or delete this overlay's owner slot.
    void close();

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    // Places the derived card's children inside the area below the title.
    virtual void layoutContent (juce::Rectangle<int> contentArea);

    // The card body: shadow, dark gradient, gold rim and inner line.
    static void paintCard (juce::Graphics& g, juce::Rectangle<float> card);

    std::function<void()> onClose;
    juce::Rectangle<int> cardBounds;
    juce::Rectangle<int> contentBounds;
    juce::String title;
    int cardWidth = 0;
    int cardHeight = 0;
    juce::TextButton closeButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Overlay)
};
