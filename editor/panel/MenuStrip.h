#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The bar across the top of the panel: FILE and SETTINGS, the REC pill while recording, and
// the version label and maker's name on the right. It reports clicks through the callbacks.
class MenuStrip : public juce::Component
{
public:
    enum Zone { none = -1, fileZone = 0, settingsZone = 1, recordZone = 2 };

    // The right-hand texts laid out from the right edge inwards, each clamped to what is left.
    struct RightSide
    {
        juce::Rectangle<float> versionLabel, divider, makerName;
    };

    MenuStrip();
    ~MenuStrip() override;

    // Stores and repaints only when either value changed.
    void setRecordingState (bool isRecording, const juce::String& time);

    // The zone under a point in strip coordinates; the REC pill counts only while recording.
    int zoneAt (juce::Point<float> position) const;

    static RightSide layoutRightSide (float width, float height);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    std::function<void()> onFile;
    std::function<void()> onSettings;
    std::function<void()> onRecord;
    int activeItem = none;
    int hoverItem = none;
    bool recording = false;
    juce::String recordTime;

private:
    void paintItem (juce::Graphics& g, int index, juce::Rectangle<float> area, const juce::String& text) const;
    void paintRecordPill (juce::Graphics& g, float height) const;
    void paintRightSide (juce::Graphics& g) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuStrip)
};
