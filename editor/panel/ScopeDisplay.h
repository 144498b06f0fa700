#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class TopazWrenProcessor;

// The instrument screen: a triggered trace of the mono output, voice and MIDI LEDs, and a
// header line that doubles as the editor's transient message line.
class ScopeDisplay : public juce::Component,
                     public juce::Timer
{
public:
    struct Shard
    {
        juce::Path path;
        juce::Colour colour;
    };

    // Must stay a power of two, because historyAt wraps an index by using historySize - 1 as a bit
    // mask.
    static constexpr int historySize = 4096;
    static constexpr int frameLength = 900;
    static constexpr float maximumGain = 3.6f;

    explicit ScopeDisplay (TopazWrenProcessor& processorToShow);
    ~ScopeDisplay() override;

    void showMessage (const juce::String& title, const juce::String& text);

    // The name at the right of the header while no message shows; a new one is repainted
    // at once, also when no audio keeps the scope repainting.
    void setPresetName (const juce::String& name);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    void appendSamples (int start, int count);
    void renderBackground (juce::Graphics& g);

    // Held by reference, so the processor has to outlive this component.
    TopazWrenProcessor& processor;
    juce::Image backgroundCache;
    float backgroundScale = 0.0f;
    std::vector<float> history = std::vector<float> (historySize, 0.0f);
    int writePosition = 0;
    std::vector<float> frame = std::vector<float> (frameLength, 0.0f);
    juce::String messageTitle;
    juce::String messageText;
    // Assigning it repaints nothing; TopazPanel::updatePresetName sets it and then repaints the
    // strip that shows it.
    juce::String presetName;
    // Unsigned like the clock's result, so subtracting one reading from a later one stays right
    // even when the millisecond counter wraps round to zero.
    juce::uint32 messageTime = 0;
    std::vector<Shard> shards;
    int lastVoiceMask = 0;
    int lastNoteOnCount = 0;
    float gain = maximumGain;
    bool messageWasShowing = false;
    float midiFlash = 0.0f;

    // Millisecond clock of the message window; tests replace it.
    std::function<juce::uint32()> clock = [] { return juce::Time::getMillisecondCounter(); };

private:
    // Where each part is painted, in the component's units: the screen inside the bezel
    // (screenWidth by screenHeight at the glass's corner) and the rows and areas on it.
    struct Layout
    {
        float screenWidth, screenHeight;
        juce::Rectangle<float> glass, header, traceClip, wave, footer;
    };

    bool drainFifo();
    int findTrigger() const;
    float newestPeak() const;
    void copyFrame (int distance);
    void adaptGain (float peak);
    bool updateMidiFlash();
    bool updateVoiceMask();
    Layout getLayout() const;
    juce::Rectangle<int> getHeaderArea (const Layout& layout) const;
    juce::Rectangle<int> getFooterArea (const Layout& layout) const;
    juce::Rectangle<int> getTraceArea (const Layout& layout) const;
    void repaintChanges (bool lightsChanged, bool headerChanging);
    juce::uint32 millisecondsSinceMessage() const;
    float historyAt (int index) const { return history[(size_t) (index & (historySize - 1))]; }

    void paintHeader (juce::Graphics& g, juce::Rectangle<float> header);
    void paintMessageText (juce::Graphics& g, juce::Rectangle<float> room, juce::Rectangle<float> header);
    void paintTrace (juce::Graphics& g, juce::Rectangle<float> waveArea);
    void paintFooter (juce::Graphics& g, juce::Rectangle<float> row);
    void paintReflection (juce::Graphics& g, float screenWidth, float screenHeight);
    void refreshBackgroundCache (float scale);
    void buildTrace (juce::Rectangle<float> waveArea);

    juce::Path trace;
    juce::Path strokeOutline;
    juce::Rectangle<int> paintedTraceArea;
    bool midiLedLit = false;
    bool traceStale = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScopeDisplay)
};
