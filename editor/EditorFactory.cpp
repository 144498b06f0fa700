/*
 * Creates the plug-in's editor, which the caller then owns.
 */
#include "editor/EditorFactory.h"

#include "editor/TopazWrenEditor.h"
#include "engine/processor/TopazWrenProcessor.h"

juce::AudioProcessorEditor* createTopazEditor (TopazWrenProcessor& processor)
{
    return new TopazWrenEditor (processor);
}
