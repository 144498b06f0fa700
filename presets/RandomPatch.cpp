/*
 * Rolls a random sound for one category, applies it to the parameters and gives it a two-word
 * name. A draft gathers plain values by parameter id: a common block fills it first, then a
 * category block replaces some of those and adds its own. The result is normalised and applied,
 * and the new record and baseline follow. Each draw comes from the caller's generator, so adding,
 * removing or reordering draws changes what a given seed produces.
 */
#include "presets/PresetStore.h"

#include "presets/FactoryPresets.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace
{
    const char* const randomNameAdjectives[] = {
        "Frosted", "Lucid", "Polished", "Hidden", "Midnight", "Radiant", "Shattered", "Velvet",
        "Glacial", "Electric", "Silent", "Prism", "Cobalt", "Starlit", "Deep", "Liquid",
        "Arctic", "Hollow", "Northern", "Clear", "Faceted", "Blue", "Lunar", "Distant",
    };

    // One row of five nouns per category, found as category * nounsPerCategory: category 3 starts
    // at index 15, "Bass". Row 0 keeps the rows aligned with the category numbers, since randomise
    // works with 1 and up. A new category needs a full row here, or the index runs past the end.
    const char* const randomNameNouns[] = {
        "Init", "Init", "Init", "Init", "Init",
        "Horizon", "Aurora", "Veil", "Cloud", "Tide",
        "Keys", "Tines", "Organ", "Piano", "Reed",
        "Bass", "Sub", "Rumble", "Low End", "Pulse",
        "Lead", "Ray", "Beam", "Voice", "Signal",
        "Pluck", "Shard", "Drop", "Spark", "Flake",
        "Bell", "Chime", "Bowl", "Gong", "Ring",
        "Field", "Storm", "Drift", "Static", "Mist",
    };

    constexpr int nounsPerCategory = 5;

    // The numbers start at 1 and double as the index into both the noun rows and
    // getPresetCategories(), so an entry can't be moved here alone.
    enum Category { pads = 1, keys, bass, leads, plucks, bells, textures };

    // The rolled sound as ordered {id, plain value} pairs; a later pair for a listed id
    // replaces its value in place. Every draw comes from the one generator, in call order.
    struct PatchDraft
    {
        explicit PatchDraft (juce::Random& r) : random (r) {}

        // Ids are compared as text through juce::String, because comparing two const char* would
        // compare addresses. The draft keeps the pointer it is given, so an id must outlive it, as
        // string literals do.
        void set (const char* id, float value)
        {
            for (auto& pair : pairs)
            {
                if (juce::String (pair.first) == id)
                {
                    pair.second = value;
                    return;
                }
            }

            pairs.emplace_back (id, value);
        }

        // nextFloat() gives 0 up to but not including 1, so chance (0) never succeeds and chance
        // (1) always does; integer (3) gives 0, 1 or 2.
        float unit() { return random.nextFloat(); }
        float range (float lo, float hi) { return lo + unit() * (hi - lo); }
        bool chance (float p) { return unit() < p; }
        float integer (int n) { return (float) random.nextInt (n); }

        juce::Random& random;
        std::vector<std::pair<const char*, float>> pairs;
    };

    // Returns the LFO target drawn, which the category blocks of Bass consult.
    int addCommonBlock (PatchDraft& d)
    {
        d.set ("vco1_wave", d.integer (3));
        d.set ("vco1_shape", d.unit() < 0.4f ? 0.0f : d.range (0.0f, 0.7f));
        d.set ("vco1_pitch", 0.0f);
        d.set ("vco2_wave", d.integer (3));

        {
            const auto u = d.unit();

            // Six rolls in ten give a small offset either side of 0; the others take one of six
            // fixed intervals with equal odds.
            if (u < 0.6f)
            {
                d.set ("vco2_pitch", d.range (-15.0f, 15.0f));
            }
            else
            {
                static constexpr float intervals[] = { 700.0f, -500.0f, 1200.0f, -1200.0f, 386.0f, 500.0f };
                d.set ("vco2_pitch", intervals[d.random.nextInt (6)]);
            }
        }

        d.set ("vco2_shape", d.range (0.0f, 0.5f));
        d.set ("xmod", d.unit() < 0.8f ? 0.0f : d.range (0.0f, 0.3f));

        const auto ringOn = d.chance (0.1f);
        d.set ("ring", ringOn ? 1.0f : 0.0f);
        d.set ("sync", d.chance (0.15f) ? 1.0f : 0.0f);
        d.set ("mix_vco1", d.range (0.6f, 0.9f));

        {
            const auto u = d.unit();

            // With ring on, u is reused as the level, so mix_vco2 stays between 0.35 and 0.6: u =
            // 0.4 gives 0.45. With ring off, u only decides, and three rolls in ten give 0.
            if (ringOn)
                d.set ("mix_vco2", 0.35f + u * 0.25f);
            else
                d.set ("mix_vco2", u < 0.3f ? 0.0f : d.range (0.15f, 0.6f));
        }

        d.set ("mix_noise", d.unit() < 0.8f ? 0.0f : d.range (0.0f, 0.15f));
        d.set ("filter_poles", d.integer (2));
        d.set ("resonance", d.range (0.0f, 0.45f));
        d.set ("vel_amp", d.range (0.3f, 0.8f));
        d.set ("filter_vel", d.range (0.1f, 0.5f));
        d.set ("drift", d.range (0.1f, 0.4f));

        const auto target = d.random.nextInt (3);
        d.set ("lfo_target", (float) target);
        d.set ("lfo_wave", d.integer (3));
        d.set ("lfo_rate", d.range (0.1f, 6.0f));

        {
            const auto u = d.unit();

            // Both branches leave lfo_int at 0 for half the rolls. Target 2 gets a much narrower
            // span, 0.08 to 0.15 against 0.1 to 0.5 for the other two.
            if (target == 2)
                d.set ("lfo_int", u < 0.5f ? d.range (0.08f, 0.15f) : 0.0f);
            else
                d.set ("lfo_int", u >= 0.5f ? d.range (0.1f, 0.5f) : 0.0f);
        }

        d.set ("lfo_sync", d.chance (0.3f) ? 1.0f : 0.0f);
        d.set ("delay_mix", d.unit() < 0.5f ? d.range (0.1f, 0.35f) : 0.0f);
        d.set ("delay_time", d.range (0.12f, 0.6f));
        d.set ("delay_fb", d.range (0.2f, 0.6f));
        d.set ("delay_hpf", d.range (150.0f, 800.0f));
        d.set ("reverb_mix", d.range (0.0f, 0.45f));
        // A starting value that the pads, bass and leads blocks replace; the other categories keep
        // it.
        d.set ("voice_mode", 0.0f);
        return target;
    }

    void addPadsBlock (PatchDraft& d)
    {
        d.set ("amp_a", d.range (0.4f, 2.5f));
        d.set ("amp_d", d.range (1.0f, 3.0f));
        d.set ("amp_s", d.range (0.7f, 1.0f));
        d.set ("amp_r", d.range (1.5f, 4.0f));
        d.set ("eg_a", d.range (0.3f, 3.0f));
        d.set ("eg_d", d.range (1.0f, 4.0f));
        d.set ("eg_s", d.range (0.3f, 0.8f));
        d.set ("eg_r", d.range (1.0f, 3.0f));
        d.set ("cutoff", d.range (1200.0f, 5000.0f));
        d.set ("filter_eg", d.range (0.0f, 0.3f));
        d.set ("lfo_rate", d.range (0.05f, 0.6f));
        d.set ("reverb_mix", d.range (0.3f, 0.7f));
        d.set ("voice_mode", d.chance (0.3f) ? 2.0f : 0.0f);
        d.set ("voice_depth", d.range (0.15f, 0.4f));
    }

    void addKeysBlock (PatchDraft& d)
    {
        d.set ("amp_a", d.range (0.001f, 0.01f));
        d.set ("amp_d", d.range (0.8f, 3.0f));
        d.set ("amp_s", d.range (0.1f, 0.5f));
        d.set ("amp_r", d.range (0.2f, 0.8f));
        d.set ("eg_a", 0.001f);
        d.set ("eg_d", d.range (0.3f, 1.2f));
        d.set ("eg_s", d.range (0.0f, 0.2f));
        d.set ("cutoff", d.range (1800.0f, 5000.0f));
        d.set ("filter_eg", d.range (0.1f, 0.4f));
        d.set ("vel_amp", d.range (0.6f, 0.85f));
    }

    void addBassBlock (PatchDraft& d, int lfoTarget)
    {
        d.set ("vco1_oct", d.chance (0.75f) ? 0.0f : 1.0f);
        d.set ("vco2_oct", 0.0f);
        d.set ("amp_a", 0.001f);
        d.set ("amp_d", d.range (0.2f, 0.6f));
        d.set ("amp_s", d.range (0.4f, 1.0f));
        d.set ("amp_r", d.range (0.04f, 0.15f));
        d.set ("eg_a", 0.001f);
        d.set ("eg_d", d.range (0.1f, 0.4f));
        d.set ("eg_s", d.range (0.0f, 0.3f));
        d.set ("cutoff", d.range (250.0f, 1200.0f));
        d.set ("resonance", d.range (0.1f, 0.6f));
        d.set ("filter_eg", d.range (0.2f, 0.65f));
        d.set ("voice_mode", 3.0f);
        d.set ("portamento", d.range (0.0f, 0.12f));
        d.set ("reverb_mix", d.range (0.0f, 0.1f));
        d.set ("delay_mix", 0.0f);
        d.set ("key_track", 1.0f);

        // The common block may already have paired target 2 with a non-zero lfo_int, so that
        // pairing is cancelled here; targets 0 and 1 keep their amount.
        if (lfoTarget == 2)
            d.set ("lfo_int", 0.0f);
    }

    void addLeadsBlock (PatchDraft& d)
    {
        d.set ("amp_a", d.range (0.001f, 0.05f));
        d.set ("amp_s", d.range (0.6f, 1.0f));
        d.set ("amp_r", d.range (0.15f, 0.5f));
        d.set ("cutoff", d.range (1800.0f, 6000.0f));
        d.set ("filter_eg", d.range (0.0f, 0.4f));
        d.set ("voice_mode", d.chance (0.6f) ? 3.0f : 2.0f);
        d.set ("voice_depth", d.range (0.2f, 0.45f));
        d.set ("portamento", d.range (0.0f, 0.25f));

        // Four rolls in ten replace target, wave, rate and amount together, while lfo_sync stays
        // as the common block drew it. In the other six the common LFO values all stand.
        if (d.chance (0.4f))
        {
            d.set ("lfo_target", 2.0f);
            d.set ("lfo_wave", 1.0f);
            d.set ("lfo_rate", d.range (4.5f, 6.5f));
            d.set ("lfo_int", d.range (0.1f, 0.15f));
        }

        d.set ("delay_mix", d.range (0.15f, 0.4f));
    }

    void addPlucksBlock (PatchDraft& d)
    {
        d.set ("amp_a", 0.001f);
        d.set ("amp_d", d.range (0.2f, 1.0f));
        d.set ("amp_s", 0.0f);
        d.set ("amp_r", d.range (0.2f, 0.8f));
        d.set ("eg_a", 0.001f);
        d.set ("eg_d", d.range (0.1f, 0.4f));
        d.set ("eg_s", 0.0f);
        d.set ("cutoff", d.range (600.0f, 2500.0f));
        d.set ("filter_eg", d.range (0.35f, 0.7f));
        d.set ("delay_mix", d.range (0.15f, 0.4f));
    }

    void addBellsBlock (PatchDraft& d)
    {
        d.set ("vco1_wave", 1.0f);
        d.set ("vco1_shape", d.range (0.0f, 0.3f));

        // Drawn once and used for both amp_d and amp_r, so the two are equal on each roll.
        const auto tail = d.range (1.5f, 5.0f);
        d.set ("amp_a", 0.001f);
        d.set ("amp_d", tail);
        d.set ("amp_s", 0.0f);
        d.set ("amp_r", tail);
        d.set ("cutoff", d.range (4000.0f, 8000.0f));
        d.set ("filter_eg", 0.0f);
        d.set ("resonance", d.range (0.0f, 0.15f));

        // This can only switch ring on: when it fails, the common block's own 10% chance still
        // counts, giving 0.4 + 0.6 * 0.1 = 46% overall. mix_vco2 is redrawn with it because the
        // common block may have left that level at 0.
        if (d.chance (0.4f))
        {
            static constexpr float intervals[] = { 386.0f, 700.0f, 1200.0f };
            d.set ("ring", 1.0f);
            d.set ("vco2_pitch", intervals[d.random.nextInt (3)]);
            d.set ("mix_vco2", d.range (0.35f, 0.6f));
        }

        d.set ("reverb_mix", d.range (0.4f, 0.7f));
    }

    void addTexturesBlock (PatchDraft& d)
    {
        d.set ("mix_noise", d.range (0.0f, 0.5f));
        // Target 2 is ruled out here, and lfo_int starts at 0.4, so a zero amount from the common
        // block can't survive.
        d.set ("lfo_target", d.chance (0.5f) ? 1.0f : 0.0f);
        d.set ("lfo_int", d.range (0.4f, 1.0f));
        d.set ("lfo_rate", d.range (0.03f, 0.5f));
        d.set ("amp_a", d.range (1.0f, 4.0f));
        d.set ("amp_s", 1.0f);
        d.set ("amp_r", d.range (2.0f, 6.0f));
        d.set ("cutoff", d.range (800.0f, 5000.0f));
        d.set ("reverb_mix", d.range (0.5f, 0.8f));
        d.set ("delay_mix", d.range (0.2f, 0.5f));
        d.set ("delay_fb", d.range (0.4f, 0.7f));
        d.set ("drift", d.range (0.3f, 0.7f));
    }

    // Must run after addCommonBlock, as the later value for an id wins. A category number with no
    // case leaves the common block's sound as it is.
    void addCategoryBlock (PatchDraft& d, int category, int lfoTarget)
    {
        switch (category)
        {
            case pads:     addPadsBlock (d); break;
            case keys:     addKeysBlock (d); break;
            case bass:     addBassBlock (d, lfoTarget); break;
            case leads:    addLeadsBlock (d); break;
            case plucks:   addPlucksBlock (d); break;
            case bells:    addBellsBlock (d); break;
            case textures: addTexturesBlock (d); break;
            default:       break;
        }
    }
}

// A category outside 1 to size - 1 asks for a random one. With a size of 8, nextInt (7) gives 0 to
// 6 and adding 1 makes it 1 to 7, so index 0 is not rolled. That extra draw comes first and shifts
// all the later ones.
void PresetStore::randomise (juce::Random& random, int category)
{
    const auto numCategories = getPresetCategories().size();

    if (category < 1 || category >= numCategories)
        category = 1 + random.nextInt (numCategories - 1);

    PatchDraft draft (random);
    const auto lfoTarget = addCommonBlock (draft);
    addCategoryBlock (draft, category, lfoTarget);

    std::vector<ParameterValue> values;
    values.reserve (draft.pairs.size());

    for (const auto& [id, plain] : draft.pairs)
    {
        auto* p = apvts.getParameter (id);

        // An id the processor doesn't have is dropped, and the rest of the patch still applies.
        if (p == nullptr)
            continue;

        // The value is snapped because the draws ignore the parameter's own limits and step size.
        const auto normalised = p->convertTo0to1 (p->getNormalisableRange().snapToLegalValue (plain));
        auto existing = std::find_if (values.begin(), values.end(), [p] (const ParameterValue& v) { return v.parameter == p; });

        if (existing != values.end())
            existing->value = normalised;
        else
            values.push_back ({ p, normalised });
    }

    // Taken before the values change, so the entry holds the previous sound and its record.
    pushUndoSnapshot();
    applyPresetValues (values, true);

    // The name is drawn after the sound, so changes to the word lists leave the values rolled from
    // a seed alone.
    const auto noun = juce::String (randomNameNouns[category * nounsPerCategory + random.nextInt (nounsPerCategory)]);
    const auto adjective = juce::String (randomNameAdjectives[random.nextInt ((int) std::size (randomNameAdjectives))]);

    PresetInfo info;
    info.name = adjective + " " + noun;
    info.category = getPresetCategories()[category];
    info.author = {};
    info.file = {};
    // Needed because PresetInfo starts with factoryIndex 0, which would mark the sound as a
    // factory preset.
    info.factoryIndex = -1;
    info.isRandom = true;
    setCurrentPreset (info);
    resetBaseline();
}
