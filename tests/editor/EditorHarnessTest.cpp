/*
 * Sends synthetic mouse, wheel and key input through the test harness into a small component tree
 * and compares what arrived with what was sent. The receiving child sits at an offset inside its
 * host, so a position that reached it in the wrong coordinates would not match. The remaining
 * tests cover the image left behind by a failed pixel check, and how the harness pairs a processor
 * with its editor.
 */
#include "support/EditorHarness.h"

#include <gtest/gtest-spi.h>

using namespace EditorTest;

namespace
{
    // Records what the routed events look like when they arrive.
    struct EventLog : juce::Component
    {
        void mouseDown (const juce::MouseEvent& e) override
        {
            // The state is copied here because the event is valid only during the call; tests read
            // the fields once the harness call has returned.
            ++downs;
            lastClicks = e.getNumberOfClicks();
            shiftAtDown = e.mods.isShiftDown();
            rightAtDown = e.mods.isRightButtonDown();
            downPosition = e.position;
        }

        void mouseUp (const juce::MouseEvent&) override    { ++ups; }
        void mouseDrag (const juce::MouseEvent& e) override { dragPosition = e.position; }

        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override
        {
            // Summed rather than overwritten, so a wheel event delivered twice would show as 0.5
            // instead of 0.25.
            wheelDelta += wheel.deltaY;
        }

        bool keyPressed (const juce::KeyPress& key) override
        {
            lastKey = key;
            // Returning true consumes the key, so JUCE does not offer it to the parent components.
            return true;
        }

        int downs = 0, ups = 0, lastClicks = 0;
        bool shiftAtDown = false, rightAtDown = false;
        juce::Point<float> downPosition, dragPosition;
        float wheelDelta = 0.0f;
        juce::KeyPress lastKey;
    };

    struct Host : juce::Component
    {
        Host()
        {
            child.setName ("log");
            addAndMakeVisible (child);
            // The offset tells the coordinate spaces apart: (5, 6) in the child is (25, 36) in the
            // host.
            child.setBounds (20, 30, 100, 50);
            child.setWantsKeyboardFocus (true);
        }

        void paint (juce::Graphics& g) override    { g.fillAll (juce::Colours::red); }

        EventLog child;
    };
}

TEST (EditorHarness, RoutesMouseAndWheelThroughThePeer)
{
    EditorHarness harness (EditorHarness::Editor::none);
    Host host;
    harness.mount (host, 200, 120);

    auto* log = find<EventLog> (host, "log");
    ASSERT_EQ (log, &host.child);
    EXPECT_EQ (findAll<EventLog> (host).size(), 1u);
    EXPECT_EQ (boundsIn (host, *log), juce::Rectangle<int> (20, 30, 100, 50));

    harness.click (*log, { 5, 6 }, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (log->downs, 1);
    EXPECT_EQ (log->ups, 1);
    EXPECT_TRUE (log->shiftAtDown);
    EXPECT_EQ (log->downPosition, juce::Point<float> (5, 6));

    // Same spot as the click before, which JUCE would count as a double-click if the two also came
    // close in time.
    harness.click (*log, { 5, 6 });
    EXPECT_EQ (log->lastClicks, 1) << "separate clicks must not merge into a double-click";
    EXPECT_FALSE (log->shiftAtDown);

    harness.doubleClick (*log, { 5, 6 });
    EXPECT_EQ (log->lastClicks, 2);

    harness.rightClick (*log, { 7, 7 });
    EXPECT_TRUE (log->rightAtDown);

    harness.press (*log, { 10, 10 });
    harness.dragTo (*log, { 40, 12 });
    harness.release();
    EXPECT_EQ (log->dragPosition, juce::Point<float> (40, 12));
    EXPECT_EQ (log->ups, log->downs);

    harness.wheel (*log, { 10, 10 }, 0.25f);
    EXPECT_FLOAT_EQ (log->wheelDelta, 0.25f);
}

// Runs alone (its name holds "Focus"): the display's input focus is shared by all processes.
TEST (EditorHarness, KeysReachTheFocusedComponent)
{
    EditorHarness harness (EditorHarness::Editor::none);
    Host host;
    harness.mount (host, 200, 120);

    ASSERT_TRUE (harness.focus (host.child));
    // The key is sent by way of the host, yet the child must record it, because focus decides the
    // receiver.
    EXPECT_TRUE (harness.keyPress (host, juce::KeyPress ('a')));
    EXPECT_EQ (host.child.lastKey, juce::KeyPress ('a'));
}

TEST (EditorHarness, FailedPixelCheckLeavesItsImage)
{
    EditorHarness harness (EditorHarness::Editor::none);
    Host host;
    harness.mount (host, 40, 30);

    const auto image = render (host);
    expectColourNear (image, 3, 3, juce::Colours::red, "red");

    // Deleted before the check, so that an image left by an earlier run cannot satisfy the
    // existence test below.
    const auto expected = artifactFolder().getChildFile ("EditorHarness.FailedPixelCheckLeavesItsImage-blue.png");
    expected.deleteFile();
    // Swallows the expected failure so this test still passes; it needs exactly one non-fatal
    // failure whose message contains "blue".
    EXPECT_NONFATAL_FAILURE (expectColourNear (image, 3, 3, juce::Colours::blue, "blue"), "blue");
    EXPECT_TRUE (expected.existsAsFile());
    expected.deleteFile();
}

TEST (EditorHarness, BuildsTheEditorAndDeletesItFirst)
{
    EditorHarness harness;
    ASSERT_NE (harness.getEditor(), nullptr);
    EXPECT_EQ (harness.processor().getActiveEditor(), harness.getEditor());
    EXPECT_EQ (harness.processor().wrapperType, juce::AudioProcessor::wrapperType_VST3);

    // The first harness relied on the defaults, an editor and the VST3 wrapper type; this one
    // overrides both while the first is still alive.
    EditorHarness standalone (EditorHarness::Editor::none, juce::AudioProcessor::wrapperType_Standalone);
    EXPECT_EQ (standalone.processor().wrapperType, juce::AudioProcessor::wrapperType_Standalone);
}
