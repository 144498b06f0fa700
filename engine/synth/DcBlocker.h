#pragma once

#include <cmath>

// First-order DC blocker: y = x - previous x + coefficient x previous y, a high-pass with
// its corner at cornerHz. An output below flushLevel is stored and returned as 0, so a
// decaying tail ends in exact zeros and silence in, with the state at rest, gives silence out.
struct DcBlocker
{
    static constexpr double cornerHz = 3.0;
    static constexpr float flushLevel = 1.0e-8f; // far below the smallest step of 24-bit audio

    void prepare (double sampleRate)
    {
        coefficient = (float) std::exp (-2.0 * 3.14159265358979323846 * cornerHz / sampleRate);
        reset();
    }

    void reset() { lastInput = lastOutput = 0.0f; }

    bool isAtRest() const { return lastInput == 0.0f && lastOutput == 0.0f; }

    float process (float x)
    {
        auto y = x - lastInput + coefficient * lastOutput;

        if (std::abs (y) < flushLevel)
            y = 0.0f;

        lastInput = x;
        lastOutput = y;
        return y;
    }

    float coefficient = 0.0f;
    float lastInput = 0.0f, lastOutput = 0.0f;
};
