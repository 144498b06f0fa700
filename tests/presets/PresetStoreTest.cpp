/*
 * Exercises the preset store inside a real processor: loading factory entries, applying raw
 * values, the modified mark and undo. The tests reach into the store's own state, mainly the
 * baseline, the current record and the undo history, and compare it with live parameter values. A
 * load sets the parameters, replaces the record and takes a new baseline, and the modified mark
 * then measures distance from that baseline. Parameter values and the baseline are normalised;
 * plain() converts to a parameter's own units where a test compares with the preset table.
 */
#include "presets/FactoryPresets.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace
{
    // Counts the host notifications each parameter index receives.
    struct NotificationCounter : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changed.insert (index); ++total; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        // The set tells which parameters were notified and the total how often. When the total
        // equals the set's size, none was notified twice.
        std::set<int> changed;
        int total = 0;
    };

    // Each test gets a new processor, so every one starts from the init sound with an empty undo
    // history.
    struct StoreFixture : ::testing::Test
    {
        TopazWrenProcessor processor;
        // Bound to a member of processor, which therefore has to be declared first.
        PresetStore& store = processor.presets;

        // Dereferences the lookup unchecked, so the id must be one the processor has.
        juce::RangedAudioParameter& param (const char* id) { return *processor.apvts.getParameter (id); }
        float plain (const char* id) { return param (id).convertFrom0to1 (param (id).getValue()); }
        void setNormalised (const char* id, float v) { param (id).setValueNotifyingHost (v); }

        // Normalised values survive a trip through a skewed range only to within rounding.
        bool allAtDefault()
        {
            for (auto* p : store.parameters)
                if (std::abs (p->getValue() - p->getDefaultValue()) > 1e-6f)
                    return false;

            return true;
        }

        // A failed ASSERT in here leaves only this helper, not the test that called it; the test
        // is marked failed but carries on.
        static void expectSameValues (const std::vector<float>& actual, const std::vector<float>& expected)
        {
            ASSERT_EQ (actual.size(), expected.size());

            for (size_t i = 0; i < actual.size(); ++i)
                EXPECT_NEAR (actual[i], expected[i], 1e-6f) << "parameter " << i;
        }
    };
}

TEST_F (StoreFixture, NewStoreIsTheUnmodifiedInitSound)
{
    const auto info = store.getCurrentPreset();
    EXPECT_EQ (info.name, "Topaz Init");
    EXPECT_EQ (info.category, "Init");
    EXPECT_TRUE (info.author.isEmpty() && info.file.isEmpty());
    EXPECT_EQ (info.factoryIndex, 0);
    EXPECT_FALSE (info.isRandom || info.forcedModified);
    // Baseline entries follow the order of this list, so the numeric indexes used in the next test
    // depend on it.
    EXPECT_EQ (store.parameters.size(), 46);
    EXPECT_FALSE (store.isModified());
    EXPECT_EQ (store.getDisplayName(), "Topaz Init");
    EXPECT_FALSE (store.undoLastChange());
    EXPECT_TRUE (allAtDefault());
}

TEST_F (StoreFixture, ModifiedMarkFollowsTheDistanceFromTheBaseline)
{
    store.loadFactoryPreset (4);
    EXPECT_EQ (store.getDisplayName(), "Rose Keys");

    setNormalised ("mix_vco1", param ("mix_vco1").getValue() + 0.01f);
    EXPECT_TRUE (store.isModified());
    EXPECT_EQ (store.getDisplayName(), "Rose Keys *");

    // Entry 12 belongs to mix_vco1, as entry 8 below belongs to xmod. Adding or reordering
    // parameters moves these positions.
    setNormalised ("mix_vco1", store.baseline[12]);
    EXPECT_FALSE (store.isModified());

    // The comparison is strict: a distance of exactly the threshold does not count.
    ASSERT_EQ (param ("xmod").getValue(), 0.0f);
    // With xmod at exactly 0, the distance is the baseline's own magnitude, free of subtraction
    // rounding: 0.0001 is the threshold itself and 0.00011 lies just beyond it.
    store.baseline[8] = -0.0001f;
    EXPECT_FALSE (store.isModified());
    store.baseline[8] = -0.00011f;
    EXPECT_TRUE (store.isModified());

    store.resetBaseline();
    EXPECT_FALSE (store.isModified());

    // The forced mark reports a modification even though all values match the baseline;
    // resetBaseline clears it along with the distances.
    store.current.forcedModified = true;
    EXPECT_TRUE (store.isModified());
    store.resetBaseline();
    EXPECT_FALSE (store.getCurrentPreset().forcedModified);

    store.baseline.pop_back();
    setNormalised ("cutoff", 0.1f);
    EXPECT_FALSE (store.isModified()) << "a baseline of another length counts as unmodified";
}

TEST_F (StoreFixture, FactoryLoadAppliesTheEntryOverDefaults)
{
    // Entry 2 lists neither of these, so they show whether a load also resets what the entry
    // leaves out.
    setNormalised ("master", 0.2f);
    setNormalised ("reverb_mix", 0.9f);
    store.loadFactoryPreset (2);

    const auto info = store.getCurrentPreset();
    EXPECT_EQ (info.name, "Garnet Bass");
    EXPECT_EQ (info.category, "Bass");
    EXPECT_EQ (info.author, "Corvid Lane");
    EXPECT_TRUE (info.file.isEmpty());
    EXPECT_EQ (info.factoryIndex, 2);
    EXPECT_FALSE (info.isRandom || info.forcedModified || store.isModified());

    EXPECT_EQ (plain ("voice_mode"), 3.0f);
    EXPECT_EQ (plain ("vco1_oct"), 0.0f);
    EXPECT_EQ (plain ("vco2_oct"), 0.0f);
    EXPECT_NEAR (plain ("portamento"), 0.12f, 1e-6f);
    // Looser than its neighbours because 260 is a far larger number, and float rounding grows with
    // the value.
    EXPECT_NEAR (plain ("cutoff"), 260.0f, 0.01f);
    EXPECT_NEAR (plain ("amp_r"), 0.08f, 1e-5f);
    EXPECT_FLOAT_EQ (plain ("master"), 0.7f) << "unlisted parameters return to their defaults";
    EXPECT_FLOAT_EQ (plain ("reverb_mix"), 0.0f);

    store.loadFactoryPreset (0);
    EXPECT_TRUE (allAtDefault());
    EXPECT_EQ (store.getCurrentPreset().name, "Topaz Init");
}

TEST_F (StoreFixture, FactoryLoadNotifiesOnlyParametersThatChange)
{
    NotificationCounter counter;
    processor.addListener (&counter);

    store.loadFactoryPreset (2);
    std::set<int> expected;

    // The store began at its defaults, so whatever is off its default after the load is exactly
    // what changed. The comparison is exact, since even a tiny change would notify.
    for (int i = 0; i < store.parameters.size(); ++i)
        if (store.parameters[i]->getValue() != store.parameters[i]->getDefaultValue())
            expected.insert (i);

    EXPECT_EQ (counter.changed, expected);
    EXPECT_EQ (counter.total, (int) expected.size()) << "vco1_wave 0 is listed but already at its value";

    // The counter is a local and dies before the processor, which must not keep a pointer to it.
    processor.removeListener (&counter);
}

TEST_F (StoreFixture, OutOfTableIndexesDoNothing)
{
    setNormalised ("cutoff", 0.3f);

    // Valid indexes run from 0 to 55, so 56 is the first one past the end. A refused load must
    // leave no undo step either.
    for (const auto index : { -1, 56, 1000 })
    {
        store.loadFactoryPreset (index);
        EXPECT_TRUE (store.undoHistory.empty());
        EXPECT_EQ (param ("cutoff").getValue(), 0.3f);
        EXPECT_EQ (store.getCurrentPreset().name, "Topaz Init");
    }
}

TEST_F (StoreFixture, ApplySkipsNonFiniteValuesAndClampsTheRest)
{
    setNormalised ("cutoff", 0.3f);
    setNormalised ("resonance", 0.6f);
    setNormalised ("master", 0.2f);
    setNormalised ("drift", 0.9f);

    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    // Covers each odd input in one call: not finite, null parameter, above 1, below 0, and named
    // twice. The final true resets parameters that are not named, which is why master and drift
    // were moved first.
    store.applyPresetValues ({ { &param ("cutoff"), nan }, { &param ("resonance"), -inf }, { nullptr, 0.5f },
                               { &param ("delay_mix"), 1.7f }, { &param ("vel_amp"), -0.4f },
                               { &param ("mix_vco2"), 0.1f }, { &param ("mix_vco2"), 0.9f } },
                             true);

    EXPECT_EQ (param ("cutoff").getValue(), 0.3f) << "named with NaN: neither applied nor reset";
    EXPECT_EQ (param ("resonance").getValue(), 0.6f);
    EXPECT_EQ (param ("delay_mix").getValue(), 1.0f);
    EXPECT_EQ (param ("vel_amp").getValue(), 0.0f);
    EXPECT_EQ (param ("mix_vco2").getValue(), 0.9f) << "a parameter named twice keeps the later value";
    EXPECT_FLOAT_EQ (plain ("master"), 0.7f);
    EXPECT_FLOAT_EQ (plain ("drift"), 0.2f);

    store.applyPresetValues ({ { &param ("cutoff"), 0.5f } }, false);
    EXPECT_EQ (param ("cutoff").getValue(), 0.5f);
    EXPECT_EQ (param ("mix_vco2").getValue(), 0.9f) << "without resetOthers nothing else moves";
}

TEST_F (StoreFixture, UndoKeepsTheLastFortyChanges)
{
    // Each load saves the state before it, so 41 loads save the init sound and presets 1 to 40.
    // The limit of 40 drops the oldest, the init sound.
    for (int i = 1; i <= 41; ++i)
        store.loadFactoryPreset (i);

    EXPECT_EQ (store.undoHistory.size(), 40u);
    EXPECT_EQ (store.getCurrentPreset().name, getFactoryPresets()[41].name);

    for (int step = 0; step < 40; ++step)
        ASSERT_TRUE (store.undoLastChange());

    const auto info = store.getCurrentPreset();
    EXPECT_EQ (info.name, "Crimson Pad") << "walks back to the sound that followed the first change";
    EXPECT_EQ (info.factoryIndex, 1);
    EXPECT_NEAR (plain ("amp_a"), 0.9f, 1e-5f);
    EXPECT_FALSE (store.isModified());
    EXPECT_FALSE (store.undoLastChange());
}

TEST_F (StoreFixture, UndoRestoresValuesAndRecordAndClearsTheForcedMark)
{
    store.loadFactoryPreset (3);
    setNormalised ("cutoff", 0.2f);

    auto edited = store.getCurrentPreset();
    edited.file = "/home/someone/Presets/Mine.twpreset";
    edited.factoryIndex = -1;
    edited.forcedModified = true;
    // Replaces the record with one no factory load would produce, so the checks after undo can
    // tell a restored record from a rebuilt one.
    store.setCurrentPreset (edited);
    const auto before = store.captureValues();

    store.loadFactoryPreset (5);
    ASSERT_TRUE (store.undoLastChange());

    expectSameValues (store.captureValues(), before);
    const auto info = store.getCurrentPreset();
    EXPECT_EQ (info.name, "Facet Lead");
    EXPECT_EQ (info.file, edited.file);
    EXPECT_EQ (info.factoryIndex, -1);
    EXPECT_FALSE (info.forcedModified);
    // Cutoff was edited after preset 3 was loaded, yet the sound counts as unmodified now: undo
    // takes the restored values as the new baseline.
    EXPECT_FALSE (store.isModified());
}
