#pragma once

#include "engine/processor/TopazWrenProcessor.h"

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>
#include <vector>

// Plays the host's audio thread for a processor: renders blocks until stopped and logs each
// block's output with the recorder's count before and after it, so a test can rebuild
// exactly what the recorder accepted. Rendering pauses while the count is at `countLimit`.
class AudioThread
{
public:
    static constexpr int logCapacityBlocks = 1000;

    AudioThread (TopazWrenProcessor& processorToDrive, int numChannels, int blockLength)
        : processor (processorToDrive),
          blockSize (blockLength),
          block (numChannels, blockLength),
          loggedOutput (numChannels, logCapacityBlocks * blockLength)
    {
        counts.reserve ((size_t) logCapacityBlocks);
    }

    ~AudioThread() { stop(); }

    void start()
    {
        running = true;
        worker = std::thread ([this] { run(); });
    }

    void stop()
    {
        running = false;

        if (worker.joinable())
            worker.join();
    }

    // The frames the recorder accepted, in order, as this thread saw them leave processBlock.
    // Read only while stopped.
    juce::AudioBuffer<float> acceptedFrames() const
    {
        juce::int64 total = 0;

        for (const auto& c : counts)
            total = juce::jmax (total, c.after);

        juce::AudioBuffer<float> frames (loggedOutput.getNumChannels(), (int) total);
        frames.clear();

        for (size_t i = 0; i < counts.size(); ++i)
            if (counts[i].after - counts[i].before == blockSize)
                for (int ch = 0; ch < frames.getNumChannels(); ++ch)
                    frames.copyFrom (ch, (int) counts[i].before, loggedOutput, ch, (int) i * blockSize, blockSize);

        return frames;
    }

    std::atomic<juce::int64> countLimit { std::numeric_limits<juce::int64>::max() };
    std::atomic<int> blocksRendered { 0 };

private:
    struct Counts
    {
        juce::int64 before, after;
    };

    void run()
    {
        juce::MidiBuffer midi;

        while (running)
        {
            if (processor.recordedSampleCount.load() >= countLimit.load())
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
                continue;
            }

            const auto before = processor.recordedSampleCount.load();
            processor.processBlock (block, midi);
            const auto after = processor.recordedSampleCount.load();

            if (counts.size() < (size_t) logCapacityBlocks)
            {
                for (int ch = 0; ch < block.getNumChannels(); ++ch)
                    loggedOutput.copyFrom (ch, (int) counts.size() * blockSize, block, ch, 0, blockSize);

                counts.push_back ({ before, after });
            }

            ++blocksRendered;
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    }

    TopazWrenProcessor& processor;
    const int blockSize;
    juce::AudioBuffer<float> block;
    juce::AudioBuffer<float> loggedOutput;
    std::vector<Counts> counts;
    std::atomic<bool> running { false };
    std::thread worker;
};
