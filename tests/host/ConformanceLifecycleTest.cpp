/*
 * Takes the plug-in through what hosts do around playback: repeated prepare and release, layout
 * changes, a bus switched off and on, and many instances in a row or together. A typical round
 * prepares the plug-in, renders a chord or random notes into an OutputCheck, then releases. That
 * check rejects non-finite, subnormal and out-of-range samples but accepts silence, so a separate
 * peak threshold tells whether the plug-in sounds. Layouts and buses change while the plug-in is
 * not prepared.
 */
#include "ConformanceHost.h"

using namespace Conformance;

namespace
{
    // The layout names no input bus, as suits an instrument. The result is false when the plug-in
    // refuses it.
    bool applyOutputLayout (juce::AudioPluginInstance& plugin, const juce::AudioChannelSet& set)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (set);
        return plugin.setBusesLayout (layout);
    }
}

// Hosts prepare again on every rate or buffer change, without re-creating the plug-in.
TEST (ConformanceLifecycle, PrepareAndReleaseRepeatedly)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    const double rates[] = { 44100.0, 96000.0, 48000.0, 22050.0, 192000.0 };
    const int blocks[] = { 512, 64, 1024, 32, 256 };

    for (int round = 0; round < 20; ++round)
    {
        const auto rate = rates[round % 5];
        // The rate changes each round and the block size every second one, giving ten different
        // pairs that rounds 10 to 19 repeat. Round 7, for example, runs at 48000 Hz with 32
        // samples and prepares twice.
        const auto block = blocks[(round / 2) % 5];
        SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (block) + " samples");

        plugin->prepareToPlay (rate, block);

        // Every other round prepares twice without releasing, as some hosts do.
        if (round % 2 == 1)
            plugin->prepareToPlay (rate, block);

        const auto check = renderChord (*plugin, 2, block, 0.1);
        EXPECT_TRUE (check.clean()) << check.summary();
        EXPECT_GT (check.peak, 0.01f) << "silent after preparing again";

        plugin->releaseResources();

        // A second release with nothing prepared must do no harm. Every third round falls on odd
        // and even rounds alike, so this follows both single and double prepares.
        if (round % 3 == 0)
            plugin->releaseResources();
    }
}

// Processing before the first prepare, or after release, must not crash.
TEST (ConformanceLifecycle, ProcessingOutsidePrepareIsHarmless)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    OutputCheck check;

    // Round 0 processes an instance this test has not prepared, round 1 one that was prepared and
    // released. Silence is acceptable in both, so the peak is not checked until the plug-in is
    // prepared below.
    for (int round = 0; round < 2; ++round)
    {
        if (round == 1)
        {
            plugin->prepareToPlay (48000.0, 256);
            plugin->releaseResources();
        }

        buffer.clear();
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        plugin->processBlock (buffer, midi);
        check.add (buffer);
    }

    EXPECT_TRUE (check.clean()) << check.summary();

    plugin->prepareToPlay (48000.0, 256);
    const auto chord = renderChord (*plugin, 2, 256, 0.2);
    EXPECT_TRUE (chord.clean()) << chord.summary();
    EXPECT_GT (chord.peak, 0.01f) << "silent after the early blocks";
    plugin->releaseResources();
}

TEST (ConformanceLifecycle, MonoAndStereoLayouts)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    // In each layout the first list holds the inputs, left empty, and the second the outputs. The
    // call asks whether a layout would do without switching to it.
    EXPECT_TRUE (plugin->checkBusesLayoutSupported ({ {}, { juce::AudioChannelSet::stereo() } }));
    EXPECT_TRUE (plugin->checkBusesLayoutSupported ({ {}, { juce::AudioChannelSet::mono() } }));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported ({ {}, { juce::AudioChannelSet::create5point1() } }));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported ({ {}, { juce::AudioChannelSet::quadraphonic() } }));

    // Going through the pair twice covers the change in both directions and the return to a layout
    // used before.
    for (const auto& set : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(),
                             juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() })
    {
        SCOPED_TRACE (set.getDescription().toStdString());
        ASSERT_TRUE (applyOutputLayout (*plugin, set));
        EXPECT_EQ (plugin->getTotalNumOutputChannels(), set.size());

        plugin->prepareToPlay (48000.0, 512);
        const auto check = renderChord (*plugin, set.size(), 512, 0.2);
        EXPECT_TRUE (check.clean()) << check.summary();
        EXPECT_GT (check.peak, 0.01f) << "silent";
        plugin->releaseResources();
    }

    // Blocks longer than a mono fold chunk.
    ASSERT_TRUE (applyOutputLayout (*plugin, juce::AudioChannelSet::mono()));
    plugin->prepareToPlay (48000.0, 4096);
    // 0.3 s at 48000 Hz is 14400 samples, so the chord spans four blocks of 4096 and a fifth
    // carries the note-offs.
    const auto check = renderChord (*plugin, 1, 4096, 0.3);
    EXPECT_TRUE (check.clean()) << check.summary();
    plugin->releaseResources();
}

// Disabling the only output bus may be refused; either way the plug-in must keep working
// once the bus is enabled again.
TEST (ConformanceLifecycle, BusDisableAndEnable)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    for (int round = 0; round < 3; ++round)
    {
        auto* bus = plugin->getBus (false, 0);
        ASSERT_NE (bus, nullptr);

        // A refusal returns false and skips this part; the enable below then finds the bus still
        // on.
        if (bus->enable (false))
        {
            plugin->prepareToPlay (48000.0, 256);
            // With the bus off the channel count can be 0, which makes a buffer without channels.
            // No output is judged here; the call just has to return.
            juce::AudioBuffer<float> none (juce::jmax (0, plugin->getTotalNumOutputChannels()), 256);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            plugin->processBlock (none, midi);
            plugin->releaseResources();
        }

        ASSERT_TRUE (bus->enable (true));
        // Nothing here sets a layout, so stereo has to come back by itself.
        EXPECT_EQ (bus->getCurrentLayout(), juce::AudioChannelSet::stereo());

        plugin->prepareToPlay (48000.0, 256);
        const auto check = renderChord (*plugin, 2, 256, 0.2);
        EXPECT_TRUE (check.clean()) << check.summary();
        EXPECT_GT (check.peak, 0.01f) << "silent after the bus came back";
        plugin->releaseResources();
    }
}

// Scanning hosts and big sessions create many instances; none may leak or break the next.
TEST (ConformanceLifecycle, FiftyInstancesCreatedAndDestroyedInARow)
{
    for (int i = 0; i < 50; ++i)
    {
        SCOPED_TRACE ("instance " + std::to_string (i));
        auto plugin = load (48000.0, 256);
        ASSERT_NE (plugin, nullptr);

        // Ten instances play; the other forty are destroyed without being prepared, so both kinds
        // of teardown are covered.
        if (i % 5 == 0)
        {
            plugin->prepareToPlay (48000.0, 256);
            NotePlayer player (i);
            OutputCheck check;
            render (*plugin, 2, 256, 4, player, check);
            EXPECT_TRUE (check.clean()) << check.summary();
            plugin->releaseResources();
        }
    }
}

// Several instances alive and playing at once share nothing that one could spoil for another.
TEST (ConformanceLifecycle, InstancesPlayingSideBySide)
{
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> plugins;

    for (int i = 0; i < 4; ++i)
    {
        plugins.push_back (load (48000.0, 256));
        ASSERT_NE (plugins.back(), nullptr);
        plugins.back()->prepareToPlay (48000.0, 256);
    }

    juce::Random random (81);
    randomiseParameters (*plugins[1], random);

    // Each instance has its own player, because a player remembers held notes and its note-offs
    // must reach the instance that got the note-ons.
    std::vector<NotePlayer> players;
    for (int i = 0; i < 4; ++i)
        players.emplace_back (90 + i);

    OutputCheck check;

    // Instances take turns block by block, so state shared between them would be disturbed by a
    // neighbour before the next block.
    for (int b = 0; b < 200; ++b)
        for (size_t i = 0; i < plugins.size(); ++i)
            render (*plugins[i], 2, 256, 1, players[i], check);

    EXPECT_TRUE (check.clean()) << check.summary();

    // Destroys the instance with the random settings while it is still prepared and the others are
    // alive. Instance 0 must then render on without being prepared again. From here the indices of
    // plugins and players no longer match.
    plugins.erase (plugins.begin() + 1);
    const auto afterRemoval = renderChord (*plugins[0], 2, 256, 0.2);
    EXPECT_TRUE (afterRemoval.clean()) << afterRemoval.summary();

    for (auto& p : plugins)
        p->releaseResources();
}
