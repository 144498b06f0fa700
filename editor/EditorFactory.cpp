#include "editor/EditorFactory.h"

#include "engine/TopazWrenProcessor.h"

juce::AudioProcessorEditor* createTopazEditor (TopazWrenProcessor& processor)
{
    return new juce::GenericAudioProcessorEditor (processor);
}
