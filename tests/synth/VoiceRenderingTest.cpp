/*
 * Measures what the engine plays, as opposed to its separate functions. Pitch tests render a note
 * for about a second and compare the measured frequency with equal-tempered values, once more
 * through the whole processor. Envelope tests step the engine one sample at a time and watch the
 * stage and level of voice 0, which the first note takes. Stage lengths are expected in samples at
 * 48 kHz.
 */
#include "EngineFixture.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
    constexpr double rate = 48000.0;

    double semitonesAbove440 (double semitones)
    {
        return 440.0 * std::pow (2.0, semitones / 12.0);
    }

    // Plays one note and measures the left channel after the smoothers and the attack settled.
    double playedFrequency (int note, const std::function<void (EngineParams&)>& setup, int wheel = 8192)
    {
        // The case's changes go in before the engine is built, and the wheel moves before the
        // note, so the note starts with its final settings. Skipping 0.05 s, or 2400 samples,
        // leaves one second to measure.
        auto p = EngineFixture::plainOscillator1();
        setup (p);
        EngineFixture f (rate, p);
        f.midi (juce::MidiMessage::pitchWheel (1, wheel));
        f.noteOn (note);
        const auto out = f.renderSeconds (1.05);
        return measureFrequency (out.left, (size_t) (0.05 * rate), rate);
    }
}

TEST (VoicePitch, OscillatorPitchFollowsNoteOctaveCentsAndBend)
{
    struct Case
    {
        const char* what;
        int note;
        std::function<void (EngineParams&)> setup;
        int wheel;
        double expected;
    };

    auto none = [] (EngineParams&) {};

    // Octave setting 1 is 8', so 0, 2 and 3 give 220, 880 and 1760 Hz for note 69. The wheel is
    // centred at 8192 and its top, 16383, is 8191 steps up, just short of the full range. VCO2
    // cases mute VCO1 so that only one pitch is measured. Sustain 1 holds the pitch envelope at
    // full level, which makes its 12 semitones a steady octave.
    const Case cases[] = {
        { "note 69 at 8'", 69, none, 8192, 440.0 },
        { "note 57", 57, none, 8192, 220.0 },
        { "16' is one octave down", 69, [] (EngineParams& p) { p.vco1_oct = 0; }, 8192, 220.0 },
        { "4' is one octave up", 69, [] (EngineParams& p) { p.vco1_oct = 2; }, 8192, 880.0 },
        { "2' is two octaves up", 69, [] (EngineParams& p) { p.vco1_oct = 3; }, 8192, 1760.0 },
        { "+100 cents is a semitone", 69, [] (EngineParams& p) { p.vco1_pitch = 100.0f; }, 8192, semitonesAbove440 (1.0) },
        { "-50 cents", 69, [] (EngineParams& p) { p.vco1_pitch = -50.0f; }, 8192, semitonesAbove440 (-0.5) },
        { "wheel down, range 2", 69, none, 0, semitonesAbove440 (-2.0) },
        { "wheel down, range 12", 69, [] (EngineParams& p) { p.bend_range = 12; }, 0, 220.0 },
        { "wheel up, range 12", 69, [] (EngineParams& p) { p.bend_range = 12; }, 16383,
          semitonesAbove440 (12.0 * 8191.0 / 8192.0) },
        { "VCO2 alone with +100 cents", 69,
          [] (EngineParams& p) { p.mix_vco1 = 0.0f; p.mix_vco2 = 0.8f; p.vco2_pitch = 100.0f; }, 8192,
          semitonesAbove440 (1.0) },
        { "pitch EG moves VCO2 only", 69,
          [] (EngineParams& p) { p.pitch_eg = 12.0f; p.eg_s = 1.0f; }, 8192, 440.0 },
        { "pitch EG on VCO2", 69,
          [] (EngineParams& p) { p.mix_vco1 = 0.0f; p.mix_vco2 = 0.8f; p.pitch_eg = 12.0f; p.eg_s = 1.0f; }, 8192, 880.0 },
        // Depth 0.5 at full scale acts squared: 12 x 0.25 = 3 semitones.
        { "LFO on pitch", 69,
          [] (EngineParams& p) { p.lfo_target = 2; p.lfo_int = 0.5f; p.lfo_wave = 2; p.lfo_rate = 0.05f; p.lfo_sync = true; },
          8192, semitonesAbove440 (3.0) },
    };

    // The tolerance is relative: 0.022 Hz at 440 Hz, or about 0.09 cents. That is tight enough to
    // tell the top wheel position at range 12 from a full octave, which lies about 0.15 cents
    // higher.
    for (const auto& c : cases)
        EXPECT_NEAR (playedFrequency (c.note, c.setup, c.wheel), c.expected, c.expected * 5.0e-5) << c.what;
}

TEST (VoicePitch, ProcessorPlaysA440WithOnlyVco1Sounding)
{
    ProcessorHarness h (rate);
    h.setPlain ("mix_vco2", 0.0f);
    h.setPlain ("drift", 0.0f);
    h.setPlain ("cutoff", 20000.0f);
    h.setPlain ("filter_eg", 0.0f);

    h.noteOn (69);
    const auto out = h.renderSeconds (1.05);

    // Copies channel 0 out of the buffer, because the measurement takes a vector of samples.
    std::vector<float> left (out.getReadPointer (0), out.getReadPointer (0) + out.getNumSamples());
    EXPECT_NEAR (measureFrequency (left, (size_t) (0.05 * rate), rate), 440.0, 0.02);
}

// 0.0005 s at 48 kHz is 24 samples, so the stage is still Attack after sample 24 and turns to
// Decay on the next. The level is then exactly 1, as the overshoot towards 1.3 is cut off.
TEST (VoiceEnvelope, StagesTakeTheirSetTimes)
{
    EngineParams p;
    p.amp_a = 0.0005f;
    EngineFixture f (rate, p);
    auto& v = f.engine.voices[0];
    float sample[1], other[1];

    // From level 0 the level reaches 1 on the 25th sample.
    f.noteOn (60);

    for (int n = 1; n <= 25; ++n)
    {
        f.engine.renderBlock (sample, other, 0, 1);
        ASSERT_EQ (v.ampEnv.stage, n < 25 ? Attack : Decay) << "sample " << n;
    }

    EXPECT_EQ (v.ampEnv.level, 1.0f);

}

TEST (VoiceEnvelope, AttackDecayAndReleaseTakeTheirSetTimes)
{
    EngineParams p;
    p.amp_a = 0.1f;
    p.amp_d = 0.2f;
    p.amp_s = 0.25f;
    p.amp_r = 0.3f;
    EngineFixture f (rate, p);
    auto& v = f.engine.voices[0];
    float sample[1], other[1];
    f.noteOn (60);

    int attackSamples = 0;

    while (v.ampEnv.stage == Attack)
    {
        // Applying unchanged parameters before each sample must not restart or stretch the attack.
        f.engine.applyParameters (f.params);
        f.engine.renderBlock (sample, other, 0, 1);
        ++attackSamples;
    }

    // 0.1 s is 4800 samples, and the count includes the one that reaches 1.
    EXPECT_NEAR (attackSamples, 4801, 1);

    // After the set decay time about 1% of the distance from 1 to sustain remains: 0.01005 x 0.75
    // = 0.0075, a level near 0.2575.
    f.render ((int) (0.2 * rate));
    EXPECT_NEAR (v.ampEnv.level - 0.25f, 0.01005f * 0.75f, 2.0e-4f);

    // Taken before the note-off, since the release scales down from whatever level it starts at.
    // After the set 0.3 s about 0.1% is left, near 0.00026, which is still above the end
    // threshold, so the stage remains Release.
    const auto releaseFrom = v.ampEnv.level;
    f.noteOff (60);
    f.render ((int) (0.3 * rate));
    EXPECT_EQ (v.ampEnv.stage, Release);
    EXPECT_NEAR (v.ampEnv.level / releaseFrom, 0.00101f, 2.0e-5f);

    // It ends at the first level below 0.00005.
    float lastLevel = v.ampEnv.level;

    // The final step sets the level straight to 0, so the level before each step is kept. On exit
    // lastLevel holds the last nonzero one, which must not be below the threshold.
    while (v.ampEnv.stage == Release)
    {
        lastLevel = v.ampEnv.level;
        f.engine.renderBlock (sample, other, 0, 1);
    }

    EXPECT_GE (lastLevel, 0.00005f);
    EXPECT_EQ (v.ampEnv.level, 0.0f);
}
