/*
 * Renders notes through the synth engine and judges the block renderer mostly by comparing one
 * rendering with another, sample by sample, instead of with stored audio. Tests of engine detail
 * drive an EngineFixture with an EngineParams set, while those that need host-style parameters and
 * MIDI go through ProcessorHarness. Two renderings under comparison must get the same events and
 * the same lengths, or their samples no longer line up. Several tests first assert that the sound
 * is loud enough or that an effect really ran, because two silent or identical paths would agree
 * without proving anything.
 */
#include "EngineFixture.h"
#include "engine/synth/VoiceDsp.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr double rate = 48000.0;

    // Strictly above, so a threshold of 0 finds the first sample that is not exactly zero. When
    // nothing qualifies the result is x.size(), which makes the onset assertions fail on a silent
    // rendering.
    size_t firstAbove (const std::vector<float>& x, size_t from, float threshold)
    {
        for (auto i = from; i < x.size(); ++i)
            if (std::abs (x[i]) > threshold)
                return i;

        return x.size();
    }

    std::vector<float> channel (const juce::AudioBuffer<float>& buffer, int ch)
    {
        // Copied into a vector so that two channels can be compared whole with ==, length
        // included.
        return { buffer.getReadPointer (ch), buffer.getReadPointer (ch) + buffer.getNumSamples() };
    }
}

TEST (BlockRender, PingPongEchoesAlternateLeftThenRight)
{
    auto play = [] (float delayMix)
    {
        auto p = EngineFixture::plainOscillator1();
        p.amp_a = 0.0005f;
        p.amp_d = 0.01f;
        p.amp_s = 0.0f;
        p.amp_r = 0.002f;
        // At 48000 Hz this is 4800 samples, the d that the expected onsets below are built from;
        // changing the time or the rate moves them all.
        p.delay_time = 0.1f;
        p.delay_mix = delayMix;
        p.delay_fb = 0.5f;
        p.delay_hpf = 20.0f;
        EngineFixture f (rate, p);

        f.noteOn (57);
        // The note lasts 240 samples (5 ms) and has a 2 ms release, so the dry sound has all but
        // gone before the first echo. The 24000 samples that follow leave room for the third echo,
        // which starts near 14400.
        auto out = f.render (240);
        f.noteOff (57);
        const auto rest = f.render (24000);
        out.left.insert (out.left.end(), rest.left.begin(), rest.left.end());
        out.right.insert (out.right.end(), rest.right.begin(), rest.right.end());
        return out;
    };

    // The echoes alone: the dry note (and the DC blocker's fading tail after it) rendered
    // without the delay, taken away. Before an echo arrives both renderings are identical.
    const auto dry = play (0.0f);
    auto out = play (1.0f);

    for (size_t i = 0; i < out.left.size(); ++i)
    {
        out.left[i] -= dry.left[i];
        out.right[i] -= dry.right[i];
    }

    // The line holds the mono sum from the first sounding sample on.
    const auto d = (size_t) 4800;
    // Taken from the dry rendering, since a voice need not sound on its very first sample.
    // Comparing with exactly 0 works because the subtraction cancels identical samples completely.
    const auto onset = firstAbove (dry.left, 0, 0.0f);
    ASSERT_LT (onset, (size_t) 100);
    ASSERT_EQ (peakOf (out.left, 0, onset + d), 0.0f);

    // First echo: left only, after the delay time.
    EXPECT_EQ (firstAbove (out.left, 0, 0.0f), onset + d);
    EXPECT_EQ (peakOf (out.right, 0, onset + 2 * d), 0.0f);

    // Second echo: right only, after twice the delay time, scaled by the feedback.
    EXPECT_EQ (firstAbove (out.right, 0, 0.0f), onset + 2 * d);

    // Third: left again after three times the delay time. Until then the left carries only
    // the first echo's copy of the DC blocker's fading tail.
    const auto first = peakOf (out.left, onset + d, onset + d + 1000);
    // Two percent of the first echo lies above the fading tail yet well below the third echo,
    // which the bounds at the end put at 9 percent (0.3 * 0.3) of the first or more.
    const auto quiet = 0.02f * first;
    EXPECT_LT (peakOf (out.left, onset + d + 1000, onset + 3 * d), quiet);
    const auto thirdOnset = firstAbove (out.left, onset + d + 1000, quiet);
    EXPECT_GE (thirdOnset, onset + 3 * d);
    // The third echo gets 48 samples, 1 ms, to rise past the threshold, as it is detected at a
    // level above zero.
    EXPECT_LT (thirdOnset, onset + 3 * d + 48);

    const auto second = peakOf (out.right, onset + 2 * d, onset + 2 * d + 1000);
    const auto third = peakOf (out.left, onset + 3 * d, onset + 3 * d + 1000);
    EXPECT_GT (first, 0.05f);
    // With a feedback of 0.5 each echo should be about half the one before; the range leaves room
    // for the filtering in the loop.
    EXPECT_GT (second, 0.3f * first);
    EXPECT_LT (second, 0.55f * first);
    EXPECT_GT (third, 0.3f * second);
    EXPECT_LT (third, 0.55f * second);
}

TEST (BlockRender, MasterGainIsSquaredTimes1Point8BeforeTheClip)
{
    auto render = [] (float master)
    {
        EngineParams p;
        p.master = master;
        EngineFixture f (rate, p);
        f.noteOn (48, 127);
        f.noteOn (55, 127);
        return f.render (4800);
    };

    const auto full = render (1.0f);
    // The tolerance below is absolute, so a very quiet sound would pass whatever the gain law.
    ASSERT_GT (peakOf (full.left, 0, full.left.size()), 0.5f);

    for (const auto master : { 0.0f, 0.35f, 0.7f })
    {
        const auto out = render (master);

        for (size_t i = 0; i < out.left.size(); ++i)
        {
            // At master 1 the gain is just 1.8, so undoing the clip and dividing by 1.8 gives back
            // the voice sum. For master 0.35 the expected gain is then 0.35 * 0.35 * 1.8 = 0.2205,
            // applied before clipping again.
            const auto voiceSum = inverseSoftClip (full.left[i]) / 1.8f;
            ASSERT_NEAR (out.left[i], softClip (voiceSum * master * master * 1.8f), 1.0e-5f) << master << " at " << i;
        }
    }
}

TEST (BlockRender, MonoVoiceSoundsEquallyOnBothSides)
{
    EngineParams p;
    p.voice_mode = 3;
    EngineFixture f (rate, p);
    f.noteOn (60);
    const auto out = f.render (4800);

    for (size_t i = 0; i < out.left.size(); ++i)
        ASSERT_NEAR (out.left[i], out.right[i], 1.0e-6f);
}

TEST (BlockRender, UnpreparedEngineWritesSilence)
{
    SynthEngine engine;
    engine.noteOn (60, 1.0f);
    // Filled with 0.5 so that written zeros and untouched samples can be told apart. Start 64 and
    // length 128 must clear samples 64 to 191 and leave those on both sides alone.
    std::vector<float> left (256, 0.5f), right (256, 0.5f);
    engine.renderBlock (left.data(), right.data(), 64, 128);

    for (size_t i = 0; i < left.size(); ++i)
    {
        const auto expected = (i >= 64 && i < 192) ? 0.0f : 0.5f;
        ASSERT_EQ (left[i], expected) << i;
        ASSERT_EQ (right[i], expected) << i;
    }
}

// juce::Reverb doubles the dry level it is given; the engine hands it half, so switching
// the reverb on (and its tail off 15 s later) leaves the dry sound where it was.
TEST (BlockRender, ReverbSwitchingKeepsTheDryLevel)
{
    ProcessorHarness plain (rate), switched (rate);

    for (auto* h : { &plain, &switched })
    {
        h->setPlain ("amp_s", 1.0f);
        h->noteOn (60);
        // Both processors have to be rendered for equal times throughout, or the held note would
        // be compared at different phases.
        h->renderSeconds (0.5);
    }

    auto compare = [&] (double seconds, const char* when)
    {
        const auto a = plain.renderSeconds (seconds);
        const auto b = switched.renderSeconds (seconds);
        float peak = 0.0f, worst = 0.0f;

        for (int i = 0; i < a.getNumSamples(); ++i)
        {
            peak = std::max (peak, std::abs (a.getSample (0, i)));
            worst = std::max (worst, std::abs (a.getSample (0, i) - b.getSample (0, i)));
        }

        EXPECT_GT (peak, 0.1f) << when;
        EXPECT_LT (worst, 0.02f * peak) << when << ": " << worst << " of " << peak;
    };

    // A mix this small adds next to no reverb of its own, so a difference beyond 2 percent of the
    // peak points to a change in the dry level.
    switched.setPlain ("reverb_mix", 0.006f);
    compare (0.2, "switched on");
    // Without this the comparison could pass simply because the reverb never started.
    ASSERT_TRUE (switched.processor->engine.reverbActive);

    switched.setPlain ("reverb_mix", 0.0f);
    // Stops 0.1 s short of the 15 s tail, so the 0.5 s compared next spans the moment the reverb
    // switches off.
    switched.renderSeconds (14.9);
    plain.renderSeconds (14.9);
    compare (0.5, "tail ends");
    EXPECT_FALSE (switched.processor->engine.reverbActive);
}

TEST (BlockRender, TwoFreshProcessorsGiveIdenticalOutput)
{
    auto play = []
    {
        ProcessorHarness h (rate);
        // Noise and drift are included because the outputs can only match if whatever varies in
        // them starts from the same state in each new processor.
        h.setPlain ("mix_noise", 0.3f);
        h.setPlain ("drift", 1.0f);
        h.setPlain ("delay_mix", 0.4f);
        h.setPlain ("reverb_mix", 0.3f);
        h.setPlain ("lfo_int", 0.5f);

        for (const auto note : { 48, 55, 60, 64, 67, 71, 72, 76, 79 })
            h.noteOn (note, 90, note % 100);

        h.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 50);
        h.addEvent (juce::MidiMessage::controllerEvent (1, 1, 90), 70);
        auto out = h.renderSeconds (0.5);

        // Controller 64 is the sustain pedal; it goes down at sample 3, ahead of both note-offs.
        h.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 3);
        h.noteOff (60, 10);
        h.noteOff (48, 20);
        const auto more = h.renderSeconds (0.5);

        // The third argument keeps the first half second while the buffer grows; the second half
        // is then copied in behind it.
        out.setSize (2, out.getNumSamples() + more.getNumSamples(), true);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, out.getNumSamples() - more.getNumSamples(), more, ch, 0, more.getNumSamples());

        return out;
    };

    const auto a = play();
    const auto b = play();
    ASSERT_GT (a.getMagnitude (0, a.getNumSamples()), 0.05f);
    // Exact equality with no tolerance: a single differing bit of rounding would show up as a
    // failure.
    EXPECT_EQ (channel (a, 0), channel (b, 0));
    EXPECT_EQ (channel (a, 1), channel (b, 1));
}

// With nothing sounding and no effect running the renderer skips the voice and effect work;
// the modulation state must move on exactly as when something runs.
TEST (BlockRender, SilenceKeepsModulationMovingAsWhenRunning)
{
    EngineParams p;
    p.lfo_rate = 7.3f;
    EngineFixture quiet (rate, p), running (rate, p);
    // Just enough to keep the reverb running in one engine while no note sounds in either.
    running.params.reverb_mix = 0.001f;

    for (auto* f : { &quiet, &running })
    {
        f->midi (juce::MidiMessage::pitchWheel (1, 3000));
        f->controller (1, 90);
        // New targets give the smoothers and the delay time something to glide towards; with
        // settled values a skipped step would go unnoticed.
        f->params.cutoff = 600.0f;
        f->params.delay_time = 1.1f;
        f->params.master = 0.3f;
        f->render (3000, 77);
    }

    EXPECT_EQ (quiet.engine.lfoPhase, running.engine.lfoPhase);
    EXPECT_EQ (quiet.engine.vibratoPhase, running.engine.vibratoPhase);
    EXPECT_EQ (quiet.engine.bendSmoothed, running.engine.bendSmoothed);
    EXPECT_EQ (quiet.engine.delay.delaySamples, running.engine.delay.delaySamples);

    for (size_t i = 0; i < quiet.engine.smoothers.size(); ++i)
        EXPECT_EQ (quiet.engine.smoothers[i].current, running.engine.smoothers[i].current) << i;

    // Confirms that the two engines really took different paths, without which the equal states
    // above would mean little.
    EXPECT_FALSE (quiet.engine.reverbActive);
    EXPECT_TRUE (running.engine.reverbActive);
}

TEST (BlockRender, DelayReadsInterpolateBackFromTheWritePosition)
{
    StereoDelay delay;
    delay.length = 8;
    // Each sample holds its own index, so a result reads directly as the position it came from.
    // With writePos 2, d = 1.5 reads position 0.5, while d = 2.5 falls halfway between index 7 and
    // index 0 and gives (7 + 0) / 2 = 3.5.
    delay.lineL = { 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f };
    delay.writePos = 2;

    // d = 1 is the sample written just before; reads before index 0 wrap to the end.
    const std::pair<float, float> cases[] = { { 1.0f, 1.0f }, { 1.5f, 0.5f }, { 2.0f, 0.0f }, { 3.0f, 7.0f },
                                              { 2.5f, 3.5f }, { 6.25f, 3.75f } };

    for (const auto& [d, expected] : cases)
        EXPECT_FLOAT_EQ (readDelayInterpolated (delay, delay.lineL, d), expected) << d;
}
