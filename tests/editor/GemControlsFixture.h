/*
 * Supplies what the gem control tests share: a silent processor with simple parameters, a parent
 * that lays controls out side by side, and a log of what they report. A test binds controls to a
 * parameter tree, passes them the log's callback, places them and then compares parameter values
 * or logged reports. The tree and the log have to outlive the controls that use them.
 */
#pragma once

#include "editor/controls/ShowValue.h"
#include "support/EditorHarness.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace GemControlsTest
{
    // A tree of plain linear ranges (no zero snap of their own), so the slider's snapping
    // shows alone.
    class PlainRangeProcessor : public juce::AudioProcessor
    {
    public:
        // The null pointer means there is no undo manager, so parameter changes are not recorded
        // for undo.
        PlainRangeProcessor() : apvts (*this, nullptr, "PlainRanges", makeLayout()) {}

        const juce::String getName() const override                 { return "PlainRanges"; }
        void prepareToPlay (double, int) override                   {}
        void releaseResources() override                            {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        using juce::AudioProcessor::processBlock;
        double getTailLengthSeconds() const override                { return 0.0; }
        bool acceptsMidi() const override                           { return false; }
        bool producesMidi() const override                          { return false; }
        juce::AudioProcessorEditor* createEditor() override         { return nullptr; }
        bool hasEditor() const override                             { return false; }
        int getNumPrograms() override                               { return 1; }
        int getCurrentProgram() override                            { return 0; }
        void setCurrentProgram (int) override                       {}
        const juce::String getProgramName (int) override            { return {}; }
        void changeProgramName (int, const juce::String&) override  {}
        void getStateInformation (juce::MemoryBlock&) override      {}
        void setStateInformation (const void*, int) override        {}

        // Takes the value in the parameter's own units and converts it, since the host call
        // expects 0 to 1: 5 on "decade" is sent as 0.5. The id must exist in the tree, as the
        // pointer is used directly.
        void setPlain (const char* id, float value)
        {
            auto* p = apvts.getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (value));
        }

        // Reverses the conversion in setPlain: a stored 0.25 on "bipolar" comes back as -0.5. The
        // trip through floats can cost a little precision, so compare with a tolerance.
        float getPlain (const char* id) const
        {
            auto* p = apvts.getParameter (id);
            return p->convertFrom0to1 (p->getValue());
        }

        juce::AudioProcessorValueTreeState apvts;

    private:
        static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
        {
            juce::AudioProcessorValueTreeState::ParameterLayout layout;
            const auto add = [&layout] (const char* id, float start, float end, float defaultValue)
            {
                // The range gets no interval and no skew, so values are not rounded to steps and
                // equal drag distances mean equal value changes.
                layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, id,
                                                                         juce::NormalisableRange<float> (start, end),
                                                                         defaultValue));
            };

            // The four ranges differ in where zero lies: in the middle, at the bottom, outside the
            // range and at the top.
            add ("bipolar", -1.0f, 1.0f, 0.0f);
            add ("decade", 0.0f, 10.0f, 0.0f);
            add ("frequency", 20.0f, 20000.0f, 20.0f);
            add ("negative", -5.0f, 0.0f, 0.0f);
            return layout;
        }
    };

    // Controls side by side in one window: desktop windows that overlap hide each other's
    // mouse events.
    struct Bench : juce::Component
    {
        // Takes plain pointers and leaves ownership with the caller. Bounds are in the bench's own
        // coordinates.
        explicit Bench (std::initializer_list<std::pair<juce::Component*, juce::Rectangle<int>>> placed)
        {
            for (const auto& [child, bounds] : placed)
            {
                addAndMakeVisible (child);
                child->setBounds (bounds);
            }
        }
    };

    using Report = std::pair<juce::String, juce::String>;

    // Collects what the controls report through onShowValue.
    struct ReportLog
    {
        // The returned function holds a pointer to this log, so the log must stay where it is
        // while a control can still report. Every callback made from one log appends to the same
        // list, which keeps the order of reports across controls.
        ShowValueCallback callback()
        {
            return [this] (const juce::String& title, const juce::String& text) { reports.emplace_back (title, text); };
        }

        std::vector<Report> reports;
    };
}
