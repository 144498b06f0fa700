#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

void prepareXDisplayForTests();

namespace
{
    // Editor tests put windows on an X display; without one the run stops before any test.
    struct DisplayEnvironment : testing::Environment
    {
        void SetUp() override
        {
            prepareXDisplayForTests();

            const auto hasDisplay = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()
                                 && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;

            if (! hasDisplay)
                GTEST_FAIL() << "The editor tests need an X display: run them under xvfb-run -a (make test does).";
        }
    };

    [[maybe_unused]] const auto* const displayEnvironment = testing::AddGlobalTestEnvironment (new DisplayEnvironment);
}
