/*
 * Checks that a hosted plug-in's factory presets appear as the host's programs, and that host
 * picks, MIDI program changes and restored state all agree on the current one. Each test loads its
 * own instance, so no program carries over from another test. Changes arrive through messages and
 * audio blocks, so the tests poll with settlesTo before they compare names, parameter texts or
 * values.
 */
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
    // Order matters: a name's position is its program number, so index 3 must stay "Facet Lead"
    // for the tests that select program 3.
    const char* const programNames[] = {
        "Topaz Init", "Crimson Pad", "Garnet Bass", "Facet Lead", "Rose Keys", "Ember Pluck", "Geode Sync",
        "Spinel Brass", "Pigeon Blood", "Star Topaz Arp", "Velvet Curtain", "Warm Ember Strings", "Dusk Choir",
        "Molten Glass", "Red Horizon", "Slow Burn", "Vintage Poly Keys", "Garnet Organ", "Cherry Clav",
        "Topaz Rhodes", "Soft Harpsichord", "Brass Stab Keys", "Moog-ish Low", "Topaz Sub", "Acid Garnet",
        "Square Thump", "Reese Rouge", "Rubber Funk", "Sync Growler", "Deep Duo Bass", "Crimson Solo", "Hot Wire",
        "Whistle Topaz", "PWM Lead", "Super Saw Topaz", "Screamer", "Soft Square Lead", "Ring Laser", "Topaz Pluck",
        "Kalimba Red", "Plucked Wire", "Garnet Stab", "Bubble Drop", "Dub Chord", "Harp Glint", "Topaz Bell",
        "Temple Gong", "Glass Chime", "Music Box Red", "Metal Mallet", "Wind Over Lake", "Static Red", "Siren Rise",
        "Sonar Topaz", "Broken Radio", "Lava Drift",
    };

    // Both indices are positions in the host's parameter list, so a parameter inserted ahead of
    // them shifts them.
    constexpr int cutoffIndex = 15;
    constexpr int delayTimeIndex = 34;

    juce::String delayTimeText (juce::AudioPluginInstance& plugin)
    {
        return plugin.getParameters()[delayTimeIndex]->getCurrentValueAsText();
    }
}

TEST (HostPrograms, TheFactoryPresetsAreThePrograms)
{
    auto plugin = HostedPlugin::load();
    ASSERT_NE (plugin, nullptr);
    // Fatal on a mismatch, because the loop below uses the plug-in's count to index programNames.
    ASSERT_EQ (plugin->getNumPrograms(), (int) std::size (programNames));

    for (int i = 0; i < plugin->getNumPrograms(); ++i)
        EXPECT_EQ (plugin->getProgramName (i), programNames[i]) << "program " << i;
}

TEST (HostPrograms, SelectingProgramThreeLoadsFacetLead)
{
    auto plugin = HostedPlugin::load();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);
    ASSERT_EQ (plugin->getParameters()[delayTimeIndex]->getName (64), "Delay Time");

    plugin->setCurrentProgram (3);

    EXPECT_TRUE (settlesTo (*plugin, [&] { return delayTimeText (*plugin) == "375 ms"; })) << delayTimeText (*plugin);
    EXPECT_EQ (plugin->getCurrentProgram(), 3);
    EXPECT_EQ (plugin->getProgramName (plugin->getCurrentProgram()), "Facet Lead");
    plugin->releaseResources();
}

// A program the plug-in chose itself, from its MIDI input, becomes the host's program too.
TEST (HostPrograms, AMidiProgramChangeBecomesTheHostsProgram)
{
    auto plugin = HostedPlugin::load();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);

    auto* program = programParameter (*plugin);
    ASSERT_NE (program, nullptr);
    ASSERT_EQ (plugin->getCurrentProgram(), 0);

    // Each pick differs from the program before it (0 to 5, then 5 to 2), so the wait below cannot
    // succeed on the old program.
    const struct { int program; const char* cutoff; } picks[] { { 5, "300 Hz" }, { 2, "260 Hz" } };

    for (const auto& pick : picks)
    {
        const auto next = pick.program;
        SCOPED_TRACE ("program " + juce::String (next));
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        // settlesTo renders with a MIDI buffer of its own, so the event is sent in this one block,
        // at its first sample.
        midi.addEvent (juce::MidiMessage::programChange (1, next), 0);
        plugin->processBlock (buffer, midi);

        EXPECT_TRUE (settlesTo (*plugin, [&] { return plugin->getCurrentProgram() == next; }))
            << "the host's program is still " << plugin->getCurrentProgram();
        EXPECT_EQ (program->getCurrentValueAsText(), juce::String (programNames[next]));
        EXPECT_EQ (plugin->getParameters()[cutoffIndex]->getCurrentValueAsText(), juce::String (pick.cutoff));
    }

    plugin->releaseResources();
}

TEST (HostPrograms, StateSurvivesASaveAndRestoreThroughTheHost)
{
    // Outlives the source instance, which is destroyed before the second one loads, so these bytes
    // are all that passes between them.
    juce::MemoryBlock saved;

    {
        auto source = HostedPlugin::load();
        ASSERT_NE (source, nullptr);
        source->setCurrentProgram (3);
        // Passing false leaves out processBlock, as this instance is never prepared to play;
        // messages alone must bring the program in.
        ASSERT_TRUE (settlesTo (*source, [&] { return delayTimeText (*source) == "375 ms"; }, false));

        // The load's parameter echoes travel between the plug-in's message thread and this one;
        // an edit is made once they are through, as a user's would be.
        int waited = 0;
        // The condition turns true on its 31st call, which gives 30 rounds of message dispatch,
        // about 300 ms.
        settlesTo (*source, [&] { return ++waited > 30; }, false);

        auto* cutoff = source->getParameters()[cutoffIndex];
        cutoff->setValueNotifyingHost (0.3f);
        waited = 0;
        settlesTo (*source, [&] { return ++waited > 5; }, false);
        ASSERT_NEAR (cutoff->getValue(), 0.3f, 1e-4f);

        source->getStateInformation (saved);
    }

    ASSERT_GT (saved.getSize(), 0u);

    auto restored = HostedPlugin::load();
    ASSERT_NE (restored, nullptr);
    restored->prepareToPlay (48000.0, 256);
    restored->setStateInformation (saved.getData(), (int) saved.getSize());

    auto* cutoff = restored->getParameters()[cutoffIndex];
    EXPECT_TRUE (settlesTo (*restored, [&] { return std::abs (cutoff->getValue() - 0.3f) < 1e-4f; })) << cutoff->getValue();
    EXPECT_EQ (delayTimeText (*restored), "375 ms");
    EXPECT_EQ (restored->getCurrentProgram(), 3);
    EXPECT_EQ (restored->getProgramName (restored->getCurrentProgram()), "Facet Lead");

    // The state's own program is not reloaded over the restored sound.
    int blocks = 0;
    // Runs 20 more blocks with messages dispatched. Program 3 has a 375 ms delay either way, so
    // the edited cutoff is the value that can reveal a late reload.
    settlesTo (*restored, [&] { return ++blocks > 20; });
    EXPECT_NEAR (cutoff->getValue(), 0.3f, 1e-4f);
    restored->releaseResources();
}
