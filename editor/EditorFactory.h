/*
 * Lets callers create the editor without including its class.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class TopazWrenProcessor;

juce::AudioProcessorEditor* createTopazEditor (TopazWrenProcessor& processor);
