#include "support/IsolatedUserFolders.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Lets windows open on a display without a window manager (tests/editor/XErrorHandler.cpp).
void prepareXDisplayForTests();

// The hosted plug-in's editor keeps its preferences in the home folder, so the host gets a
// fresh one too.
int main (int argc, char** argv)
{
    const IsolatedUserFolders folders;
    testing::InitGoogleTest (&argc, argv);
    prepareXDisplayForTests();
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
