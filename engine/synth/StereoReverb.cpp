/*
 * Turns a stereo block into dry signal plus reverb, in place and in short stretches. For each
 * stretch processStereo sums both inputs to mono, processCombs feeds that sum to the parallel
 * combs of both channels, processAllPasses smears the two comb sums in series, and the smoothed
 * gains mix the result with the dry input. setSampleRate sizes the rings, picks the stretch length
 * and clears everything, so it allocates and must not overlap processing. setParameters moves gain
 * targets, which setSampleRate snaps to and processStereo approaches sample by sample. Ring
 * positions and filter states carry over from one stretch to the next.
 */
#include "engine/synth/StereoReverb.h"

#include "engine/synth/LaneMath.h"

#include <algorithm>
#include <cstring>

#pragma GCC diagnostic ignored "-Wpsabi"

namespace
{
    using Eight = Lanes::Float8;

    // Delay lengths in samples, scaled to the running rate in setSampleRate; the right channel
    // adds stereoSpread to each. At 48000 Hz the first left comb gets 48000 * 1116 / 44100 = 1214
    // samples.
    constexpr short combTunings[] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 }; // at 44100 Hz
    constexpr short allPassTunings[] = { 556, 441, 341, 225 };
    constexpr int stereoSpread = 23;

    // The freeze setting is a float used as a switch: 0.5 and above counts as on.
    bool isFrozen (float freezeMode) { return freezeMode >= 0.5f; }

    // The undenormalising step of juce::Reverb, kept exactly.
    template <typename T>
    LANE_INLINE T undenormalise (T x)
    {
        // Near 0.1 a float resolves steps of about 7.5e-9, so a much smaller x is rounded away and
        // comes back as exactly 0. That stops decaying tails from lingering as denormals. The two
        // steps must stay separate: folded together they would do nothing.
        x += 0.1f;
        x -= 0.1f;
        return x;
    }

    // memcpy because p can be any float position in a ring, with no vector alignment.
    LANE_INLINE Eight loadEight (const float* p)
    {
        Eight v;
        std::memcpy (&v, p, sizeof (v));
        return v;
    }

    // The next value of every step of a smoothed gain, as getNextValue gives them.
    void fillSmoothed (juce::SmoothedValue<float>& value, float* out, int numSamples)
    {
        // A settled gain takes one fill. A moving one is stepped, and each step advances its
        // state, so a gain must be filled exactly once per stretch, with the stretch's length.
        if (! value.isSmoothing())
        {
            std::fill (out, out + numSamples, value.getTargetValue());
            return;
        }

        for (int i = 0; i < numSamples; ++i)
            out[i] = value.getNextValue();
    }

    // One all-pass over a stretch of samples, in place. Each run up to the ring's end reads
    // and writes every ring slot once, so it has no dependence between its samples.
    LANE_INLINE void runAllPass (std::vector<float>& buffer, int& index, float* samples, int numSamples)
    {
        // At least 1 from setSampleRate, and index stays below it, so each run below covers at
        // least one sample and the loop ends.
        const auto size = (int) buffer.size();
        int done = 0;

        // A ring may be shorter than the stretch, unlike the combs: at 22050 Hz the last left one
        // holds 112 samples against a stretch of 128, so one call can wrap more than once.
        while (done < numSamples)
        {
            const auto run = std::min (numSamples - done, size - index);
            // The ring and the samples never overlap; __restrict tells the compiler so, which lets
            // it vectorise the loop.
            float* __restrict ring = buffer.data() + index;
            float* __restrict x = samples + done;

            for (int i = 0; i < run; ++i)
            {
                // The old ring value is taken first, and the ring is written before x[i] is,
                // because the store needs the input and not the output.
                const auto buffered = ring[i];
                ring[i] = undenormalise (x[i] + buffered * 0.5f);
                x[i] = buffered - x[i];
            }

            done += run;
            index += run;

            if (index >= size)
                index = 0;
        }
    }
}

// Parameters come first, since setSampleRate makes the smoothed gains jump to the targets set by
// then. The rings have a valid size from here on.
StereoReverb::StereoReverb()
{
    setParameters (Parameters());
    setSampleRate (44100.0);
}

// Only the input gain changes at once; the five smoothed values ramp to their new targets. Width
// splits the wet level: at 1 wetGain2 is 0 and each side hears its own channel, at 0 both gains
// are equal and the wet signal is mono.
void StereoReverb::setParameters (const Parameters& newParams)
{
    const float wet = newParams.wetLevel * 3.0f;
    dryGain.setTargetValue (newParams.dryLevel * 2.0f);
    wetGain1.setTargetValue (0.5f * wet * (1.0f + newParams.width));
    wetGain2.setTargetValue (0.5f * wet * (1.0f - newParams.width));

    // Frozen combs take no new input and, with damping 0 and feedback 1, recirculate what they
    // hold without decay.
    gain = isFrozen (newParams.freezeMode) ? 0.0f : 0.015f;
    parameters = newParams;

    if (isFrozen (parameters.freezeMode))
    {
        damping.setTargetValue (0.0f);
        feedback.setTargetValue (1.0f);
    }
    else
    {
        // For settings from 0 to 1 damping spans 0 to 0.4 and feedback 0.7 to 0.98; staying below
        // 1 is what makes the tail die away.
        damping.setTargetValue (parameters.damping * 0.4f);
        feedback.setTargetValue (parameters.roomSize * 0.28f + 0.7f);
    }
}

void StereoReverb::setSampleRate (double sampleRate)
{
    const int intSampleRate = (int) sampleRate;
    // Starts at the longest allowed stretch and shrinks to the shortest comb. At 44100 Hz that
    // comb has 1116 samples and the stretch stays 128; at 4000 Hz it has 101 and so has the
    // stretch.
    stretch = chunk;

    for (int c = 0; c < 2; ++c)
    {
        for (int j = 0; j < numCombs; ++j)
        {
            // At least one sample, or the ring could not wrap and a stretch of 0 would keep
            // processStereo looping forever.
            const auto size = std::max (1, (intSampleRate * (combTunings[j] + c * stereoSpread)) / 44100);
            combs[(size_t) c].buffer[(size_t) j].assign ((size_t) size, 0.0f);
            stretch = std::min (stretch, size);
        }

        for (int j = 0; j < numAllPasses; ++j)
        {
            const auto size = std::max (1, (intSampleRate * (allPassTunings[j] + c * stereoSpread)) / 44100);
            allPasses[(size_t) c][(size_t) j].buffer.assign ((size_t) size, 0.0f);
        }
    }

    // Needed after resizing: a position from a longer ring could lie past the end of the new one.
    reset();

    // SmoothedValue::reset also jumps to the current target, so no ramp is left running. Later
    // changes take 10 ms, about 441 steps at 44100 Hz.
    damping.reset (sampleRate, 0.01);
    feedback.reset (sampleRate, 0.01);
    dryGain.reset (sampleRate, 0.01);
    wetGain1.reset (sampleRate, 0.01);
    wetGain2.reset (sampleRate, 0.01);
}

// Silences the tail but keeps ring sizes, parameters and smoothed gains, so it allocates nothing.
void StereoReverb::reset()
{
    for (auto& bank : combs)
    {
        for (auto& b : bank.buffer)
            std::fill (b.begin(), b.end(), 0.0f);

        bank.index.fill (0);
        std::fill (std::begin (bank.last), std::end (bank.last), 0.0f);
    }

    for (auto& channel : allPasses)
        for (auto& a : channel)
        {
            std::fill (a.buffer.begin(), a.buffer.end(), 0.0f);
            a.index = 0;
        }
}

namespace
{
    // Rows become columns: out[k][i] = in[i][k].
    LANE_INLINE void transpose (Eight* r)
    {
        // Three rounds of shuffles; indices 8 to 15 pick from the second operand. The first pairs
        // single lanes of neighbouring rows, so t0 starts r0[0], r1[0], r0[1], r1[1]. The second
        // pairs those pairs, so u0 starts r0[0], r1[0], r2[0], r3[0].
        const Eight t0 = __builtin_shufflevector (r[0], r[1], 0, 8, 1, 9, 4, 12, 5, 13);
        const Eight t1 = __builtin_shufflevector (r[0], r[1], 2, 10, 3, 11, 6, 14, 7, 15);
        const Eight t2 = __builtin_shufflevector (r[2], r[3], 0, 8, 1, 9, 4, 12, 5, 13);
        const Eight t3 = __builtin_shufflevector (r[2], r[3], 2, 10, 3, 11, 6, 14, 7, 15);
        const Eight t4 = __builtin_shufflevector (r[4], r[5], 0, 8, 1, 9, 4, 12, 5, 13);
        const Eight t5 = __builtin_shufflevector (r[4], r[5], 2, 10, 3, 11, 6, 14, 7, 15);
        const Eight t6 = __builtin_shufflevector (r[6], r[7], 0, 8, 1, 9, 4, 12, 5, 13);
        const Eight t7 = __builtin_shufflevector (r[6], r[7], 2, 10, 3, 11, 6, 14, 7, 15);

        const Eight u0 = __builtin_shufflevector (t0, t2, 0, 1, 8, 9, 4, 5, 12, 13);
        const Eight u1 = __builtin_shufflevector (t0, t2, 2, 3, 10, 11, 6, 7, 14, 15);
        const Eight u2 = __builtin_shufflevector (t1, t3, 0, 1, 8, 9, 4, 5, 12, 13);
        const Eight u3 = __builtin_shufflevector (t1, t3, 2, 3, 10, 11, 6, 7, 14, 15);
        const Eight u4 = __builtin_shufflevector (t4, t6, 0, 1, 8, 9, 4, 5, 12, 13);
        const Eight u5 = __builtin_shufflevector (t4, t6, 2, 3, 10, 11, 6, 7, 14, 15);
        const Eight u6 = __builtin_shufflevector (t5, t7, 0, 1, 8, 9, 4, 5, 12, 13);
        const Eight u7 = __builtin_shufflevector (t5, t7, 2, 3, 10, 11, 6, 7, 14, 15);

        // The last round joins matching halves: r[0] becomes lane 0 of all eight rows, r[4] lane
        // 4. Overwriting r is fine here because the u values hold everything. A second transpose
        // restores the original layout.
        r[0] = __builtin_shufflevector (u0, u4, 0, 1, 2, 3, 8, 9, 10, 11);
        r[4] = __builtin_shufflevector (u0, u4, 4, 5, 6, 7, 12, 13, 14, 15);
        r[1] = __builtin_shufflevector (u1, u5, 0, 1, 2, 3, 8, 9, 10, 11);
        r[5] = __builtin_shufflevector (u1, u5, 4, 5, 6, 7, 12, 13, 14, 15);
        r[2] = __builtin_shufflevector (u2, u6, 0, 1, 2, 3, 8, 9, 10, 11);
        r[6] = __builtin_shufflevector (u2, u6, 4, 5, 6, 7, 12, 13, 14, 15);
        r[3] = __builtin_shufflevector (u3, u7, 0, 1, 2, 3, 8, 9, 10, 11);
        r[7] = __builtin_shufflevector (u3, u7, 4, 5, 6, 7, 12, 13, 14, 15);
    }

    // A view of one comb's ring for one stretch. It owns nothing and goes stale when the vector is
    // resized or the comb's index moves on.
    struct CombRing
    {
        float* data;
        int size, start; // start: the ring position of the stretch's first sample

        // Samples of the stretch before the ring's end lie at before[t], those from toEnd on
        // at data[t - toEnd].
        int toEnd;
        float* before;
    };

    CombRing combRing (std::vector<float>& buffer, int start)
    {
        const auto size = (int) buffer.size();
        auto* data = buffer.data();
        return { data, size, start, size - start, data + start };
    }

    // Where sample `offset` of the stretch lies in the ring.
    LANE_INLINE int positionOf (const CombRing& ring, int offset)
    {
        // One subtraction is enough: start is below size and offset is at most the stretch, which
        // is no longer the ring.
        const auto p = ring.start + offset;
        return p >= ring.size ? p - ring.size : p;
    }

    // Eight consecutive samples of one ring from `offset` on, or stores them there.
    LANE_INLINE float* eightAt (const CombRing& ring, int offset)
    {
        // Null means the eight samples straddle the ring's end. With size 1116 and start 1104,
        // toEnd is 12, so the group at offset 8 covers slots 1112 to 1115 and then 0 to 3.
        if (offset + 8 <= ring.toEnd)
            return ring.before + offset;

        return offset >= ring.toEnd ? ring.data + (offset - ring.toEnd) : nullptr;
    }

    LANE_INLINE Eight readEight (const CombRing& ring, int offset)
    {
        if (const auto* run = eightAt (ring, offset))
            return loadEight (run);

        Eight v;

        // A stretch passes the ring's end at most once, so at most one group per ring takes this
        // slower path.
        for (int k = 0; k < 8; ++k)
            v[k] = ring.data[positionOf (ring, offset + k)];

        return v;
    }

    LANE_INLINE void writeEight (const CombRing& ring, int offset, Eight v)
    {
        if (auto* run = eightAt (ring, offset))
        {
            std::memcpy (run, &v, sizeof (v));
            return;
        }

        for (int k = 0; k < 8; ++k)
            ring.data[positionOf (ring, offset + k)] = v[k];
    }

    // The eight combs' values of a stretch as rows, lane j holding comb j, with each row's
    // sum in comb order from 0, as juce::Reverb sums them.
    LANE_INLINE void readRows (const CombRing* rings, Eight* rows, float* out, int numSamples)
    {
        // Whole groups of eight go through vectors and the rest one by one: 44 samples give 40 and
        // 4.
        const auto groups = numSamples / 8 * 8;

        for (int t = 0; t < groups; t += 8)
        {
            Eight* r = rows + t;
            Eight sum {};

            // Until the transpose, r[j] holds eight successive samples of comb j, so adding the
            // vectors sums the combs for eight times at once. The order of additions must stay, as
            // float sums depend on it.
            for (int j = 0; j < 8; ++j)
            {
                r[j] = readEight (rings[j], t);
                sum += r[j];
            }

            std::memcpy (out + t, &sum, sizeof (sum));
            transpose (r);
        }

        // The leftover samples are written straight into the final layout and need no transpose.
        for (int t = groups; t < numSamples; ++t)
        {
            float sum = 0.0f;

            for (int j = 0; j < 8; ++j)
            {
                rows[t][j] = rings[j].data[positionOf (rings[j], t)];
                sum += rows[t][j];
            }

            out[t] = sum;
        }
    }

    // The reverse of readRows. It transposes in place, so the rows are used up afterwards.
    LANE_INLINE void writeRows (const CombRing* rings, Eight* rows, int numSamples)
    {
        const auto groups = numSamples / 8 * 8;

        for (int t = 0; t < groups; t += 8)
        {
            Eight* w = rows + t;
            transpose (w);

            for (int j = 0; j < 8; ++j)
                writeEight (rings[j], t, w[j]);
        }

        for (int t = groups; t < numSamples; ++t)
            for (int j = 0; j < 8; ++j)
                rings[j].data[positionOf (rings[j], t)] = rows[t][j];
    }

    // Both channels' combs over a stretch no longer than the shortest comb, so every value
    // read was written before the stretch. The two channels' feedback steps run side by side.
    LANE_INLINE void runCombs (const CombRing* ringsL, const CombRing* ringsR, float* lastL, float* lastR,
                               const float* input, const float* damp, const float* feedbackLevel, float* outL,
                               float* outR, int numSamples)
    {
        // All reads come before all writes, and the writes go to the slots just read. Each value
        // therefore returns one full ring length later, which is the comb's delay.
        Eight rowsL[StereoReverb::chunk], rowsR[StereoReverb::chunk];
        readRows (ringsL, rowsL, outL, numSamples);
        readRows (ringsR, rowsR, outR, numSamples);

        auto stateL = loadEight (lastL), stateR = loadEight (lastR);

        for (int t = 0; t < numSamples; ++t)
        {
            const auto d = damp[t];
            const auto keep = 1.0f - d;
            // A one-pole low-pass in the feedback path: d = 0 passes the ring value unchanged, a
            // larger d keeps more of the previous state. The output sums were taken from the
            // unfiltered ring values.
            stateL = undenormalise (rowsL[t] * keep + stateL * d);
            stateR = undenormalise (rowsR[t] * keep + stateR * d);
            rowsL[t] = undenormalise (input[t] + stateL * feedbackLevel[t]);
            rowsR[t] = undenormalise (input[t] + stateR * feedbackLevel[t]);
        }

        std::memcpy (lastL, &stateL, sizeof (stateL));
        std::memcpy (lastR, &stateR, sizeof (stateR));
        writeRows (ringsL, rowsL, numSamples);
        writeRows (ringsR, rowsR, numSamples);
    }

    void runCombsNarrow (const CombRing* ringsL, const CombRing* ringsR, float* lastL, float* lastR,
                         const float* input, const float* damp, const float* feedbackLevel, float* outL, float* outR,
                         int numSamples)
    {
        runCombs (ringsL, ringsR, lastL, lastR, input, damp, feedbackLevel, outL, outR, numSamples);
    }

    // The same body built for AVX2, so it may run only where wideLanesAvailable holds. Adding fma
    // to the target could let multiplies and adds fuse, which changes rounding and breaks the
    // bit-identical output.
    __attribute__ ((target ("avx2"))) void runCombsWide (const CombRing* ringsL, const CombRing* ringsR, float* lastL,
                                                          float* lastR, const float* input, const float* damp,
                                                          const float* feedbackLevel, float* outL, float* outR,
                                                          int numSamples)
    {
        runCombs (ringsL, ringsR, lastL, lastR, input, damp, feedbackLevel, outL, outR, numSamples);
    }

    using Lanes::wideLanesAvailable;
}

// numSamples must not exceed stretch; both the single wrap and the row buffers depend on it.
void StereoReverb::processCombs (const float* input, const float* damp, const float* feedbackLevel,
                                 float* outL, float* outR, int numSamples) noexcept
{
    CombRing rings[2][numCombs];

    for (size_t c = 0; c < 2; ++c)
        for (size_t j = 0; j < (size_t) numCombs; ++j)
            rings[c][j] = combRing (combs[c].buffer[j], combs[c].index[j]);

    if (wideLanesAvailable)
        runCombsWide (rings[0], rings[1], combs[0].last, combs[1].last, input, damp, feedbackLevel, outL, outR,
                      numSamples);
    else
        runCombsNarrow (rings[0], rings[1], combs[0].last, combs[1].last, input, damp, feedbackLevel, outL, outR,
                        numSamples);

    // The rings still hold the old start, so this moves each position on by the stretch once all
    // writes are done.
    for (size_t c = 0; c < 2; ++c)
        for (size_t j = 0; j < (size_t) numCombs; ++j)
            combs[c].index[j] = positionOf (rings[c][j], numSamples);
}

namespace
{
    using AllPassChain = std::array<StereoReverb::AllPassRing, StereoReverb::numAllPasses>;

    LANE_INLINE void runAllPassChains (AllPassChain& left, AllPassChain& right, float* outL, float* outR,
                                       int numSamples)
    {
        // In series: each all-pass works on the output of the one before. The two channels share
        // no state.
        for (auto& a : left)
            runAllPass (a.buffer, a.index, outL, numSamples);

        for (auto& a : right)
            runAllPass (a.buffer, a.index, outR, numSamples);
    }

    void runAllPassChainsNarrow (AllPassChain& left, AllPassChain& right, float* outL, float* outR, int numSamples)
    {
        runAllPassChains (left, right, outL, outR, numSamples);
    }

    __attribute__ ((target ("avx2"))) void runAllPassChainsWide (AllPassChain& left, AllPassChain& right, float* outL,
                                                                  float* outR, int numSamples)
    {
        runAllPassChains (left, right, outL, outR, numSamples);
    }
}

void StereoReverb::processAllPasses (float* outL, float* outR, int numSamples) noexcept
{
    if (wideLanesAvailable)
        runAllPassChainsWide (allPasses[0], allPasses[1], outL, outR, numSamples);
    else
        runAllPassChainsNarrow (allPasses[0], allPasses[1], outL, outR, numSamples);
}

// A count of 0 or less does nothing. Blocks are cut into stretches: 300 samples at a stretch of
// 128 run as 128, 128 and 44.
void StereoReverb::processStereo (float* left, float* right, int numSamples) noexcept
{
    float input[chunk], outL[chunk], outR[chunk];
    float damp[chunk], feedbackLevel[chunk], dry[chunk], wet1[chunk], wet2[chunk];

    for (int start = 0; start < numSamples; start += stretch)
    {
        const auto n = std::min (stretch, numSamples - start);
        auto* l = left + start;
        auto* r = right + start;

        // Both channels' combs get this same mono input; the stereo image of the tail comes from
        // their different ring lengths.
        for (int i = 0; i < n; ++i)
            input[i] = (l[i] + r[i]) * gain;

        fillSmoothed (damping, damp, n);
        fillSmoothed (feedback, feedbackLevel, n);
        processCombs (input, damp, feedbackLevel, outL, outR, n);

        processAllPasses (outL, outR, n);

        fillSmoothed (dryGain, dry, n);
        fillSmoothed (wetGain1, wet1, n);
        fillSmoothed (wetGain2, wet2, n);

        // The wet signal was built in outL and outR, so l and r still hold the dry input here.
        for (int i = 0; i < n; ++i)
        {
            const auto inL = l[i], inR = r[i];
            l[i] = outL[i] * wet1[i] + outR[i] * wet2[i] + inL * dry[i];
            r[i] = outR[i] * wet1[i] + outL[i] * wet2[i] + inR * dry[i];
        }
    }
}
