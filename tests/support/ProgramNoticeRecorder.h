#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// Listens to a processor as JUCE's plug-in wrappers do and keeps, for every notice that the
// current program changed, the program the processor reported at that moment.
struct ProgramNoticeRecorder : juce::AudioProcessorListener
{
    explicit ProgramNoticeRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~ProgramNoticeRecorder() override { processor.removeListener (this); }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.programChanged)
            programs.push_back (processor.getCurrentProgram());
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    juce::AudioProcessor& processor;
    std::vector<int> programs;
};
