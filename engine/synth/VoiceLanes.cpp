/*
 * Renders synthesizer voices in two ways: a whole bank one sample at a time, with one vector lane
 * per voice, or one voice over a run of samples, with one vector lane per sample. The bank path
 * copies voices into rows, marks the sounding lanes and runs the drift timers, then computes
 * envelopes, oscillators, filter and gain in a single pass that writes new state only where a lane
 * sounds. The single-voice path splits the same arithmetic into serial and grouped passes over a
 * scratch buffer. Both paths work on the bank's rows, so a load has to come before rendering and a
 * store after it. Their formulas and random draws must stay in step, or the two stop giving the
 * same samples.
 */
#include "engine/synth/VoiceBank.h"

#include "engine/synth/LaneMath.h"
#include "engine/synth/VoiceDsp.h"

#include <algorithm>
#include <cstring>

// Eight-wide vectors pass only between inlined functions; the ABI note does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace
{
    using Lanes::select;
    using Lanes::splat;

    constexpr int capacity = VoiceBank::capacity;
    constexpr float pi = 3.14159265358979f;
    constexpr float oneTwelfth = 1.0f / 12.0f;
    // The largest finite float. The test absolute (y) <= largestFloat is false for infinity and
    // for NaN, so one comparison catches both.
    constexpr float largestFloat = 3.402823466e38f;

    // Copies sizeof (V) bytes starting at lane first, so first plus the vector's width must not
    // pass capacity. With memcpy the row needs no particular alignment for the vector type and no
    // aliasing rule is broken.
    template <typename V, typename T>
    LANE_INLINE V load (const VoiceBank::Row<T>& row, int first)
    {
        V v;
        std::memcpy (&v, row.at + first, sizeof (v));
        return v;
    }

    // The counterpart of load. It overwrites a full register's width of lanes, so callers that
    // must spare a silent lane have to merge its old value into v first.
    template <typename V, typename T>
    LANE_INLINE void store (VoiceBank::Row<T>& row, int first, V v)
    {
        std::memcpy (row.at + first, &v, sizeof (v));
    }

    // Reads rows of the bank from one lane on, as vectors of the kind L.
    template <typename L>
    struct LaneReader
    {
        int first;

        LANE_INLINE typename L::Float operator() (const VoiceBank::Row<float>& row) const
        {
            return load<typename L::Float> (row, first);
        }
    };

    // A NaN fails both comparisons and comes through unchanged, so this bounds ordinary numbers
    // but does not remove non-finite ones.
    template <typename Float>
    LANE_INLINE Float clampTo (Float x, float low, float high)
    {
        return select (x < low, splat<Float> (low), select (x > high, splat<Float> (high), x));
    }

    // Per-lane choice between integers. A mask lane is -1 (all bits set) or 0, which also lets
    // masks be combined with & before they get here.
    template <typename Int>
    LANE_INLINE Int choose (Int mask, Int a, Int b)
    {
        return mask ? a : b;
    }

    // Marks the lanes still sounding and runs the drift timers, whose rare draws come
    // before this sample's noise draw; returns how many lanes sound.
    int beginSample (VoiceBank& b, float sampleRate)
    {
        // Runs lane by lane because a lane draws a varying number of random values: three more
        // when its timer expires. It counts a timer tick per call, so it has to run once per
        // sample and before the lanes are rendered.
        int sounding = 0;

        // Lanes from count on stay inactive from loadVoiceBank on.
        for (int i = 0; i < b.count; ++i)
        {
            const bool active = b.ampStage.at[i] != Idle;
            // The mask form that select and choose expect, not a plain 1. It records the stage
            // before this sample's envelope step, so a voice whose release ends in this sample
            // still counts as sounding for it.
            b.active.at[i] = active ? -1 : 0;

            if (! active)
                continue;

            ++sounding;

            if (--b.driftCountdown.at[i] <= 0)
            {
                auto& seed = b.seed.at[i];
                const auto r = voiceRandom (seed);
                // The next interval is 0.15 to 0.45 seconds, in samples: at 48000 Hz a draw of 0.5
                // gives 0.3 s, about 14400 samples. The draws go in the order interval, target 1,
                // target 2; runVoiceState repeats that order, and changing it in one place would
                // make the seeds diverge.
                b.driftCountdown.at[i] = (int) ((0.3f * r + 0.15f) * sampleRate);
                // Maps the draw from [0, 1) to [-1, 1).
                b.driftTarget1.at[i] = 2.0f * voiceRandom (seed) - 1.0f;
                b.driftTarget2.at[i] = 2.0f * voiceRandom (seed) - 1.0f;
            }
        }

        return sounding;
    }

    // One envelope step, as advanceEnvelope takes it, for every lane.
    template <typename L>
    LANE_INLINE typename L::Float stepEnvelope (typename L::Int& stage, typename L::Float level,
                                                typename L::Float attack, typename L::Float decay,
                                                typename L::Float release, typename L::Float sustain)
    {
        using Float = typename L::Float;
        using Int = typename L::Int;

        // With a single lane a branch on the stage costs less than computing all three candidates,
        // and the scalar function defines the results that the vector form below has to reproduce.
        if constexpr (L::width == 1)
        {
            // One lane: only its own stage's step.
            EnvelopeState e { stage, level, attack, decay, release, sustain };
            const auto next = advanceEnvelope (e);
            stage = e.stage;
            return next;
        }

        // Lanes can be in different stages, so each stage's result is computed for the whole
        // register and the masks below pick one per lane. Attack aims at 1.3 so that it crosses
        // 1.0 after a finite number of steps: level 0.99 with coefficient 0.1 gives 0.99 + 0.31 *
        // 0.1 = 1.021, which is then cut to 1.0.
        const Float attacked = level + (1.3f - level) * attack;
        const Float decayed = sustain + (level - sustain) * decay;
        const Float released = level * release;

        const Int inAttack = stage == (int) Attack;
        const Int inDecay = stage == (int) Decay;
        const Int inRelease = stage == (int) Release;
        const Int attackEnds = attacked >= 1.0f;
        // A release only approaches zero, so a floor ends it: 0.00006 times 0.8 is 0.000048, which
        // becomes exactly 0 and turns the stage to Idle.
        const Int releaseEnds = released < 0.00005f;

        const auto zero = splat<Float> (0.0f);
        // A lane in none of the three stages falls through to its old level, which is how an Idle
        // envelope holds still.
        const Float next = select (inAttack, select (attackEnds, splat<Float> (1.0f), attacked),
                                   select (inDecay, decayed,
                                           select (inRelease, select (releaseEnds, zero, released), level)));

        const Int decayStage = Int {} + (int) Decay;
        const Int idleStage = Int {} + (int) Idle;
        // Two changes of stage happen here, Attack to Decay and Release to Idle. Decay has no
        // exit: it settles towards the sustain level until the stage is set from elsewhere.
        stage = choose<Int> (inAttack & attackEnds, decayStage, choose<Int> (inRelease & releaseEnds, idleStage, stage));
        return next;
    }

    // The same generator as voiceRandom, on a register of seeds; both advance the same seed, so
    // their shifts must stay equal. Seed 1 becomes 8193 after the first two steps and 270369 after
    // the third, which gives about 0.0161. A seed of 0 stays 0.
    template <typename L>
    LANE_INLINE typename L::Float nextNoise (typename L::UInt& seed)
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        // The low 24 bits fit a float's precision, so the conversion is exact, and the result is
        // at most 16777215 / 16777216, below 1. They also stay positive in the signed type used
        // for the conversion.
        return Lanes::toFloat ((typename L::Int) (seed & 0xffffffu)) * (1.0f / 16777216.0f);
    }

    // Memory of both filter types: the ladder uses s1 to s4, the state-variable filter ic1 and
    // ic2. Running one leaves the other's values as they were, except when a non-finite output
    // clears all six.
    template <typename Float>
    struct FilterState
    {
        Float s1, s2, s3, s4, ic1, ic2;
    };

    // One trapezoidal one-pole stage of the ladder.
    template <typename Float>
    LANE_INLINE Float ladderStage (Float a, Float& state, Float G)
    {
        // G is g / (1 + g). With G = 0.5, state 0 and input 1, w is 0.5, the output 0.5 and the
        // new state 1; a second input of 1 then gives w = 0 and output 1. The state must be read
        // before it is replaced, and the output needs the old one.
        const Float w = (a - state) * G;
        const Float out = w + state;
        state = out + w;
        return out;
    }

    // The filter's coefficients: functions of g and the resonance only.
    template <typename Float>
    struct FilterCoefficients
    {
        // feedbackDivisor is the 1 + k * G4 that solves the ladder's feedback loop, kept here
        // because it too depends on g and the resonance alone.
        Float onePlusG, G, G2, G4, feedbackDivisor; // ladder
        Float a1, a2, a3;                           // state-variable
    };

    // Fills the fields of the chosen filter and leaves the other's at 0, so coefficients made for
    // one filter cannot serve the other.
    template <typename Float>
    LANE_INLINE FilterCoefficients<Float> filterCoefficients (Float g, float resonance, bool fourPole)
    {
        FilterCoefficients<Float> f {};

        if (fourPole)
        {
            // With g = 1 and resonance 0.5, k is 2.075, G 0.5, G2 0.25, G4 0.0625 and the feedback
            // divisor about 1.13. The factor 4.15 must match the one in ladder, which multiplies
            // by k the value that this divisor solves for.
            const auto k = 4.15f * resonance;
            f.onePlusG = 1.0f + g;
            f.G = g / f.onePlusG;
            f.G2 = f.G * f.G;
            f.G4 = f.G2 * f.G2;
            f.feedbackDivisor = 1.0f + k * f.G4;
        }
        else
        {
            // kk is the damping, falling from 2 at resonance 0 to 0.04 at resonance 1, so it stays
            // positive over that range. With g = 1 and resonance 0.5 it is 1.02, and a1 = 1 /
            // 3.02, about 0.331.
            const auto kk = 2.0f - 1.96f * resonance;
            f.a1 = 1.0f / (1.0f + g * (g + kk));
            f.a2 = g * f.a1;
            f.a3 = g * f.a2;
        }

        return f;
    }

    // Zero-delay 4-pole ladder with a saturated feedback path.
    template <typename Float>
    LANE_INLINE Float ladder (FilterState<Float>& f, Float x, const FilterCoefficients<Float>& c, float resonance)
    {
        const auto k = 4.15f * resonance;
        const Float G = c.G, G2 = c.G2, G4 = c.G4;

        // Feedback lowers the level in the passband by 1 + k, and this gain makes up part of it.
        // At resonance 1, k is 4.15 and the steady gain of the unsaturated loop is 3.905 / 5.15,
        // about 0.76, where it would be 0.19 without the factor.
        const Float in = (1.0f + 0.7f * k) * x;
        // S is what the four states alone add to the output: a stage gives G * a + state / (1 +
        // g), so the state of the first stage passes three more factors of G and the last none.
        const Float S = (f.s1 * G2 * G + f.s2 * G2 + f.s3 * G + f.s4) / c.onePlusG;
        // The output y satisfies y = G4 * (in - k * y) + S, hence y = (S + G4 * in) / (1 + k *
        // G4). Solving it here feeds back this sample's output rather than the previous one's. The
        // solution is that of the linear loop; softClip is applied to its result.
        const Float u = Lanes::softClip (in - k * (S + G4 * in) / c.feedbackDivisor);

        // The innermost call is the first stage. Each stage takes the output of the one before, so
        // the states have to be passed in the order s1 to s4.
        return ladderStage (ladderStage (ladderStage (ladderStage (u, f.s1, G), f.s2, G), f.s3, G), f.s4, G);
    }

    // 2-pole state-variable low-pass.
    template <typename Float>
    LANE_INLINE Float stateVariable (FilterState<Float>& f, Float x, const FilterCoefficients<Float>& c)
    {
        const Float a1 = c.a1, a2 = c.a2, a3 = c.a3;

        const Float xs = Lanes::softClip (1.1f * x);
        // band and low are both solved from the old ic1 and ic2, so the two states may be replaced
        // only after both are known.
        const Float d = xs - f.ic2;
        const Float band = a1 * f.ic1 + a2 * d;
        const Float low = f.ic2 + a2 * f.ic1 + a3 * d;

        // The band state is saturated and the low state is not, so the clipping acts on the
        // resonant part of the loop.
        f.ic1 = Lanes::softClip (2.0f * band - f.ic1);
        f.ic2 = 2.0f * low - f.ic2;
        return low;
    }

    // Compares all lanes of a register at once, so one lane that differs makes the whole register
    // count as changed. Comparing bits keeps 0 and -0 apart and lets a NaN match the same NaN,
    // which == would not.
    template <typename T>
    LANE_INLINE bool sameBits (T a, T b)
    {
        return std::memcmp (&a, &b, sizeof (T)) == 0;
    }

    // An oscillator's increment for pitches st in semitones from A 440, reused while a
    // lane's pitch repeats exactly.
    template <typename L>
    LANE_INLINE typename L::Float cachedIncrement (VoiceBank::IncrementCache& cache, const VoiceContext& c, int first,
                                                   typename L::Float st)
    {
        // The cache is keyed by st alone. The sample rate is not part of the key, so it must stay
        // the same from one loadVoiceBank to the next, which resets the key.
        const LaneReader<L> in { first };

        if (sameBits (st, in (cache.semitones)))
            return in (cache.increment);

        // For st = 12 the power is 2, so 880 Hz at a sample rate of 48000 gives an increment of
        // about 0.0183 cycles per sample. The upper bound keeps a step below half a cycle.
        const auto dt = clampTo (440.0f * Lanes::exp2 (st * oneTwelfth) * c.invSampleRate, 0.0f, 0.49f);
        store (cache.semitones, first, st);
        store (cache.increment, first, dt);
        return dt;
    }

    // The filter coefficients for cutoff exponents e. A held note with nothing moving its
    // cutoff meets the same exponent, cutoff and resonance sample after sample; the last
    // coefficients then serve again, exactly as computing them anew would.
    template <typename L>
    LANE_INLINE FilterCoefficients<typename L::Float> cachedFilterCoefficients (VoiceBank& b, const VoiceContext& c,
                                                                                int first, typename L::Float e)
    {
        using Float = typename L::Float;
        // The key is exponent, cutoff and resonance. c.sampleRate and c.fourPole also shape the
        // coefficients but are not compared, so they must not change until loadVoiceBank has reset
        // the exponents.
        const LaneReader<L> in { first };
        auto& cache = b.filterCache;
        FilterCoefficients<Float> f;

        if (sameBits (e, in (cache.exponent)) && sameBits (splat<Float> (c.cutoff), in (cache.cutoff))
            && sameBits (splat<Float> (c.resonance), in (cache.resonance)))
        {
            f = { in (cache.onePlusG), in (cache.G), in (cache.G2), in (cache.G4), in (cache.feedbackDivisor),
                  in (cache.a1), in (cache.a2), in (cache.a3) };
            return f;
        }

        // e counts octaves: with a cutoff of 1000 Hz, e = 1 gives 2000 Hz and e = -1 gives 500 Hz.
        Float fc = c.cutoff * Lanes::exp2 (e);
        const auto highest = 0.46f * c.sampleRate;
        // At 48000 Hz the upper limit is 22080 Hz. It keeps the tangent's argument below at 0.46
        // pi or less, short of the half pi where the tangent has no finite value. A cutoff of a
        // quarter of the sample rate gives g = 1.
        fc = select (fc < 15.0f, splat<Float> (15.0f), select (highest < fc, splat<Float> (highest), fc));
        const Float g = Lanes::tanUpToHalfPi (pi * fc * c.invSampleRate);
        f = filterCoefficients (g, c.resonance, c.fourPole);

        // Key and values are written together for the full register. A key stored without its
        // values would make the next sample reuse stale coefficients.
        store (cache.exponent, first, e);
        store (cache.cutoff, first, splat<Float> (c.cutoff));
        store (cache.resonance, first, splat<Float> (c.resonance));
        store (cache.onePlusG, first, f.onePlusG);
        store (cache.G, first, f.G);
        store (cache.G2, first, f.G2);
        store (cache.G4, first, f.G4);
        store (cache.feedbackDivisor, first, f.feedbackDivisor);
        store (cache.a1, first, f.a1);
        store (cache.a2, first, f.a2);
        store (cache.a3, first, f.a3);
        return f;
    }

    // Every step of a voice's sample for one register's width of lanes from `first` on.
    // New state is kept only in lanes that sound.
    // Where the LFO goes: cutoff octaves, added shape, or pitch.
    template <typename Float>
    struct LfoRouting
    {
        // In semitones. It starts out holding vibrato, bend and detune, and the LFO is added only
        // when it is routed to pitch.
        Float pitchOffset;
        Float octaves;
        Float shapeAdd;
    };

    template <typename Float>
    LANE_INLINE LfoRouting<Float> routeLfo (const VoiceContext& c, Float amount, Float pitchOffset)
    {
        // amount already contains c.lfo_int once. With lfo_int 0.5 and the LFO at 1, amount is
        // 0.5: target 0 moves the cutoff by 2 octaves, target 1 adds 0.5 to both shapes, and any
        // other target adds 12 * 0.5 * 0.5 = 3 semitones.
        LfoRouting<Float> r { pitchOffset, splat<Float> (0.0f), splat<Float> (0.0f) };

        if (c.lfo_target == 0)
            r.octaves = 4.0f * amount;
        else if (c.lfo_target == 1)
            r.shapeAdd = amount;
        else
            r.pitchOffset = pitchOffset + 12.0f * c.lfo_int * amount; // the depth acts squared on pitch

        return r;
    }

    // The two oscillators' pitches in semitones from A 440.
    template <typename Float>
    struct OscillatorSemitones
    {
        Float st1;
        Float st2;
    };

    template <typename Float>
    LANE_INLINE OscillatorSemitones<Float> oscillatorSemitones (const VoiceContext& c, Float base, Float drift1,
                                                                Float drift2, Float modLevel)
    {
        // Drift is at most 0.07 semitones either way at c.drift = 1, since the targets lie in [-1,
        // 1). An octave setting of 1 adds nothing and 2 adds 12 semitones; the pitch settings are
        // hundredths of a semitone. Only the second oscillator follows the modulation envelope.
        const auto driftDepth = 0.07f * c.drift;
        return { (12.0f * (float) c.vco1_oct - 12.0f) + base + c.vco1_pitch * 0.01f + driftDepth * drift1,
                 (12.0f * (float) c.vco2_oct - 12.0f) + base + c.vco2_pitch * 0.01f + driftDepth * drift2
                     + modLevel * c.pitch_eg };
    }

    // Renders one sample for L::width lanes starting at first. Branches depend only on the
    // context, which all lanes share; what differs per lane goes through masks. Silent lanes are
    // computed too, and the stores at the end put their old values back.
    template <typename L>
    LANE_INLINE void renderLanes (VoiceBank& b, const VoiceContext& c, int first)
    {
        using Float = typename L::Float;
        using Int = typename L::Int;
        using UInt = typename L::UInt;

        const LaneReader<L> in { first };
        // The one-lane form runs only for a sounding lane.
        const Int active = L::width == 1 ? Int {} - 1 : load<Int> (b.active, first);

        // Drift and glide.
        const Float oldDrift1 = in (b.drift1), oldDrift2 = in (b.drift2);
        // Moves 0.00008 of the remaining distance per sample, a time constant of 12500 samples or
        // about 0.26 s at 48000 Hz, so a newly drawn target is approached smoothly instead of
        // jumped to.
        const Float drift1 = oldDrift1 + (in (b.driftTarget1) - oldDrift1) * 0.00008f;
        const Float drift2 = oldDrift2 + (in (b.driftTarget2) - oldDrift2) * 0.00008f;
        const Float oldPitch = in (b.pitch);
        // With a coefficient of 0.01, a glide from 60 to 72 reaches 60.12 after one sample; a
        // coefficient of 1 lands on the target at once.
        const Float pitch = oldPitch + (in (b.targetPitch) - oldPitch) * c.glideCoef;

        // Envelopes: modulation, then amplitude.
        Int modStage = load<Int> (b.modStage, first);
        Int ampStage = load<Int> (b.ampStage, first);
        const Float oldModLevel = in (b.modLevel), oldAmpLevel = in (b.ampLevel);
        const Float modLevel = stepEnvelope<L> (modStage, oldModLevel, in (b.modAttack), in (b.modDecay),
                                                in (b.modRelease), in (b.modSustain));
        const Float ampLevel = stepEnvelope<L> (ampStage, oldAmpLevel, in (b.ampAttack), in (b.ampDecay),
                                                in (b.ampRelease), in (b.ampSustain));

        // The voice's own LFO under key sync, else the global one.
        const Float oldLfoPhase = in (b.lfoPhase);
        // Without key sync the voice's own phase is stored back unchanged, so it holds still while
        // the global LFO is in use.
        Float lfoPhase = oldLfoPhase;
        Float lfo = splat<Float> (c.lfoValue);

        if (c.lfo_sync)
        {
            lfoPhase = lfoPhase + c.lfo_rate * c.invSampleRate;
            lfoPhase = select (lfoPhase >= 1.0f, lfoPhase - 1.0f, lfoPhase);
            lfo = Lanes::lfoShape (c.lfo_wave, lfoPhase);
        }

        // Modulation routing.
        const auto routing = routeLfo<Float> (c, c.lfo_int * lfo, (c.vibrato + c.bend) + in (b.detune));
        const Float lfoOctaves = routing.octaves;
        const Float shapeAdd = routing.shapeAdd;

        // Oscillator pitches in semitones from A 440, and their increments.
        const Float base = pitch - 69.0f + routing.pitchOffset;
        const auto [st1, st2] = oscillatorSemitones<Float> (c, base, drift1, drift2, modLevel);

        const Float dt1 = cachedIncrement<L> (b.increment1, c, first, st1);
        const Float dtB = cachedIncrement<L> (b.increment2, c, first, st2);
        const Float shape1 = clampTo (c.vco1_shape + shapeAdd, 0.0f, 1.0f);
        const Float shape2 = clampTo (c.vco2_shape + shapeAdd, 0.0f, 1.0f);

        // Oscillator 1, and where in this step it wrapped.
        const Float oldPhase1 = in (b.phase1);
        // The waveform is read at the phase before this step, and the phase moves on afterwards.
        // runPhase1 keeps the earlier phase for the same reason.
        const Float osc1 = Lanes::oscillator (c.vco1_wave, oldPhase1, dt1, shape1);
        Float phase1 = oldPhase1 + dt1;
        const Int wrapped = phase1 >= 1.0f;
        phase1 = select (wrapped, phase1 - 1.0f, phase1);
        const auto zero = splat<Float> (0.0f);
        // The part of the step that lies after the wrap. From phase 0.98 with dt1 = 0.05 the new
        // phase is 0.03 and the fraction 0.03 / 0.05 = 0.6. The inner select discards the quotient
        // in lanes where dt1 is 0.
        const Float wrapFraction = select (wrapped, select (dt1 > 0.0f, phase1 / dt1, zero), zero);

        // Oscillator 2, cross-modulated through zero by the previous oscillator 1 sample.
        const Float oldPhase2 = in (b.phase2);
        const Float lastOsc1 = in (b.lastOsc1);
        // The factor can turn negative: with xmod 1 and a previous sample of -1 it is -2.5, and
        // the oscillator runs backwards. Using the previous sample of oscillator 1 is what lets
        // the stretch renderer prepare a full row of these increments.
        const Float inc2 = (1.0f + c.xmod * 3.5f * lastOsc1) * dtB;
        // The waveform needs a step width without sign, and the lower bound keeps it above zero
        // while inc2 passes through zero. The phase below still advances by the signed, unclamped
        // inc2.
        const Float dt2 = clampTo (Lanes::absolute (inc2), 0.00001f, 0.49f);
        Float osc2 = Lanes::oscillator (c.vco2_wave, oldPhase2, dt2, shape2);
        Float phase2 = Lanes::wrapPhase (oldPhase2 + inc2);

        // Hard sync: when oscillator 1 wraps, oscillator 2 restarts as if at that instant. With
        // dtB = 0.04 and a fraction of 0.6 it continues from 0.024. osc2 is already computed, so
        // the restart is heard from the next sample on.
        if (c.sync)
            phase2 = select (wrapped, dtB * wrapFraction, phase2);

        if (c.ring)
            osc2 = osc2 * osc1;

        // Sub-oscillator one octave below oscillator 1.
        const Float oldSubPhase = in (b.subPhase);
        Float subPhase = oldSubPhase;
        Float sub = zero;

        if (c.subLevel > 0.0f)
        {
            // Half the increment gives half the frequency. Unlike the two oscillators, the sub is
            // read after its phase has advanced, and with subLevel at 0 the phase stands still.
            const Float half = dt1 * 0.5f;
            subPhase = subPhase + half;
            subPhase = select (subPhase >= 1.0f, subPhase - 1.0f, subPhase);
            sub = Lanes::polyBlepPulse (subPhase, half, splat<Float> (0.5f)) * c.subLevel;
        }

        const UInt oldSeed = load<UInt> (b.seed, first);
        UInt seed = oldSeed;
        // The draw happens even when mix_noise is 0, so the noise setting does not alter the
        // random sequence that the drift timers share.
        const Float noise = (2.0f * nextNoise<L> (seed) - 1.0f) * c.mix_noise * 0.7f;
        // The order of these additions matters, since float sums depend on it; the stretch
        // renderer adds in the same order to get identical samples.
        const Float x = (noise + (osc2 * c.mix_vco2 + osc1 * c.mix_vco1) + sub) * 0.5f;

        // Cutoff in octaves around the set cutoff, and the filter coefficient.
        const Float e = (pitch - 60.0f) * c.keyTrack / 12.0f + (modLevel * c.filter_eg * 7.0f + lfoOctaves)
                        + (in (b.velocity) - 0.6f) * c.filter_vel * 3.0f + c.pressure * 1.5f + in (b.cutoffOffset);
        // In e, with each depth at 1, a key 12 semitones above 60 adds one octave, a full
        // modulation envelope 7, velocity 1.0 adds 0.4 * 3 = 1.2 and full pressure 1.5.
        const auto coefficients = cachedFilterCoefficients<L> (b, c, first, e);

        // The old states are kept beside the working copy because the filter changes its argument
        // in place, and silent lanes need them back.
        const FilterState<Float> oldFilter { in (b.s1), in (b.s2), in (b.s3), in (b.s4), in (b.ic1), in (b.ic2) };
        auto filter = oldFilter;
        Float y = c.fourPole ? ladder (filter, x, coefficients, c.resonance) : stateVariable (filter, x, coefficients);

        // A non-finite output clears the filter; the voice plays on from there.
        const Int finite = Lanes::absolute (y) <= largestFloat;
        // The mask is taken before y is replaced, because the state stores below use it as well. A
        // NaN left in a state would feed back into later samples of that voice.
        y = select (finite, y, zero);

        // vel_amp blends between a fixed level and the velocity: with vel_amp 0.5 and velocity 0.6
        // the factor is 0.3 + 0.5 = 0.8; with vel_amp 0 it is 1 for any finite velocity.
        const Float result = (c.vel_amp * in (b.velocity) + (1.0f - c.vel_amp)) * (y * ampLevel) * in (b.gain);

        store (b.drift1, first, select (active, drift1, oldDrift1));
        store (b.drift2, first, select (active, drift2, oldDrift2));
        store (b.pitch, first, select (active, pitch, oldPitch));
        // stepEnvelope has overwritten the local stage, so the old one is read from the bank
        // again, which must happen before this store replaces it.
        store (b.modStage, first, choose<Int> (active, modStage, load<Int> (b.modStage, first)));
        store (b.ampStage, first, choose<Int> (active, ampStage, load<Int> (b.ampStage, first)));
        store (b.modLevel, first, select (active, modLevel, oldModLevel));
        store (b.ampLevel, first, select (active, ampLevel, oldAmpLevel));
        store (b.lfoPhase, first, select (active, lfoPhase, oldLfoPhase));
        store (b.phase1, first, select (active, phase1, oldPhase1));
        store (b.phase2, first, select (active, phase2, oldPhase2));
        store (b.subPhase, first, select (active, subPhase, oldSubPhase));
        store (b.lastOsc1, first, select (active, osc1, lastOsc1));
        store (b.seed, first, (UInt) choose<Int> (active, (Int) seed, (Int) oldSeed));
        // Three cases per lane: a silent lane keeps its old state, a sounding lane with a finite
        // output takes the new one, and a sounding lane with a non-finite output starts again from
        // zero.
        store (b.s1, first, select (active, select (finite, filter.s1, zero), oldFilter.s1));
        store (b.s2, first, select (active, select (finite, filter.s2, zero), oldFilter.s2));
        store (b.s3, first, select (active, select (finite, filter.s3, zero), oldFilter.s3));
        store (b.s4, first, select (active, select (finite, filter.s4, zero), oldFilter.s4));
        store (b.ic1, first, select (active, select (finite, filter.ic1, zero), oldFilter.ic1));
        store (b.ic2, first, select (active, select (finite, filter.ic2, zero), oldFilter.ic2));
        store (b.out, first, select (active, result, zero));
    }

    // Requires that lane 0 sounds, because the one-lane form takes it as active without reading
    // the mask. The other output lanes keep the zeros written by loadVoiceBank.
    void renderSingle (VoiceBank& b, const VoiceContext& c)
    {
        renderLanes<Lanes::Single> (b, c, 0);
    }

    // Five voices take two passes, from lanes 0 and 4, the second also covering the unused lanes 5
    // to 7. With four voices or fewer the upper half is not touched and its output stays at the
    // zeros from loading.
    void renderNarrow (VoiceBank& b, const VoiceContext& c)
    {
        for (int first = 0; first < b.count; first += Lanes::Narrow::width)
            renderLanes<Lanes::Narrow> (b, c, first);
    }

    // Call this only where the processor has AVX2. The attribute applies to this function, and
    // inlining renderLanes into it is what gives the shared code those instructions.
    __attribute__ ((target ("avx2"))) void renderWide (VoiceBank& b, const VoiceContext& c)
    {
        renderLanes<Lanes::Wide> (b, c, 0);
    }

    using Lanes::wideLanesAvailable;

    void clearOutput (VoiceBank& b)
    {
        std::fill (std::begin (b.out.at), std::end (b.out.at), 0.0f);
    }
}

// The bank keeps pointers to the voices, so they must stay alive and in place until
// storeVoiceBank. Changes made to a voice's running state in between are overwritten there.
void loadVoiceBank (VoiceBank& b, SynthVoice* const* voices, int count)
{
    // With a count of 0 the loop below is skipped and the voice rows stay unset. Rendering then
    // finds no sounding lane and just clears the output.
    b.count = std::clamp (count, 0, capacity);

    // Unused lanes repeat the first voice so they compute ordinary numbers; they never sound.
    for (int i = 0; i < capacity && b.count > 0; ++i)
    {
        // With three voices, lanes 3 to 7 copy voices[2], the last one given. Their pointers are
        // null and their active flags stay 0, since beginSample stops at count.
        auto& v = *voices[std::min (i, b.count - 1)];
        b.voices[i] = i < b.count ? &v : nullptr;
        b.targetPitch.at[i] = v.targetPitch;
        b.detune.at[i] = v.detune;
        b.velocity.at[i] = v.velocity;
        b.cutoffOffset.at[i] = v.cutoffOffset;
        b.gain.at[i] = v.gain;
        b.ampAttack.at[i] = v.ampEnv.attackCoef;
        b.ampDecay.at[i] = v.ampEnv.decayCoef;
        b.ampRelease.at[i] = v.ampEnv.releaseCoef;
        b.ampSustain.at[i] = v.ampEnv.sustain;
        b.modAttack.at[i] = v.modEnv.attackCoef;
        b.modDecay.at[i] = v.modEnv.decayCoef;
        b.modRelease.at[i] = v.modEnv.releaseCoef;
        b.modSustain.at[i] = v.modEnv.sustain;
        b.active.at[i] = 0;
        b.ampStage.at[i] = v.ampEnv.stage;
        b.modStage.at[i] = v.modEnv.stage;
        b.driftCountdown.at[i] = v.driftCountdown;
        b.seed.at[i] = v.seed;
        b.ampLevel.at[i] = v.ampEnv.level;
        b.modLevel.at[i] = v.modEnv.level;
        b.pitch.at[i] = v.pitch;
        b.lfoPhase.at[i] = v.lfoPhase;
        b.drift1.at[i] = v.drift1;
        b.drift2.at[i] = v.drift2;
        b.driftTarget1.at[i] = v.driftTarget1;
        b.driftTarget2.at[i] = v.driftTarget2;
        b.phase1.at[i] = v.phase1;
        b.phase2.at[i] = v.phase2;
        b.subPhase.at[i] = v.subPhase;
        b.lastOsc1.at[i] = v.lastOsc1;
        b.s1.at[i] = v.s1;
        b.s2.at[i] = v.s2;
        b.s3.at[i] = v.s3;
        b.s4.at[i] = v.s4;
        b.ic1.at[i] = v.ic1;
        b.ic2.at[i] = v.ic2;
    }

    // No exponent or pitch equals this pattern, so the first sample computes them.
    const uint32_t unseen = 0x7fc0deadu;
    float unseenValue;
    // Copied as bits because sameBits compares bits. Setting the exponent row is enough to
    // invalidate the filter cache, as a hit needs all three keys to match.
    std::memcpy (&unseenValue, &unseen, sizeof (unseenValue));
    std::fill (std::begin (b.filterCache.exponent.at), std::end (b.filterCache.exponent.at), unseenValue);
    std::fill (std::begin (b.increment1.semitones.at), std::end (b.increment1.semitones.at), unseenValue);
    std::fill (std::begin (b.increment2.semitones.at), std::end (b.increment2.semitones.at), unseenValue);

    clearOutput (b);
}

// Writes back what rendering changes. Target pitch, gain, velocity, detune and the envelope
// coefficients are left alone because they are only read. Stopping at count also avoids the null
// pointers of unused lanes.
void storeVoiceBank (const VoiceBank& b)
{
    for (int i = 0; i < b.count; ++i)
    {
        auto& v = *b.voices[i];
        v.ampEnv.stage = b.ampStage.at[i];
        v.modEnv.stage = b.modStage.at[i];
        v.driftCountdown = b.driftCountdown.at[i];
        v.seed = b.seed.at[i];
        v.ampEnv.level = b.ampLevel.at[i];
        v.modEnv.level = b.modLevel.at[i];
        v.pitch = b.pitch.at[i];
        v.lfoPhase = b.lfoPhase.at[i];
        v.drift1 = b.drift1.at[i];
        v.drift2 = b.drift2.at[i];
        v.driftTarget1 = b.driftTarget1.at[i];
        v.driftTarget2 = b.driftTarget2.at[i];
        v.phase1 = b.phase1.at[i];
        v.phase2 = b.phase2.at[i];
        v.subPhase = b.subPhase.at[i];
        v.lastOsc1 = b.lastOsc1.at[i];
        v.s1 = b.s1.at[i];
        v.s2 = b.s2.at[i];
        v.s3 = b.s3.at[i];
        v.s4 = b.s4.at[i];
        v.ic1 = b.ic1.at[i];
        v.ic2 = b.ic2.at[i];
    }
}

// beginSample runs before any choice, since it advances the timers and sets the masks. A count of
// 1 that gets past the first test means lane 0 sounds, which renderSingle relies on. The width
// follows the number of loaded voices, not how many still sound.
void renderVoiceBankSample (VoiceBank& b, const VoiceContext& c)
{
    if (beginSample (b, c.sampleRate) == 0)
        clearOutput (b);
    else if (b.count == 1)
        renderSingle (b, c);
    else if (b.count > Lanes::Narrow::width && wideLanesAvailable)
        renderWide (b, c);
    else
        renderNarrow (b, c);
}

// Sends a single voice through the four-wide form too, so that form can be compared with the
// others for any count.
void renderVoiceBankSampleNarrow (VoiceBank& b, const VoiceContext& c)
{
    if (beginSample (b, c.sampleRate) == 0)
        clearOutput (b);
    else
        renderNarrow (b, c);
}


// One voice over a stretch of samples whose context changes only in the global LFO value and
// the vibrato. The steps that carry state from sample to sample (drift, glide, envelopes,
// phases, random draws, filter) run one sample after another; everything between them runs
// eight samples at a time, with each sample's arithmetic exactly as in renderLanes. All of it
// is inlined into one function per instruction set, so the serial steps use its encodings too.
namespace
{
    // Has to be a multiple of eight: a stretch of 121 samples is padded to 128, and the padded
    // groups must still fit the rows.
    constexpr int stretchMost = 128;

    using Eight = Lanes::Wide;

    // Scratch rows, one entry per sample, each written by one pass and read by later ones. Nothing
    // is initialised here, so a pass may read only what an earlier one has filled; what must
    // survive the stretch goes back to the bank.
    struct OneVoiceStretch
    {
        template <typename T>
        using Samples = T[stretchMost];

        alignas (32) Samples<float> lfo, vibrato, drift1, drift2, pitch, modLevel, ampLevel, noise;
        alignas (32) Samples<float> dt1, dtB, shape1, shape2;
        alignas (32) Samples<float> onePlusG, G, G2, G4, feedbackDivisor, a1, a2, a3;
        // wrapped holds -1 or 0 like the bank's masks. phase1Before is where the waveform is read,
        // and phase1After supplies the numerator of the wrap fraction.
        alignas (32) Samples<float> phase1Before, phase1After, subPhase, osc1, wrapFraction, sub;
        alignas (32) Samples<float> previousOsc1, inc2;
        alignas (32) Samples<int32_t> wrapped;
    };

    // Reads samples i to i + 7, so i + 8 must not exceed stretchMost.
    template <typename T>
    LANE_INLINE Eight::Float eightAt (const T* samples, int i)
    {
        Eight::Float v;
        std::memcpy (&v, samples + i, sizeof (v));
        return v;
    }

    template <typename T, typename V>
    LANE_INLINE void putEight (T* samples, int i, V v)
    {
        std::memcpy (samples + i, &v, sizeof (v));
    }

    // Drift, glide, envelopes, key-synced LFO and the random draws, up to the sample at which
    // the amplitude envelope is found Idle; returns how many samples sound.
    LANE_INLINE int runVoiceState (VoiceBank& b, const VoiceContext& c, OneVoiceStretch& s, const float* lfoValue,
                                   int numSamples)
    {
        // Locals, so that the stores into the stretch cannot alias the voice's state.
        auto drift1 = b.drift1.at[0], drift2 = b.drift2.at[0], pitch = b.pitch.at[0];
        // The random targets are state as well: they persist between timer expiries, so they are
        // written back with the rest at the end.
        auto target1 = b.driftTarget1.at[0], target2 = b.driftTarget2.at[0];
        const auto targetPitch = b.targetPitch.at[0];
        auto countdown = b.driftCountdown.at[0];
        auto seed = b.seed.at[0];
        auto lfoPhase = b.lfoPhase.at[0];
        EnvelopeState mod { b.modStage.at[0], b.modLevel.at[0], b.modAttack.at[0], b.modDecay.at[0],
                            b.modRelease.at[0], b.modSustain.at[0] };
        EnvelopeState amp { b.ampStage.at[0], b.ampLevel.at[0], b.ampAttack.at[0], b.ampDecay.at[0],
                            b.ampRelease.at[0], b.ampSustain.at[0] };
        const auto glideCoef = c.glideCoef, sampleRate = c.sampleRate;
        const auto lfoStep = c.lfo_rate * c.invSampleRate;
        const auto lfoSync = c.lfo_sync;
        const auto lfoWave = c.lfo_wave;
        int i = 0;

        // The stage is tested before the step, so the sample in which the release reaches Idle is
        // still counted. If that happens at index 40, 41 samples sound, and neither timer nor seed
        // moves after it.
        for (; i < numSamples && amp.stage != Idle; ++i)
        {
            // Timer draws first, then the noise draw at the end of the loop body, the order in
            // which beginSample and renderLanes use the seed.
            if (--countdown <= 0)
            {
                const auto r = voiceRandom (seed);
                countdown = (int) ((0.3f * r + 0.15f) * sampleRate);
                target1 = 2.0f * voiceRandom (seed) - 1.0f;
                target2 = 2.0f * voiceRandom (seed) - 1.0f;
            }

            drift1 = drift1 + (target1 - drift1) * 0.00008f;
            drift2 = drift2 + (target2 - drift2) * 0.00008f;
            pitch = pitch + (targetPitch - pitch) * glideCoef;
            s.modLevel[i] = advanceEnvelope (mod);
            s.ampLevel[i] = advanceEnvelope (amp);

            if (lfoSync)
            {
                lfoPhase = lfoPhase + lfoStep;
                lfoPhase = Lanes::select (lfoPhase >= 1.0f, lfoPhase - 1.0f, lfoPhase);
                s.lfo[i] = Lanes::lfoShape (lfoWave, lfoPhase);
            }
            else
            {
                s.lfo[i] = lfoValue[i];
            }

            // Stored raw in [0, 1); the mixer pass centres and scales it.
            s.noise[i] = nextNoise<Lanes::Single> (seed);
            s.drift1[i] = drift1;
            s.drift2[i] = drift2;
            s.pitch[i] = pitch;
        }

        b.drift1.at[0] = drift1;
        b.drift2.at[0] = drift2;
        b.pitch.at[0] = pitch;
        b.driftTarget1.at[0] = target1;
        b.driftTarget2.at[0] = target2;
        b.driftCountdown.at[0] = countdown;
        b.seed.at[0] = seed;
        b.lfoPhase.at[0] = lfoPhase;
        b.modStage.at[0] = mod.stage;
        b.modLevel.at[0] = mod.level;
        b.ampStage.at[0] = amp.stage;
        b.ampLevel.at[0] = amp.level;
        // i is the number of sounding samples, equal to numSamples if the voice outlasts the
        // stretch.
        return i;
    }

    // Increments, shapes and filter coefficients.
    template <typename L>
    LANE_INLINE void runPitchAndCutoff (const VoiceBank& b, const VoiceContext& c, OneVoiceStretch& s, int i)
    {
        using Float = typename L::Float;

        // Here the lanes are eight successive samples of one voice, so pitch, drift and envelope
        // come from rows while detune, velocity and cutoff offset are single values spread over
        // the register.
        const Float lfo = eightAt (s.lfo, i);
        const auto routing = routeLfo<Float> (c, c.lfo_int * lfo, (eightAt (s.vibrato, i) + c.bend) + b.detune.at[0]);
        const Float lfoOctaves = routing.octaves;
        const Float shapeAdd = routing.shapeAdd;

        const Float pitch = eightAt (s.pitch, i);
        const Float modLevel = eightAt (s.modLevel, i);
        const Float base = pitch - 69.0f + routing.pitchOffset;
        const auto [st1, st2] = oscillatorSemitones<Float> (c, base, eightAt (s.drift1, i), eightAt (s.drift2, i),
                                                            modLevel);

        // The same formula as cachedIncrement, without its cache: each group is computed anew. The
        // bank's cached entries stay valid because their keys are not touched either.
        putEight (s.dt1, i, clampTo (440.0f * Lanes::exp2 (st1 * oneTwelfth) * c.invSampleRate, 0.0f, 0.49f));
        putEight (s.dtB, i, clampTo (440.0f * Lanes::exp2 (st2 * oneTwelfth) * c.invSampleRate, 0.0f, 0.49f));
        putEight (s.shape1, i, clampTo (c.vco1_shape + shapeAdd, 0.0f, 1.0f));
        putEight (s.shape2, i, clampTo (c.vco2_shape + shapeAdd, 0.0f, 1.0f));

        const Float e = (pitch - 60.0f) * c.keyTrack / 12.0f + (modLevel * c.filter_eg * 7.0f + lfoOctaves)
                        + (b.velocity.at[0] - 0.6f) * c.filter_vel * 3.0f + c.pressure * 1.5f + b.cutoffOffset.at[0];
        // Must stay equal to the computation in cachedFilterCoefficients, including the limits,
        // for both renderers to agree.
        Float fc = c.cutoff * Lanes::exp2 (e);
        const auto highest = 0.46f * c.sampleRate;
        fc = select (fc < 15.0f, splat<Float> (15.0f), select (highest < fc, splat<Float> (highest), fc));
        const Float g = Lanes::tanUpToHalfPi (pi * fc * c.invSampleRate);
        const auto f = filterCoefficients (g, c.resonance, c.fourPole);

        putEight (s.onePlusG, i, f.onePlusG);
        putEight (s.G, i, f.G);
        putEight (s.G2, i, f.G2);
        putEight (s.G4, i, f.G4);
        putEight (s.feedbackDivisor, i, f.feedbackDivisor);
        putEight (s.a1, i, f.a1);
        putEight (s.a2, i, f.a2);
        putEight (s.a3, i, f.a3);
    }

    LANE_INLINE void runPhase1 (VoiceBank& b, const VoiceContext& c, OneVoiceStretch& s, int numSamples)
    {
        // References into the bank, so the phases are already stored when the loop ends. The loop
        // is serial because each phase builds on the one before.
        auto& phase1 = b.phase1.at[0];
        auto& subPhase = b.subPhase.at[0];

        for (int i = 0; i < numSamples; ++i)
        {
            s.phase1Before[i] = phase1;
            phase1 = phase1 + s.dt1[i];
            const auto wrapped = phase1 >= 1.0f;
            phase1 = Lanes::select (wrapped, phase1 - 1.0f, phase1);
            s.wrapped[i] = wrapped ? -1 : 0;
            s.phase1After[i] = phase1;

            if (c.subLevel > 0.0f)
            {
                const auto half = s.dt1[i] * 0.5f;
                subPhase = subPhase + half;
                subPhase = Lanes::select (subPhase >= 1.0f, subPhase - 1.0f, subPhase);
                s.subPhase[i] = subPhase;
            }
        }
    }

    template <typename L>
    LANE_INLINE void runOscillator1 (const VoiceContext& c, OneVoiceStretch& s, int i)
    {
        using Float = typename L::Float;
        using Int = typename L::Int;

        // Can run in groups because runPhase1 has already settled the phases, leaving no
        // dependence between neighbouring samples.
        const Float dt1 = eightAt (s.dt1, i);
        const Float osc1 = Lanes::oscillator (c.vco1_wave, eightAt (s.phase1Before, i), dt1, eightAt (s.shape1, i));
        const auto zero = splat<Float> (0.0f);
        Int wrapped;
        std::memcpy (&wrapped, s.wrapped + i, sizeof (wrapped));
        putEight (s.osc1, i, osc1);
        putEight (s.wrapFraction, i, select (wrapped, select (dt1 > 0.0f, eightAt (s.phase1After, i) / dt1, zero), zero));

        Float sub = zero;

        if (c.subLevel > 0.0f)
        {
            const Float half = dt1 * 0.5f;
            sub = Lanes::polyBlepPulse (eightAt (s.subPhase, i), half, splat<Float> (0.5f)) * c.subLevel;
        }

        putEight (s.sub, i, sub);
    }

    template <typename L>
    LANE_INLINE void runCrossModulation (const VoiceContext& c, OneVoiceStretch& s, int i)
    {
        // The same expression as inc2 in renderLanes, with the previous sample read from the
        // shifted row.
        putEight (s.inc2, i, (1.0f + c.xmod * 3.5f * eightAt (s.previousOsc1, i)) * eightAt (s.dtB, i));
    }

    // Oscillator 2, the mixer, the filter and the amplifier, sample by sample: the filter's
    // chain of dependent steps sets the pace, and the rest fits in beside it.
    template <bool fourPole>
    LANE_INLINE void runOscillator2ToAmplifier (VoiceBank& b, const VoiceContext& c, OneVoiceStretch& s, float* out,
                                    int numSamples)
    {
        // A local copy, written back after the loop. Each sample's filter step needs the state
        // left by the one before, which keeps this pass serial.
        FilterState<float> filter { b.s1.at[0], b.s2.at[0], b.s3.at[0], b.s4.at[0], b.ic1.at[0], b.ic2.at[0] };
        auto phase2 = b.phase2.at[0];
        const auto resonance = c.resonance;
        const auto wave = c.vco2_wave;
        const auto sync = c.sync, ring = c.ring;
        const auto mixNoise = c.mix_noise, mix1 = c.mix_vco1, mix2 = c.mix_vco2;
        // Velocity and its depth hold for the stretch, so the factor is computed once; the product
        // below still multiplies in the same order as renderLanes.
        const auto level = c.vel_amp * b.velocity.at[0] + (1.0f - c.vel_amp);
        const auto gain = b.gain.at[0];

        for (int i = 0; i < numSamples; ++i)
        {
            const auto inc2 = s.inc2[i];
            const auto dt2 = clampTo (Lanes::absolute (inc2), 0.00001f, 0.49f);
            auto osc2 = Lanes::oscillator (wave, phase2, dt2, s.shape2[i]);
            phase2 = Lanes::wrapPhase (phase2 + inc2);

            if (sync)
                phase2 = Lanes::select (s.wrapped[i], s.dtB[i] * s.wrapFraction[i], phase2);

            const auto osc1 = s.osc1[i];

            if (ring)
                osc2 = osc2 * osc1;

            const auto noise = (2.0f * s.noise[i] - 1.0f) * mixNoise * 0.7f;
            const auto x = (noise + (osc2 * mix2 + osc1 * mix1) + s.sub[i]) * 0.5f;

            FilterCoefficients<float> f;
            float y;

            // Only the coefficients of the selected filter are filled in; the other fields of f
            // stay unset and are not read by that filter.
            if constexpr (fourPole)
            {
                f.onePlusG = s.onePlusG[i];
                f.G = s.G[i];
                f.G2 = s.G2[i];
                f.G4 = s.G4[i];
                f.feedbackDivisor = s.feedbackDivisor[i];
                y = ladder (filter, x, f, resonance);
            }
            else
            {
                f.a1 = s.a1[i];
                f.a2 = s.a2[i];
                f.a3 = s.a3[i];
                y = stateVariable (filter, x, f);
            }

            // Written as a negated comparison so that a NaN, which fails any ordering test, also
            // enters the branch. All six states are cleared, as in renderLanes.
            if (! (Lanes::absolute (y) <= largestFloat))
            {
                filter = {};
                y = 0.0f;
            }

            out[i] = level * (y * s.ampLevel[i]) * gain;
        }

        b.phase2.at[0] = phase2;
        b.s1.at[0] = filter.s1;
        b.s2.at[0] = filter.s2;
        b.s3.at[0] = filter.s3;
        b.s4.at[0] = filter.s4;
        b.ic1.at[0] = filter.ic1;
        b.ic2.at[0] = filter.ic2;
    }

    // Repeats the last sounding sample into the rest of the last group of eight, so the
    // grouped steps read ordinary numbers there.
    void padGroup (float* samples, int count, int padded)
    {
        // Needs count to be at least 1. With 13 sounding samples padded to 16, entries 13 to 15
        // repeat entry 12.
        for (int i = count; i < padded; ++i)
            samples[i] = samples[count - 1];
    }

    template <typename L>
    LANE_INLINE void renderOneVoice (VoiceBank& b, const VoiceContext& c, const float* lfoValue, const float* vibrato,
                                     float* out, int numSamples)
    {
        OneVoiceStretch s;
        const auto sounding = runVoiceState (b, c, s, lfoValue, numSamples);
        // Done before the early return, so a voice that was already silent still yields zeros for
        // the full length.
        std::fill (out + sounding, out + numSamples, 0.0f);

        // The padding and the shift of oscillator 1 below both read the entry at sounding - 1,
        // which needs at least one sounding sample.
        if (sounding == 0)
            return;

        // Rounds up to a full group: 13 becomes 20 / 8 * 8 = 16, and 16 stays 16.
        const auto padded = (sounding + 7) / 8 * 8;
        // Copied into the scratch rows so that padding neither reads past the caller's array nor
        // writes to it.
        std::memcpy (s.vibrato, vibrato, (size_t) sounding * sizeof (float));

        for (auto* row : { s.lfo, s.vibrato, s.drift1, s.drift2, s.pitch, s.modLevel, s.ampLevel, s.noise })
            padGroup (row, sounding, padded);

        for (int i = 0; i < padded; i += 8)
            runPitchAndCutoff<L> (b, c, s, i);

        // Runs over the sounding samples only, because it advances the voice's stored phases; the
        // padding is added afterwards and does not count as time.
        runPhase1 (b, c, s, sounding);
        padGroup (s.phase1Before, sounding, padded);
        padGroup (s.phase1After, sounding, padded);
        padGroup (s.subPhase, sounding, padded);

        for (int i = sounding; i < padded; ++i)
            s.wrapped[i] = 0;

        for (int i = 0; i < padded; i += 8)
            runOscillator1<L> (c, s, i);

        // Shifts the row by one: entry 0 is the last sample of the previous stretch, entry 1 is
        // osc1[0], and so on. lastOsc1 must be read here before the line below replaces it.
        s.previousOsc1[0] = b.lastOsc1.at[0];
        std::memcpy (s.previousOsc1 + 1, s.osc1, (size_t) (padded - 1) * sizeof (float));
        // Taken from the last sounding sample, not from the padded end of the row.
        b.lastOsc1.at[0] = s.osc1[sounding - 1];

        for (int i = 0; i < padded; i += 8)
            runCrossModulation<L> (c, s, i);

        // The filter type is fixed for the stretch, so it is chosen once here and the sample loop
        // is compiled separately for each.
        if (c.fourPole)
            runOscillator2ToAmplifier<true> (b, c, s, out, sounding);
        else
            runOscillator2ToAmplifier<false> (b, c, s, out, sounding);
    }

    void renderOneVoiceNarrow (VoiceBank& b, const VoiceContext& c, const float* lfoValue, const float* vibrato,
                               float* out, int numSamples)
    {
        // Uses the same eight-lane type without requiring AVX2; the compiler splits each vector
        // into what the base instruction set offers.
        renderOneVoice<Eight> (b, c, lfoValue, vibrato, out, numSamples);
    }

    __attribute__ ((target ("avx2"))) void renderOneVoiceWide (VoiceBank& b, const VoiceContext& c,
                                                                const float* lfoValue, const float* vibrato,
                                                                float* out, int numSamples)
    {
        renderOneVoice<Eight> (b, c, lfoValue, vibrato, out, numSamples);
    }
}

// Works on lane 0, so the bank must have been loaded with one voice. It writes to the caller's out
// and leaves the bank's own output row and active flags alone.
void renderOneVoiceStretch (VoiceBank& b, const VoiceContext& c, const float* lfoValue, const float* vibrato,
                            float* out, int numSamples)
{
    // 300 samples run as 128, 128 and 44. The bank carries the state from one piece to the next,
    // and once the voice is Idle the remaining pieces are filled with zeros.
    for (int done = 0; done < numSamples; done += stretchMost)
    {
        const auto n = std::min (stretchMost, numSamples - done);

        if (wideLanesAvailable)
            renderOneVoiceWide (b, c, lfoValue + done, vibrato + done, out + done, n);
        else
            renderOneVoiceNarrow (b, c, lfoValue + done, vibrato + done, out + done, n);
    }
}
