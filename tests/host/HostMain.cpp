#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Lets windows open on a display without a window manager (tests/editor/XErrorHandler.cpp).
void prepareXDisplayForTests();

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    prepareXDisplayForTests();
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
