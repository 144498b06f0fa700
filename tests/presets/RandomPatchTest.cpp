/*
 * Checks the random-patch generator behind `processor.presets.randomise`. The `roll` helpers seed
 * a `juce::Random`, run the generator and hand back the plain parameter values together with the
 * preset info. One group of tests compares such results with each other to show that seed and
 * category alone decide a sound, another holds many rolls against the `categoryBounds` and
 * `categoryRules` tables, and the last replays fixed seeds against recorded numbers. Categories
 * are numbered 1 to 7 in the tables and index `getPresetCategories()` directly.
 */
#include "presets/FactoryPresets.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace
{
    using Sound = std::map<std::string, float>;

    // Holds copies, so a result stays usable after its processor is gone; the overload that builds
    // its own processor depends on this.
    struct Roll
    {
        Sound sound;
        PresetInfo info;
    };

    // Converts each normalised host value through the parameter's own range, so the tables below
    // can state limits in plain units. Choice parameters come out as their index. Keys are IDs,
    // which keeps callers independent of the layout order.
    Sound soundOf (TopazWrenProcessor& processor)
    {
        Sound sound;

        for (auto* p : processor.presets.parameters)
            sound[p->paramID.toStdString()] = p->convertFrom0to1 (p->getValue());

        return sound;
    }

    // Works on the caller's processor, so whatever sound it already holds stays in place as the
    // starting point. The generator is local, which leaves `seed` and `category` as the only
    // inputs to the draws.
    Roll roll (TopazWrenProcessor& processor, juce::int64 seed, int category)
    {
        juce::Random random (seed);
        processor.presets.randomise (random, category);
        return { soundOf (processor), processor.presets.getCurrentPreset() };
    }

    // Allows a relative error plus a small absolute one: an expected 5000 may be off by about
    // 0.05, while an expected 0 still has a margin of 1e-6 instead of none.
    void expectSameSound (const Sound& actual, const Sound& expected)
    {
        ASSERT_EQ (actual.size(), expected.size());

        for (const auto& [id, value] : expected)
            EXPECT_NEAR (actual.at (id), value, std::abs (value) * 1e-5f + 1e-6f) << id;
    }

    // Starts from a newly built processor on each call, so the roll sees default parameters and no
    // earlier preset.
    Roll roll (juce::int64 seed, int category)
    {
        TopazWrenProcessor processor;
        return roll (processor, seed, category);
    }

    // An inclusive range in plain units. Equal ends pin a value, as `voice_mode` from 3 to 3 does
    // for category 3.
    struct Bound
    {
        const char* id;
        float lo, hi;
    };

    // What every roll of a category must hold, from its own block of the generator.
    const std::map<int, std::vector<Bound>> categoryBounds {
        { 1, { { "amp_a", 0.4f, 2.5f }, { "amp_s", 0.7f, 1 }, { "amp_r", 1.5f, 4 }, { "eg_r", 1, 3 },
               { "cutoff", 1200, 5000 }, { "lfo_rate", 0.05f, 0.6f }, { "reverb_mix", 0.3f, 0.7f } } },
        { 2, { { "amp_a", 0.001f, 0.01f }, { "amp_s", 0.1f, 0.5f }, { "eg_a", 0.001f, 0.001f }, { "eg_s", 0, 0.2f },
               { "vel_amp", 0.6f, 0.85f }, { "voice_mode", 0, 0 } } },
        { 3, { { "voice_mode", 3, 3 }, { "vco2_oct", 0, 0 }, { "vco1_oct", 0, 1 }, { "key_track", 1, 1 },
               { "delay_mix", 0, 0 }, { "amp_r", 0.04f, 0.15f }, { "cutoff", 250, 1200 }, { "portamento", 0, 0.12f } } },
        { 4, { { "voice_mode", 2, 3 }, { "amp_s", 0.6f, 1 }, { "cutoff", 1800, 6000 }, { "portamento", 0, 0.25f },
               { "delay_mix", 0.15f, 0.4f } } },
        { 5, { { "amp_a", 0.001f, 0.001f }, { "amp_s", 0, 0 }, { "eg_s", 0, 0 }, { "cutoff", 600, 2500 },
               { "filter_eg", 0.35f, 0.7f }, { "delay_mix", 0.15f, 0.4f } } },
        { 6, { { "vco1_wave", 1, 1 }, { "amp_s", 0, 0 }, { "amp_d", 1.5f, 5 }, { "filter_eg", 0, 0 },
               { "cutoff", 4000, 8000 }, { "reverb_mix", 0.4f, 0.7f } } },
        { 7, { { "amp_s", 1, 1 }, { "amp_a", 1, 4 }, { "lfo_int", 0.4f, 1 }, { "lfo_rate", 0.05f, 0.5f },
               { "lfo_target", 0, 1 }, { "reverb_mix", 0.5f, 0.8f }, { "drift", 0.3f, 0.7f } } },
    };

    // Cross-parameter rules of the category blocks.
    const std::map<int, std::function<void (const Sound&)>> categoryRules {
        { 3, [] (const Sound& s) { EXPECT_TRUE (s.at ("lfo_target") != 2 || s.at ("lfo_int") == 0.0f); } },
        { 6, [] (const Sound& s)
             {
                 // `amp_r` has no entry of its own for this category. Tying it to `amp_d`, which
                 // is bounded, holds it to about 1.5 to 5 as well.
                 EXPECT_NEAR (s.at ("amp_d"), s.at ("amp_r"), 1e-4f);
                 // Reads as "if ring is on, then": with ring at 0 any mix passes, with ring on
                 // `mix_vco2` must lie between 0.35 and 0.6.
                 EXPECT_TRUE (s.at ("ring") == 0 || (s.at ("mix_vco2") >= 0.35f && s.at ("mix_vco2") <= 0.6f));
             } },
        { 4, [] (const Sound& s)
             {
                 // The depth limit applies only when target, rate and wave together make a
                 // vibrato. The "Midnight Voice" case below is one, with a depth of about 0.105.
                 const auto vibrato = s.at ("lfo_target") == 2 && s.at ("lfo_rate") >= 4.5f && s.at ("lfo_wave") == 1;
                 EXPECT_TRUE (! vibrato || s.at ("lfo_int") <= 0.15f);
             } },
    };

    // Checks what must hold whatever the seed. `category` indexes the category list, so callers
    // have to pass a valid number.
    void expectCommonTraits (const Roll& r, int category)
    {
        // This value may be a few float steps off after being normalised and converted back, hence
        // the tolerant comparison; the next three must come back exact.
        EXPECT_FLOAT_EQ (r.sound.at ("master"), 0.7f);
        EXPECT_EQ (r.sound.at ("bend_range"), 2.0f);
        EXPECT_EQ (r.sound.at ("pitch_eg"), 0.0f);
        EXPECT_EQ (r.sound.at ("vco1_pitch"), 0.0f);

        EXPECT_EQ (r.info.category, getPresetCategories()[category]);
        EXPECT_TRUE (r.info.author.isEmpty() && r.info.file.isEmpty());
        EXPECT_EQ (r.info.factoryIndex, -1);
        EXPECT_TRUE (r.info.isRandom);
        EXPECT_FALSE (r.info.forcedModified);

        // A name has two words, such as "Silent Bass". The suffix " Low End" brings two words
        // itself, so with one word before it the count is three.
        const auto words = juce::StringArray::fromTokens (r.info.name, " ", "");
        const auto lowEnd = r.info.name.endsWith (" Low End");
        EXPECT_EQ (words.size(), lowEnd ? 3 : 2) << r.info.name;
    }
}

// The first roll runs on a processor that starts from a factory preset and then carries each
// category's result into the next, the second on a new one. Equal results show that nothing of the
// earlier sound leaks into a roll.
TEST (RandomPatch, SameSeedAndCategoryGiveTheSameSoundAndName)
{
    TopazWrenProcessor processor;
    processor.presets.loadFactoryPreset (8);

    for (int category = 1; category <= 7; ++category)
    {
        const auto first = roll (processor, 1234 + category, category);
        const auto second = roll (1234 + category, category);

        expectSameSound (first.sound, second.sound);
        EXPECT_EQ (first.info.name, second.info.name);
        // Guards against a generator that ignores its seed; one differing parameter is enough to
        // pass.
        EXPECT_NE (first.sound, roll (999, category).sound);
    }
}

TEST (RandomPatch, EveryCategoryKeepsItsBounds)
{
    TopazWrenProcessor processor;

    for (const auto& [category, bounds] : categoryBounds)
    {
        for (juce::int64 seed = 1; seed <= 150; ++seed)
        {
            // The trace shows the loop counter, not the seed in use: "seed 3" means the generator
            // was given 3 * 7919 = 23757.
            SCOPED_TRACE ("category " + std::to_string (category) + " seed " + std::to_string (seed));
            const auto r = roll (processor, seed * 7919, category);
            expectCommonTraits (r, category);

            for (const auto& b : bounds)
            {
                // The margin absorbs float conversion error, also for pinned values: 0.001 accepts
                // roughly 0.0009 to 0.0011.
                EXPECT_GE (r.sound.at (b.id), b.lo - 1e-4f) << b.id;
                EXPECT_LE (r.sound.at (b.id), b.hi + 1e-4f) << b.id;
            }

            if (const auto rule = categoryRules.find (category); rule != categoryRules.end())
                rule->second (r.sound);

            // Stops at the first bad roll, since one fault in the generator could otherwise repeat
            // its messages over as many as 1050 rolls.
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// A category outside 1 to 7 costs one extra draw, which picks the real one. The test makes that
// draw itself and then passes the result in explicitly.
TEST (RandomPatch, OutOfRangeCategoryDrawsOneFirst)
{
    for (const auto category : { 0, -1, 8, 100 })
    {
        const juce::int64 seed = 42 + category;
        juce::Random chooser (seed);
        const auto drawn = 1 + chooser.nextInt (7);

        TopazWrenProcessor expected;
        // `chooser` must carry on from where it stands and not be seeded again, because the
        // generator under test has also spent one draw by this point.
        expected.presets.randomise (chooser, drawn);

        const auto actual = roll (seed, category);
        EXPECT_EQ (actual.info.category, getPresetCategories()[drawn]);
        EXPECT_EQ (actual.info.name, expected.presets.getCurrentPreset().name);
        expectSameSound (actual.sound, soundOf (expected));
    }
}

TEST (RandomPatch, OneUndoEntryBringsBackTheEarlierSound)
{
    TopazWrenProcessor processor;
    auto& store = processor.presets;
    store.loadFactoryPreset (4);
    const auto before = store.captureValues();
    const auto entries = store.undoHistory.size();

    roll (processor, 77, 6);
    EXPECT_EQ (store.undoHistory.size(), entries + 1);
    EXPECT_FALSE (store.isModified());
    // Without a real change here, the comparison after the undo would pass even if undoing did
    // nothing.
    EXPECT_NE (store.captureValues(), before);

    ASSERT_TRUE (store.undoLastChange());
    const auto after = store.captureValues();

    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR (after[i], before[i], 1e-6f) << "parameter " << i;

    // Undo has to bring back the preset's identity along with its values.
    EXPECT_EQ (store.getCurrentPreset().name, "Rose Keys");
    EXPECT_FALSE (store.getCurrentPreset().isRandom);
}

// Rolls checked against an independent replay of the draw tables. The generator's next
// draw after the roll pins how many draws the roll took; the values, and a sum of every
// normalised value weighted by its layout position, pin their order.
TEST (RandomPatch, DrawOrderIsFixed)
{
    struct Case
    {
        int category;
        juce::int64 seed;
        const char* name;
        int nextDraw;   // nextInt (1000000) right after the roll
        double fingerprint;
        float vco2Pitch, mixVco2, lfoInt, delayMix, reverbMix, cutoff, ampR;
    };

    // The first seven rows cover one category each. The last passes 8, so its roll begins with the
    // draw that picks the category, and that draw counts towards `nextDraw` too.
    const Case cases[] = {
        { 1, 942562, "Faceted Aurora", 579304, 507.2254, -500, 0.526887834f, 0.0923827291f, 0, 0.635631084f, 2230.54419f, 1.62995958f },       // ring on
        { 2, 104731, "Arctic Piano", 769280, 415.2300, -6.0456543f, 0.440981567f, 0.435614377f, 0, 0.0764131546f, 2296.9585f, 0.437184691f },  // xmod and noise drawn
        { 3, 1885125, "Silent Bass", 223916, 406.5223, 9.51159668f, 0.449316859f, 0, 0, 0.0221223515f, 339.930206f, 0.0868993849f },          // pitch LFO silenced
        { 4, 418920, "Midnight Voice", 246428, 456.1114, 1200, 0.409397185f, 0.104933754f, 0.332906604f, 0.162758917f, 5488.81299f, 0.29202643f }, // vibrato
        { 5, 209463, "Blue Shard", 268271, 353.2396, 8.35314941f, 0.475996196f, 0.473107576f, 0.165383801f, 0.060628891f, 1559.87732f, 0.320514947f },
        { 6, 942567, "Velvet Chime", 578560, 431.7164, 1200, 0.410131156f, 0.263021499f, 0.158322707f, 0.461177886f, 7305.19678f, 4.1974268f },  // ring branch
        { 7, 2094587, "Prism Mist", 568318, 419.5342, -500, 0, 0.892477155f, 0.402426958f, 0.600080013f, 4133.38184f, 4.30513334f },            // rate raised to 0.05
        { 8, 104737, "Electric Pulse", 542648, 443.7783, 1200, 0.315317392f, 0, 0, 0.0788941085f, 1175.86719f, 0.0994757116f },                 // category drawn: Bass
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TopazWrenProcessor processor;
        juce::Random random (c.seed);
        processor.presets.randomise (random, c.category);
        const auto sound = soundOf (processor);

        EXPECT_EQ (processor.presets.getCurrentPreset().name, c.name);
        EXPECT_EQ (random.nextInt (1000000), c.nextDraw);

        // Weights start at 1, so the first parameter counts as well. If neighbours holding 0.2 and
        // 0.7 were swapped, a plain sum would stay the same, but this one shifts by 0.5.
        double fingerprint = 0;
        int position = 0;

        for (auto* p : processor.presets.parameters)
            fingerprint += ++position * (double) p->getValue();

        EXPECT_NEAR (fingerprint, c.fingerprint, 1e-3);

        const std::pair<const char*, float> expected[] = {
            { "vco2_pitch", c.vco2Pitch }, { "mix_vco2", c.mixVco2 }, { "lfo_int", c.lfoInt }, { "delay_mix", c.delayMix },
            { "reverb_mix", c.reverbMix }, { "cutoff", c.cutoff }, { "amp_r", c.ampR } };

        for (const auto& [id, value] : expected)
            EXPECT_NEAR (sound.at (id), value, std::abs (value) * 1e-4f + 1e-5f) << id;
    }
}
