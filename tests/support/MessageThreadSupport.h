#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace juce
{
    // JUCE's own dispatch step (defined in juce_events), so the test's message thread can run
    // async updates, timers and host calls while other threads work.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// Keeping the message thread running while other threads call into the plug-in, and
// stopping the process on a hang instead of waiting for the test timeout.
namespace TestSupport
{
    inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }

        return true;
    }

    // Runs the message loop for the given time. Whatever was posted before the call runs
    // even when this thread gets to it late, past the end.
    inline void pumpMessages (int milliseconds)
    {
        for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}

        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        pumpUntil ([end] { return juce::Time::getMillisecondCounter() >= end; }, milliseconds + 1000);
    }

    // Runs body on a thread of its own. One that has not returned after the timeout is stuck
    // for good, so the process stops with a message.
    inline void returnsWithin (int timeoutMilliseconds, const std::string& what, const std::function<void()>& body)
    {
        juce::WaitableEvent done;
        std::thread worker ([&] { body(); done.signal(); });

        if (! done.wait (timeoutMilliseconds))
        {
            std::cerr << "Hang: did not return within " << timeoutMilliseconds << " ms: " << what << std::endl;
            std::abort();
        }

        worker.join();
    }

    // Runs each body on its own thread while this (the message) thread dispatches. A body
    // still running after the timeout is a deadlock: the process stops with a message.
    inline void runConcurrently (const std::vector<std::function<void()>>& bodies, int timeoutMilliseconds = 60000)
    {
        std::atomic<int> finished { 0 };
        std::vector<std::thread> threads;

        for (const auto& body : bodies)
            threads.emplace_back ([&finished, body] { body(); ++finished; });

        const auto total = (int) bodies.size();

        if (! pumpUntil ([&] { return finished.load() == total; }, timeoutMilliseconds))
        {
            std::cerr << "Deadlock: " << (total - finished.load()) << " thread(s) still running after "
                      << timeoutMilliseconds << " ms" << std::endl;
            std::abort();
        }

        for (auto& t : threads)
            t.join();
    }

    // A random normalised value that hits both ends of the range often.
    inline float fuzzValue (juce::Random& random)
    {
        const auto pick = random.nextInt (4);
        return pick == 0 ? 0.0f : pick == 1 ? 1.0f : random.nextFloat();
    }
}
