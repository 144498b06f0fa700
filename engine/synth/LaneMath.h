#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <xmmintrin.h>

// Branch-free single-precision building blocks written once for a plain float and for
// vectors of four or eight voices (GCC vector extensions: one SSE or one AVX register).
// Every form performs the same IEEE operations in the same order (never fused), so a voice
// sounds bit-identical whichever form renders it.
#define LANE_INLINE inline __attribute__ ((always_inline))

// Everything here is inlined, so passing eight-wide vectors by value never meets the ABI.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace Lanes
{
    using Float = float __attribute__ ((vector_size (16)));
    using Int = int32_t __attribute__ ((vector_size (16)));
    using UInt = uint32_t __attribute__ ((vector_size (16)));

    using Float8 = float __attribute__ ((vector_size (32)));
    using Int8 = int32_t __attribute__ ((vector_size (32)));
    using UInt8 = uint32_t __attribute__ ((vector_size (32)));

    // A vector kind: its float, signed and unsigned lane types and its width.
    template <typename F, typename I, typename U, int W>
    struct Kind
    {
        using Float = F;
        using Int = I;
        using UInt = U;
        static constexpr int width = W;
    };

    // Whether the processor has eight-wide registers (AVX2). Decided while the library loads,
    // so the audio thread never meets a guarded static.
    inline const bool wideLanesAvailable = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2") != 0;
    }();

    using Single = Kind<float, int32_t, uint32_t, 1>;
    using Narrow = Kind<Float, Int, UInt, 4>;
    using Wide = Kind<Float8, Int8, UInt8, 8>;

    template <typename T> LANE_INLINE T splat (float x) { return T {} + x; }
    template <> LANE_INLINE float splat<float> (float x) { return x; }

    LANE_INLINE float select (bool mask, float a, float b) { return mask ? a : b; }
    LANE_INLINE float select (int32_t mask, float a, float b) { return mask != 0 ? a : b; }
    LANE_INLINE Float select (Int mask, Float a, Float b) { return mask ? a : b; }
    LANE_INLINE Float8 select (Int8 mask, Float8 a, Float8 b) { return mask ? a : b; }

    // Truncation toward zero, as (int) does, with the integer result as a float.
    LANE_INLINE float truncated (float x) { return (float) _mm_cvtt_ss2si (_mm_set_ss (x)); }
    LANE_INLINE Float truncated (Float x) { return __builtin_convertvector (__builtin_convertvector (x, Int), Float); }
    LANE_INLINE Float8 truncated (Float8 x) { return __builtin_convertvector (__builtin_convertvector (x, Int8), Float8); }

    // Whole numbers below 2^24 to floats, exactly.
    LANE_INLINE float toFloat (int32_t x) { return (float) x; }
    LANE_INLINE Float toFloat (Int x) { return __builtin_convertvector (x, Float); }
    LANE_INLINE Float8 toFloat (Int8 x) { return __builtin_convertvector (x, Float8); }

    LANE_INLINE float absolute (float x) { return std::fabs (x); }
    LANE_INLINE Float absolute (Float x) { return (Float) ((Int) x & 0x7fffffff); }
    LANE_INLINE Float8 absolute (Float8 x) { return (Float8) ((Int8) x & 0x7fffffff); }

    // 2^n for whole n in [-126, 127], from the bits of the exponent.
    LANE_INLINE float powerOfTwo (float whole)
    {
        const auto bits = (uint32_t) (_mm_cvtt_ss2si (_mm_set_ss (whole)) + 127) << 23;
        float result;
        std::memcpy (&result, &bits, sizeof (result));
        return result;
    }

    LANE_INLINE Float powerOfTwo (Float whole)
    {
        return (Float) ((UInt) (__builtin_convertvector (whole, Int) + 127) << 23);
    }

    LANE_INLINE Float8 powerOfTwo (Float8 whole)
    {
        return (Float8) ((UInt8) (__builtin_convertvector (whole, Int8) + 127) << 23);
    }

    // frac (x) for the small values phases take.
    template <typename T>
    LANE_INLINE T wrapPhase (T x)
    {
        const T whole = truncated (x);
        return x - select (whole > x, whole - 1.0f, whole);
    }

    // 2^x, accurate to a few ulp; saturates outside +-126 and keeps NaN.
    template <typename T>
    LANE_INLINE T exp2 (T x)
    {
        const T clamped = select (x < -126.0f, splat<T> (-126.0f), select (x > 126.0f, splat<T> (126.0f), x));
        const T whole = truncated (select (clamped >= 0.0f, clamped + 0.5f, clamped - 0.5f));
        const T f = clamped - whole; // within [-0.5, 0.5]

        T p = splat<T> (1.535336188319500e-4f);
        p = p * f + 1.339887440266574e-3f;
        p = p * f + 9.618437357674640e-3f;
        p = p * f + 5.550332471162809e-2f;
        p = p * f + 2.402264791363012e-1f;
        p = p * f + 6.931472028550421e-1f;

        return select (x != x, x, (p * f + 1.0f) * powerOfTwo (whole));
    }

    // tan (x) for x in [0, pi/2); above pi/4 through the reciprocal of the complement.
    template <typename T>
    LANE_INLINE T tanUpToHalfPi (T x)
    {
        constexpr float quarterPi = 0.785398163397448f;
        constexpr float halfPiHigh = 1.57079637050628662109375f;
        constexpr float halfPiLow = -4.37113900018624283e-8f;

        const auto upper = x > quarterPi;
        const T y = select (upper, (halfPiHigh - x) + halfPiLow, x);
        const T z = y * y;

        T p = splat<T> (9.38540185543e-3f);
        p = p * z + 3.11992232697e-3f;
        p = p * z + 2.44301354525e-2f;
        p = p * z + 5.34112807005e-2f;
        p = p * z + 1.33387994085e-1f;
        p = p * z + 3.33331568548e-1f;

        const T t = p * z * y + y;
        return select (upper, 1.0f / t, t);
    }

    template <typename T>
    LANE_INLINE T softClip (T x)
    {
        const T x2 = x * x;
        const T curve = x * (x2 + 27.0f) / (9.0f * x2 + 27.0f);
        return select (x > 3.0f, splat<T> (1.0f), select (x < -3.0f, splat<T> (-1.0f), curve));
    }

    // Whether any lane of a comparison's mask is set.
    LANE_INLINE bool anyLane (bool mask) { return mask; }

    LANE_INLINE bool anyLane (Int mask)
    {
        uint64_t words[2];
        std::memcpy (words, &mask, sizeof (words));
        return (words[0] | words[1]) != 0;
    }

    LANE_INLINE bool anyLane (Int8 mask)
    {
        uint64_t words[4];
        std::memcpy (words, &mask, sizeof (words));
        return (words[0] | words[1] | words[2] | words[3]) != 0;
    }

    // The PolyBLEP correction around a unit jump at phase 0; its divisions are skipped when
    // no lane lies within dt of the jump, where the correction is 0 anyway.
    template <typename T>
    LANE_INLINE T polyBlepResidual (T t, T dt)
    {
        if (! anyLane ((t < dt) | (t > 1.0f - dt)))
            return splat<T> (0.0f);

        const T early = t / dt;
        const T late = (t - 1.0f) / dt;
        const T afterJump = early + early - early * early - 1.0f;
        const T beforeJump = late * late + 2.0f * late + 1.0f;
        return select (t < dt, afterJump, select (t > 1.0f - dt, beforeJump, splat<T> (0.0f)));
    }

    template <typename T>
    LANE_INLINE T polyBlepSaw (T t, T dt)
    {
        return (2.0f * t - 1.0f) - polyBlepResidual (t, dt);
    }

    template <typename T>
    LANE_INLINE T polyBlepPulse (T t, T dt, T pulseWidth)
    {
        const T naive = select (t < pulseWidth, splat<T> (1.0f), splat<T> (-1.0f));
        return naive + polyBlepResidual (t, dt) - polyBlepResidual (wrapPhase (t + 1.0f - pulseWidth), dt)
               + (2.0f * pulseWidth - 1.0f);
    }

    // Triangle from +1 at phase 0, raised by the shape and folded back at most six times.
    template <typename T>
    LANE_INLINE T foldedTriangle (T t, T shape)
    {
        T x = (absolute (t - 0.5f) * 4.0f - 1.0f) * (1.0f + 3.2f * shape);

        for (int fold = 0; fold < 6; ++fold)
            x = select (x > 1.0f, 2.0f - x, select (x < -1.0f, -2.0f - x, x));

        return x;
    }

    template <typename T>
    LANE_INLINE T lfoShape (int wave, T phase)
    {
        if (wave == 0)
            return 1.0f - 2.0f * phase;

        if (wave == 1)
            return absolute (phase - 0.5f) * 4.0f - 1.0f;

        return select (phase < 0.5f, splat<T> (1.0f), splat<T> (-1.0f));
    }

    template <typename T>
    LANE_INLINE T oscillator (int wave, T t, T dt, T shape)
    {
        if (wave == 0)
            return (polyBlepSaw (t, dt) - 0.9f * shape * polyBlepSaw (wrapPhase (t + 0.25f + 0.2f * shape), dt))
                   / (1.0f + 0.35f * shape);

        if (wave == 1)
            return foldedTriangle (t, shape);

        return polyBlepPulse (t, dt, 0.5f - 0.46f * shape) * 0.85f;
    }
}

#pragma GCC diagnostic pop
