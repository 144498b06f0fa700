#include "support/IsolatedUserFolders.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    const IsolatedUserFolders folders;
    testing::InitGoogleTest (&argc, argv);

    // One JUCE message manager for the whole run, so async updates and timers work.
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
