#include "RobustnessSupport.h"

using namespace Robustness;

// Each test runs an audio thread against the processor while other threads do what hosts
// and the editor do, with this thread dispatching messages. Run under ThreadSanitizer too.

namespace
{
    constexpr int blockSize = 128;

    struct RunningProcessor
    {
        RunningProcessor()
        {
            processor.setRateAndBufferSizeDetails (48000.0, blockSize);
            processor.prepareToPlay (48000.0, blockSize);
        }

        // Runs the audio thread for numBlocks blocks next to the other bodies, which loop
        // until the audio thread is done.
        OutputCheck runWith (int numBlocks, const std::vector<std::function<void (const std::atomic<bool>&)>>& others)
        {
            std::atomic<bool> rendering { true };
            AudioThreadRenderer renderer (processor, 2, blockSize, 5);
            renderer.withControllers = withControllers;
            renderer.withProgramChanges = withProgramChanges;

            std::vector<std::function<void()>> bodies;
            bodies.push_back ([&]
            {
                for (int b = 0; b < numBlocks; ++b)
                    renderer.renderBlock();

                rendering = false;
            });

            for (const auto& other : others)
                bodies.push_back ([&rendering, other] { other (rendering); });

            runConcurrently (bodies);

            // Deliver what the audio thread left for the message thread.
            pumpMessages (50);
            return renderer.check;
        }

        TopazWrenProcessor processor;
        bool withControllers = false;
        bool withProgramChanges = false;
    };
}

TEST (ParameterThreading, AutomationAndControllersWhileRendering)
{
    RunningProcessor running;
    auto& processor = running.processor;

    auto automation = [&processor] (const std::atomic<bool>& rendering)
    {
        juce::Random random (201);
        const auto& params = processor.getParameters();

        while (rendering)
            params[random.nextInt (params.size())]->setValueNotifyingHost (fuzzValue (random));
    };

    // The editor's keyboard plays into the audio thread's queue meanwhile.
    auto keyboard = [&processor] (const std::atomic<bool>& rendering)
    {
        juce::Random random (202);

        while (rendering)
        {
            processor.keyboardState.noteOn (1, 40 + random.nextInt (40), 0.8f);
            processor.keyboardState.allNotesOff (1);
            juce::Thread::sleep (1);
        }
    };

    // Controller moves in the MIDI are captured by the audio thread and applied on this one.
    running.withControllers = true;
    const auto check = running.runWith (3000, { automation, keyboard });
    EXPECT_TRUE (check.clean()) << check.summary();

    const auto faults = parameterFaults (processor);
    EXPECT_TRUE (faults.empty()) << faults;
}

TEST (StateThreading, StatesSetAndSavedFromOtherThreadsWhileRendering)
{
    RunningProcessor running;
    auto& processor = running.processor;

    std::vector<juce::MemoryBlock> states;

    for (int seed = 0; seed < 4; ++seed)
    {
        TopazWrenProcessor source;
        juce::Random random (210 + seed);
        randomiseParameters (source, random);
        states.push_back (stateOf (source));
    }

    auto restorer = [&] (const std::atomic<bool>& rendering)
    {
        for (int i = 0; rendering; ++i)
            setState (processor, states[(size_t) i % states.size()]);
    };

    auto saver = [&] (const std::atomic<bool>& rendering)
    {
        while (rendering)
        {
            const auto saved = stateOf (processor);
            EXPECT_GT (saved.getSize(), 8u);
        }
    };

    auto automation = [&] (const std::atomic<bool>& rendering)
    {
        juce::Random random (219);

        while (rendering)
        {
            processor.getParameters()[random.nextInt (46)]->setValueNotifyingHost (random.nextFloat());
            juce::Thread::sleep (1);
        }
    };

    // Meanwhile on this (the message) thread the editor browses factory programs and
    // shows whether the sound is modified.
    struct Editor : juce::Timer
    {
        explicit Editor (TopazWrenProcessor& p) : processor (p) { startTimer (2); }

        void timerCallback() override
        {
            processor.loadFactoryProgram ((next += 3) % processor.getNumPrograms());
            modifiedShown = processor.presets.isModified();
            nameShown = processor.presets.getDisplayName();
        }

        TopazWrenProcessor& processor;
        int next = 0;
        bool modifiedShown = false;
        juce::String nameShown;
    } editor (processor);

    const auto check = running.runWith (3000, { restorer, saver, automation });
    editor.stopTimer();
    EXPECT_TRUE (check.clean()) << check.summary();

    // Settled, the last state set is the one that holds.
    setState (processor, states[1]);
    TopazWrenProcessor fresh;
    setState (fresh, states[1]);
    EXPECT_EQ (plainValues (processor), plainValues (fresh));
}

TEST (ProgramThreading, ProgramsFromEveryThreadWhileRendering)
{
    RunningProcessor running;
    auto& processor = running.processor;
    const auto numPrograms = processor.getNumPrograms();
    ASSERT_GT (numPrograms, 0);

    // A host thread: each call is handed to the message thread.
    auto hostThread = [&] (const std::atomic<bool>& rendering)
    {
        for (int i = 0; rendering; ++i)
        {
            processor.setCurrentProgram (i % numPrograms);
            juce::Thread::sleep (1);
        }
    };

    // This (the message) thread loads programs directly, as the editor's browser does,
    // between dispatching the changes the other threads hand over.
    struct BrowserClicks : juce::Timer
    {
        BrowserClicks (TopazWrenProcessor& p, int n) : processor (p), numPrograms (n) { startTimer (3); }
        void timerCallback() override { processor.loadFactoryProgram ((next += 7) % numPrograms); }
        TopazWrenProcessor& processor;
        int numPrograms;
        int next = 0;
    } browser (processor, numPrograms);

    // Program changes in the MIDI stream, captured by the audio thread; some name no program.
    running.withProgramChanges = true;
    const auto check = running.runWith (3000, { hostThread });
    browser.stopTimer();
    EXPECT_TRUE (check.clean()) << check.summary();

    // Once the queue is drained, a last request from another thread is the one that holds.
    const auto wanted = processor.getCurrentProgram() == numPrograms - 1 ? 0 : numPrograms - 1;
    std::thread ([&] { processor.setCurrentProgram (wanted); }).join();
    EXPECT_TRUE (pumpUntil ([&] { return processor.presets.getCurrentPreset().name == processor.getProgramName (wanted)
                                         && processor.pendingProgram.load() < 0; }, 5000));
    EXPECT_EQ (processor.getCurrentProgram(), wanted);

    const auto faults = parameterFaults (processor);
    EXPECT_TRUE (faults.empty()) << faults;
}

TEST (ProgramThreading, RestoresAfterProgramChangesFromAHostThread)
{
    RunningProcessor running;
    auto& processor = running.processor;

    std::vector<juce::MemoryBlock> states;
    std::vector<std::vector<float>> soundOfState;

    for (int seed = 0; seed < 2; ++seed)
    {
        TopazWrenProcessor source;
        juce::Random random (230 + seed);
        randomiseParameters (source, random);
        states.push_back (stateOf (source));

        TopazWrenProcessor reader;
        setState (reader, states.back());
        soundOfState.push_back (plainValues (reader));
    }

    std::atomic<int> replaced { 0 };

    // Each round a program change, then a restore, from the same host thread; this (the
    // message) thread delivers the update meanwhile, and once a marker posted after the
    // restore has arrived, whatever the update did has happened.
    auto host = [&] (const std::atomic<bool>&)
    {
        for (int round = 0; round < 300; ++round)
        {
            const auto which = (size_t) round % states.size();
            processor.setCurrentProgram (1 + round % (processor.getNumPrograms() - 1));
            setState (processor, states[which]);

            juce::WaitableEvent delivered;
            juce::MessageManager::callAsync ([&delivered] { delivered.signal(); });
            delivered.wait (5000);

            if (plainValues (processor) != soundOfState[which] || processor.getCurrentProgram() != 0)
                ++replaced;
        }
    };

    const auto check = running.runWith (3000, { host });
    EXPECT_TRUE (check.clean()) << check.summary();
    EXPECT_EQ (replaced.load(), 0) << "restores replaced by a program change requested before them";
}
