/*
 * Checks the factory preset table as data, without rendering any sound. One group of tests pins
 * names, categories, order and the pairs of a few entries against the literal tables below;
 * another checks pairs against the parameters of a live processor; the last reads design limits
 * straight from the values. Entries hold plain parameter values, not normalised ones, and leave
 * out parameters that stay at their default, so the design checks go through valuesOf and valueOr
 * to supply a value for whatever is unlisted.
 */
#include "presets/FactoryPresets.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

namespace
{
    // One row of the expected table; its position in the array is the preset index it describes.
    struct NamedEntry
    {
        const char* name;
        const char* category;
    };

    // Eighteen rows of three and one of two give the 56 entries. Order matters as much as
    // spelling, because entry i is compared with preset i: "Facet Lead" sits at index 3, the same
    // number the program name check uses. Inserting a row in the middle shifts the indexes in
    // givenEntries too.
    const NamedEntry expectedEntries[] = {
        { "Topaz Init", "Init" },            { "Crimson Pad", "Pads" },          { "Garnet Bass", "Bass" },
        { "Facet Lead", "Leads" },           { "Rose Keys", "Keys" },            { "Ember Pluck", "Plucks" },
        { "Geode Sync", "Leads" },           { "Spinel Brass", "Keys" },         { "Pigeon Blood", "Bells" },
        { "Star Topaz Arp", "Plucks" },      { "Velvet Curtain", "Pads" },       { "Warm Ember Strings", "Pads" },
        { "Dusk Choir", "Pads" },            { "Molten Glass", "Pads" },         { "Red Horizon", "Pads" },
        { "Slow Burn", "Pads" },             { "Vintage Poly Keys", "Keys" },    { "Garnet Organ", "Keys" },
        { "Cherry Clav", "Keys" },           { "Topaz Rhodes", "Keys" },         { "Soft Harpsichord", "Keys" },
        { "Brass Stab Keys", "Keys" },       { "Moog-ish Low", "Bass" },         { "Topaz Sub", "Bass" },
        { "Acid Garnet", "Bass" },           { "Square Thump", "Bass" },         { "Reese Rouge", "Bass" },
        { "Rubber Funk", "Bass" },           { "Sync Growler", "Bass" },         { "Deep Duo Bass", "Bass" },
        { "Crimson Solo", "Leads" },         { "Hot Wire", "Leads" },            { "Whistle Topaz", "Leads" },
        { "PWM Lead", "Leads" },             { "Super Saw Topaz", "Leads" },     { "Screamer", "Leads" },
        { "Soft Square Lead", "Leads" },     { "Ring Laser", "Leads" },          { "Topaz Pluck", "Plucks" },
        { "Kalimba Red", "Plucks" },         { "Plucked Wire", "Plucks" },       { "Garnet Stab", "Plucks" },
        { "Bubble Drop", "Plucks" },         { "Dub Chord", "Plucks" },          { "Harp Glint", "Plucks" },
        { "Topaz Bell", "Bells" },           { "Temple Gong", "Bells" },         { "Glass Chime", "Bells" },
        { "Music Box Red", "Bells" },        { "Metal Mallet", "Bells" },        { "Wind Over Lake", "Textures" },
        { "Static Red", "Textures" },        { "Siren Rise", "Textures" },       { "Sonar Topaz", "Textures" },
        { "Broken Radio", "Textures" },      { "Lava Drift", "Textures" },
    };

    // Ties a full list of pairs to a table index, so the entries can skip numbers: here 1 to 5,
    // then 8 and 50.
    struct GivenEntry
    {
        int index;
        std::vector<FactoryValue> values;
    };

    // The entries whose pairs are fixed, in their fixed order.
    const GivenEntry givenEntries[] = {
        { 1, { { "vco1_wave", 0 }, { "vco2_wave", 0 }, { "vco2_pitch", 9 }, { "vco1_shape", 0.35f }, { "cutoff", 1400 },
               { "resonance", 0.15f }, { "filter_eg", 0.25f }, { "amp_a", 0.9f }, { "amp_d", 2 }, { "amp_s", 0.9f },
               { "amp_r", 2.2f }, { "eg_a", 1.2f }, { "eg_d", 2.5f }, { "eg_s", 0.4f }, { "lfo_target", 1 },
               { "lfo_int", 0.35f }, { "lfo_rate", 0.6f }, { "reverb_mix", 0.45f }, { "delay_mix", 0.18f },
               { "drift", 0.45f }, { "filter_poles", 0 } } },
        { 2, { { "vco1_oct", 0 }, { "vco2_oct", 0 }, { "vco1_wave", 0 }, { "vco2_wave", 2 }, { "vco2_pitch", -5 },
               { "cutoff", 260 }, { "resonance", 0.45f }, { "filter_eg", 0.55f }, { "eg_a", 0.001f }, { "eg_d", 0.28f },
               { "eg_s", 0 }, { "amp_a", 0.001f }, { "amp_d", 0.8f }, { "amp_s", 0.85f }, { "amp_r", 0.08f },
               { "voice_mode", 3 }, { "voice_depth", 0.55f }, { "portamento", 0.12f }, { "drift", 0.1f } } },
        { 3, { { "vco1_wave", 2 }, { "vco2_wave", 0 }, { "vco1_shape", 0.4f }, { "vco2_pitch", 12 }, { "cutoff", 1800 },
               { "resonance", 0.5f }, { "filter_eg", 0.4f }, { "voice_mode", 2 }, { "voice_depth", 0.35f },
               { "portamento", 0.25f }, { "delay_mix", 0.3f }, { "delay_time", 0.375f }, { "delay_fb", 0.45f },
               { "amp_r", 0.25f }, { "lfo_target", 2 }, { "lfo_int", 0.12f }, { "lfo_rate", 5.5f } } },
        { 4, { { "vco1_wave", 1 }, { "vco2_wave", 1 }, { "vco2_oct", 2 }, { "vco2_pitch", 3 }, { "mix_vco2", 0.35f },
               { "vco1_shape", 0.2f }, { "cutoff", 2200 }, { "resonance", 0.1f }, { "filter_eg", 0.3f }, { "amp_a", 0.002f },
               { "amp_d", 1.6f }, { "amp_s", 0.3f }, { "amp_r", 0.6f }, { "eg_d", 0.9f }, { "eg_s", 0.1f },
               { "filter_vel", 0.6f }, { "vel_amp", 0.7f }, { "reverb_mix", 0.3f } } },
        { 5, { { "vco1_wave", 0 }, { "vco2_wave", 2 }, { "vco2_shape", 0.5f }, { "vco2_pitch", 1200 }, { "mix_vco2", 0.4f },
               { "cutoff", 300 }, { "resonance", 0.55f }, { "filter_eg", 0.7f }, { "eg_a", 0.001f }, { "eg_d", 0.22f },
               { "eg_s", 0 }, { "amp_a", 0.001f }, { "amp_d", 0.5f }, { "amp_s", 0 }, { "amp_r", 0.4f },
               { "delay_mix", 0.35f }, { "delay_time", 0.24f }, { "delay_fb", 0.5f } } },
        { 8, { { "vco1_wave", 2 }, { "vco2_wave", 2 }, { "xmod", 0.45f }, { "ring", 1 }, { "vco2_pitch", 700 },
               { "mix_vco2", 0.7f }, { "cutoff", 2600 }, { "resonance", 0.35f }, { "filter_poles", 0 }, { "amp_a", 0.001f },
               { "amp_d", 1.2f }, { "amp_s", 0 }, { "amp_r", 1 }, { "reverb_mix", 0.4f }, { "delay_mix", 0.25f } } },
        { 50, { { "mix_noise", 0.8f }, { "mix_vco1", 0 }, { "mix_vco2", 0 }, { "cutoff", 900 }, { "resonance", 0.75f },
                { "key_track", 2 }, { "filter_poles", 0 }, { "filter_eg", 0 }, { "lfo_target", 0 }, { "lfo_wave", 1 },
                { "lfo_rate", 0.1f }, { "lfo_int", 0.6f }, { "amp_a", 2 }, { "amp_s", 1 }, { "amp_r", 3 },
                { "reverb_mix", 0.5f } } },
    };

    // Turns the pair list into a lookup by id. A repeated id would silently keep its last value
    // here, so duplicates have to be caught on the raw list, as
    // EveryPairNamesAParameterOnceAndStaysInRange does.
    std::map<std::string, float> valuesOf (const FactoryPreset& preset)
    {
        std::map<std::string, float> values;

        for (const auto& v : preset.values)
            values[v.id] = v.value;

        return values;
    }

    // An unlisted parameter plays at its default, so the fallback stands for that default in the
    // check. The callers write it as a literal: if a parameter's default changes, the literals
    // passed here have to follow, or the check judges a sound that nobody hears.
    float valueOr (const std::map<std::string, float>& values, const char* id, float fallback)
    {
        const auto found = values.find (id);
        return found != values.end() ? found->second : fallback;
    }
}

TEST (FactoryPresets, NamesCategoriesAndOrder)
{
    const auto& table = getFactoryPresets();
    ASSERT_EQ (getNumFactoryPresets(), 56);
    // Has to be an ASSERT: the loop below indexes expectedEntries by the table's size and would
    // read past its end if the table were longer.
    ASSERT_EQ (table.size(), std::size (expectedEntries));
    // Equal addresses show that repeated calls hand out one table and not a fresh copy. The
    // iterator pairs in NamesSteerTheDesign, taken from separate calls, depend on this.
    EXPECT_EQ (&table, &getFactoryPresets());

    for (size_t i = 0; i < table.size(); ++i)
    {
        EXPECT_STREQ (table[i].name, expectedEntries[i].name) << "entry " << i;
        EXPECT_STREQ (table[i].category, expectedEntries[i].category) << "entry " << i;
    }

    // This order is not the order of first appearance in the table, where Bass (index 2) and Leads
    // (index 3) come before Keys (index 4).
    const juce::StringArray expectedCategories { "Init", "Pads", "Keys", "Bass", "Leads", "Plucks", "Bells", "Textures" };
    EXPECT_EQ (getPresetCategories(), expectedCategories);

    // The counts add up to 56. Comparing whole maps also catches a misspelt category, which would
    // show up as an extra key.
    const std::map<std::string, int> expectedCounts { { "Init", 1 }, { "Pads", 7 }, { "Keys", 8 }, { "Bass", 9 },
                                                      { "Leads", 10 }, { "Plucks", 9 }, { "Bells", 6 }, { "Textures", 6 } };
    std::map<std::string, int> counts;

    for (const auto& preset : table)
        ++counts[preset.category];

    EXPECT_EQ (counts, expectedCounts);

    // Neither processor has loaded a program, so the count and the name have to come from the
    // table alone.
    TopazWrenProcessor first, second;
    EXPECT_EQ (first.getNumPrograms(), 56);
    EXPECT_EQ (second.getProgramName (3), "Facet Lead");
}

TEST (FactoryPresets, EveryPairNamesAParameterOnceAndStaysInRange)
{
    TopazWrenProcessor processor;
    // Parameters no preset may name. Since loading a preset returns unlisted parameters to their
    // defaults, these end up at their defaults whichever entry is chosen.
    const std::set<std::string> neverListed { "vco1_pitch", "lfo_sync", "bend_range", "master" };
    size_t pairs = 0;

    // The first entry is the init sound: with no pairs, loading it means defaults throughout.
    EXPECT_TRUE (getFactoryPresets()[0].values.empty());

    for (const auto& preset : getFactoryPresets())
    {
        std::set<std::string> seen;

        for (const auto& v : preset.values)
        {
            ++pairs;
            SCOPED_TRACE (std::string (preset.name) + " " + v.id);

            // The lookup gives null for an unknown id, so a misspelt one stops the test here,
            // before the range is read through the pointer.
            auto* parameter = processor.apvts.getParameter (v.id);
            ASSERT_NE (parameter, nullptr);
            EXPECT_EQ (neverListed.count (v.id), 0u);
            EXPECT_TRUE (seen.insert (v.id).second) << "listed twice";

            // The range is in the parameter's own units, as are the table values, so the two
            // compare without conversion.
            const auto& range = parameter->getNormalisableRange();
            EXPECT_GE (v.value, range.start);
            EXPECT_LE (v.value, range.end);

            // Only ranges with a step of 1 or more are held to whole numbers: 1.5 would fail there
            // because it rounds to 2. A smaller step, or none, lets any value through.
            EXPECT_TRUE (range.interval < 1.0f || v.value == std::round (v.value)) << "a choice or switch takes a whole number";
        }
    }

    // The total over the whole table, so adding or dropping a single pair in any entry means
    // updating this number.
    EXPECT_EQ (pairs, 899u);
}

// An entry lists only what differs from the defaults, so a designed pair that restates a
// default does nothing. (The given entries keep their pairs as they are.)
TEST (FactoryPresets, NoDesignedPairRestatesItsDefault)
{
    TopazWrenProcessor processor;
    const auto& table = getFactoryPresets();

    for (size_t index = 0; index < table.size(); ++index)
    {
        // Entries in givenEntries are exempt because their pairs are fixed even where one equals a
        // default, such as vco1_wave 0 in entry 2.
        const auto given = std::any_of (std::begin (givenEntries), std::end (givenEntries),
                                        [index] (const GivenEntry& e) { return (size_t) e.index == index; });

        if (given)
            continue;

        for (const auto& v : table[index].values)
        {
            auto* parameter = processor.apvts.getParameter (v.id);
            ASSERT_NE (parameter, nullptr) << v.id;
            // The default is stored normalised, so it is converted to plain units before it is
            // compared with the table value.
            const auto fallback = parameter->convertFrom0to1 (parameter->getDefaultValue());
            // The tolerance scales with the default, to absorb rounding from the conversion: a
            // default of 0.7 needs a difference above 0.000007. For a default of 0 the tolerance
            // is 0 too, and the strict comparison still rejects a listed 0 while accepting any
            // other value.
            EXPECT_GT (std::abs (v.value - fallback), 1.0e-5f * std::abs (fallback))
                << table[index].name << " " << v.id << " restates its default " << fallback;
        }
    }
}

TEST (FactoryPresets, GivenEntriesPairForPair)
{
    for (const auto& given : givenEntries)
    {
        const auto& actual = getFactoryPresets()[(size_t) given.index].values;
        // Guards the loop below, which indexes both lists with the same i. Pairs must match in
        // order as well as in content.
        ASSERT_EQ (actual.size(), given.values.size()) << "entry " << given.index;

        for (size_t i = 0; i < actual.size(); ++i)
        {
            EXPECT_STREQ (actual[i].id, given.values[i].id) << "entry " << given.index << " pair " << i;
            EXPECT_FLOAT_EQ (actual[i].value, given.values[i].value) << "entry " << given.index << " " << actual[i].id;
        }
    }
}

// The designed entries keep their category's character in the table itself; the render test
// checks how they actually sound.
TEST (FactoryPresets, DesignFollowsEachCategory)
{
    int monophonicBasses = 0;

    // Runs over every entry, given ones included. Init matches no branch and so has no limits to
    // meet.
    for (const auto& preset : getFactoryPresets())
    {
        SCOPED_TRACE (preset.name);
        const auto v = valuesOf (preset);
        const std::string category = preset.category;
        const auto voiceMode = (int) valueOr (v, "voice_mode", 0);

        if (category == "Pads" || category == "Textures")
        {
            // The fallbacks 0.004 and 0.35 fail these limits on purpose: a pad or texture has to
            // list both its attack and its release.
            EXPECT_GE (valueOr (v, "amp_a", 0.004f), 0.5f) << "slow onset";
            EXPECT_GE (valueOr (v, "amp_r", 0.35f), 1.5f) << "long release";
        }
        else if (category == "Keys")
        {
            // An unlisted attack passes here, but an unlisted sustain of 0.8 does not, so each
            // Keys entry must lower amp_s itself.
            EXPECT_LE (valueOr (v, "amp_a", 0.004f), 0.03f);
            EXPECT_LT (valueOr (v, "amp_s", 0.8f), 0.7f) << "decays while held";
        }
        else if (category == "Bass")
        {
            // The fallback of 1 is not the octave looked for, so at least one oscillator must list
            // 0 explicitly.
            EXPECT_TRUE (valueOr (v, "vco1_oct", 1) == 0 || valueOr (v, "vco2_oct", 1) == 0) << "a 16' oscillator";
            EXPECT_LE (valueOr (v, "cutoff", 3500), 800.0f);
            EXPECT_LE (valueOr (v, "amp_r", 0.35f), 0.15f) << "tight release";
            // Modes 2 and 3 both count as monophonic; the total is judged once, after the loop.
            monophonicBasses += voiceMode == 3 || voiceMode == 2 ? 1 : 0;
        }
        else if (category == "Leads")
        {
            // Any one of the three is enough. Facet Lead, for instance, has all of them:
            // portamento 0.25, delay_mix 0.3 and voice mode 2.
            const auto sings = valueOr (v, "portamento", 0) > 0 || valueOr (v, "delay_mix", 0) > 0 || voiceMode == 2;
            EXPECT_TRUE (sings) << "glide, delay or unison";
            EXPECT_GE (valueOr (v, "amp_s", 0.8f), 0.8f);
        }
        else if (category == "Plucks" || category == "Bells")
        {
            // Sustain must be exactly 0, and the fallback of 0.8 means it has to be listed. An
            // unlisted attack already passes the next limit.
            EXPECT_EQ (valueOr (v, "amp_s", 0.8f), 0.0f) << "no sustain";
            EXPECT_LE (valueOr (v, "amp_a", 0.004f), 0.01f);
        }

        // A separate if, not another else branch, because bells must meet the shared pluck limits
        // above as well as these.
        if (category == "Bells")
        {
            const auto inharmonic = valueOr (v, "ring", 0) > 0 || valueOr (v, "xmod", 0) > 0 || valueOr (v, "sync", 0) > 0;
            EXPECT_TRUE (inharmonic) << "ring, cross modulation or sync";
            // The limit is inclusive: Pigeon Blood, with amp_d 1.2, sits exactly on it.
            EXPECT_GE (valueOr (v, "amp_d", 0.6f), 1.2f) << "long decay";
        }

        // Written as an implication, so it holds trivially for any category other than Textures.
        EXPECT_TRUE (category != "Textures" || valueOr (v, "mix_noise", 0) > 0 || valueOr (v, "lfo_int", 0) > 0)
            << "noise or slow motion";
    }

    // Of the nine basses, Deep Duo Bass is pinned to voice mode 1 in NamesSteerTheDesign, which
    // leaves eight that can count and room for just one more exception.
    EXPECT_GE (monophonicBasses, 7) << "basses are mostly monophonic";
}

TEST (FactoryPresets, NamesSteerTheDesign)
{
    // Both bounds are inclusive, so equal bounds demand one exact value, as for switches and wave
    // choices.
    struct Expectation
    {
        const char* preset;
        const char* id;
        float atLeast;
        float atMost;
    };

    const Expectation expectations[] = {
        { "Sync Growler", "sync", 1, 1 },         { "Geode Sync", "sync", 1, 1 },
        { "Ring Laser", "ring", 1, 1 },           { "Deep Duo Bass", "voice_mode", 1, 1 },
        { "Super Saw Topaz", "voice_mode", 2, 2 }, { "Super Saw Topaz", "voice_depth", 0.5f, 1 },
        { "PWM Lead", "lfo_target", 1, 1 },       { "PWM Lead", "lfo_int", 0.2f, 1 },
        { "Siren Rise", "lfo_target", 2, 2 },     { "Siren Rise", "lfo_int", 0.3f, 1 },
        { "Topaz Sub", "cutoff", 20, 300 },       { "Acid Garnet", "resonance", 0.7f, 1 },
        { "Whistle Topaz", "vco1_wave", 1, 1 },   { "Temple Gong", "amp_d", 4, 8 },
    };

    for (const auto& e : expectations)
    {
        // Wrapping the name in a juce::String compares the text; two bare char pointers would
        // compare addresses.
        const auto found = std::find_if (getFactoryPresets().begin(), getFactoryPresets().end(),
                                         [&e] (const FactoryPreset& p) { return juce::String (p.name) == e.preset; });
        ASSERT_NE (found, getFactoryPresets().end()) << e.preset;

        const auto v = valuesOf (*found);
        // The id must be listed, not merely sit at a suitable default. Stopping here also keeps
        // v.at from throwing on a missing key.
        ASSERT_EQ (v.count (e.id), 1u) << e.preset << " " << e.id;
        EXPECT_GE (v.at (e.id), e.atLeast) << e.preset << " " << e.id;
        EXPECT_LE (v.at (e.id), e.atMost) << e.preset << " " << e.id;
    }
}
