/*
 * Pins down what a host can see of the plug-in: its description, buses, parameter names and
 * default texts, the range of its output and the size of its editor. Each test that needs an
 * instance loads its own through HostedPlugin, so none depends on another's state. The expected
 * values are literals, so a deliberate change to one of these traits has to be made here as well.
 */
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (HostView, DescriptionIsWhatAHostLists)
{
    // Checked first because describe() returns an empty description when nothing is found; a
    // missing bundle would otherwise look like wrong metadata.
    ASSERT_TRUE (HostedPlugin::bundle().isDirectory()) << HostedPlugin::bundle().getFullPathName();

    const auto desc = HostedPlugin::describe();
    EXPECT_EQ (desc.name, "Topaz Wren Vesper");
    EXPECT_EQ (desc.manufacturerName, "Corvid Lane");
    EXPECT_EQ (desc.version, "1.1.2");
    EXPECT_EQ (desc.category, "Instrument|Synth");
    EXPECT_TRUE (desc.isInstrument);
    EXPECT_EQ (desc.pluginFormatName, "VST3");
}

TEST (HostView, BusesMidiAndTail)
{
    auto plugin = HostedPlugin::load();
    ASSERT_NE (plugin, nullptr);

    // The argument is true for input buses and false for output buses. The output count is
    // asserted because bus 0 is dereferenced right after.
    EXPECT_EQ (plugin->getBusCount (true), 0);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 4.0);
}

TEST (HostView, ParametersShowTheirNamesAndDefaultTexts)
{
    struct Expected { const char* name; const char* defaultText; };
    // Rows follow the parameter order and are matched by position. The texts are the plug-in's
    // formatting of its plain defaults: a cutoff of 3500 shows as 3.50 kHz, an envelope amount of
    // 0.35 as +35%, and octave choice 1 as 8'.
    const Expected expected[] = {
        { "VCO1 Wave", "Saw" },          { "VCO1 Octave", "8'" },        { "VCO1 Pitch", "0 ct" },
        { "VCO1 Shape", "0%" },          { "VCO2 Wave", "Saw" },         { "VCO2 Octave", "8'" },
        { "VCO2 Pitch", "+7 ct" },       { "VCO2 Shape", "0%" },         { "Cross Mod", "0%" },
        { "Pitch EG Int", "0.0 st" },    { "Sync", "Off" },              { "Ring", "Off" },
        { "VCO1 Level", "80%" },         { "VCO2 Level", "60%" },        { "Noise Level", "0%" },
        { "Cutoff", "3.50 kHz" },        { "Resonance", "25%" },         { "Filter EG Int", "+35%" },
        { "Filter Type", "4-Pole" },     { "Key Track", "50%" },         { "Filter Velocity", "30%" },
        { "Amp Attack", "4 ms" },        { "Amp Decay", "600 ms" },      { "Amp Sustain", "80%" },
        { "Amp Release", "350 ms" },     { "EG Attack", "3 ms" },        { "EG Decay", "450 ms" },
        { "EG Sustain", "25%" },         { "EG Release", "350 ms" },     { "LFO Wave", "Triangle" },
        { "LFO Rate", "4.50 Hz" },       { "LFO Int", "0%" },            { "LFO Target", "Cutoff" },
        { "LFO Key Sync", "Off" },       { "Delay Time", "320 ms" },     { "Delay Feedback", "40%" },
        { "Delay Hi Pass", "250 Hz" },   { "Delay Mix", "0%" },          { "Reverb Mix", "0%" },
        { "Voice Mode", "Poly" },        { "Voice Mode Depth", "30%" },  { "Portamento", "0%" },
        { "Analog Drift", "20%" },       { "Amp Velocity", "50%" },      { "Bend Range", "2" },
        { "Master", "70%" },
    };

    auto plugin = HostedPlugin::load();
    ASSERT_NE (plugin, nullptr);

    const auto& params = plugin->getParameters();
    // Only a lower bound, so the hosted list may hold further parameters, provided they come after
    // these 46.
    ASSERT_GE (params.size(), 46);

    for (int i = 0; i < 46; ++i)
    {
        auto* p = params[i];
        EXPECT_EQ (p->getName (1024), expected[i].name) << "parameter " << i;
        // Formats the default value itself, not the current one, so the check does not depend on
        // the instance's present settings.
        EXPECT_EQ (p->getText (p->getDefaultValue(), 1024), expected[i].defaultText) << expected[i].name;
    }
}

TEST (HostView, RenderedBlockIsFiniteAndBounded)
{
    auto plugin = HostedPlugin::load (48000.0, 512);
    ASSERT_NE (plugin, nullptr);

    plugin->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    // The second note starts at sample 17, so an event inside a block is covered as well as one at
    // its start.
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 127), 17);

    // 40 blocks of 512 samples are 20480 samples, about 427 ms at 48 kHz: past the default 4 ms
    // attack and well into the 600 ms decay.
    for (int block = 0; block < 40; ++block)
    {
        plugin->processBlock (buffer, midi);
        // Without this the same two note-ons would be sent again with every block.
        midi.clear();

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto s = buffer.getSample (ch, i);
                // Assertions rather than expectations, so the first bad sample ends the test
                // instead of reporting up to 40960 failures.
                ASSERT_TRUE (std::isfinite (s));
                ASSERT_LE (std::abs (s), 1.0f);
            }
    }

    plugin->releaseResources();
}

TEST (HostView, OpensTheProductsScalableEditor)
{
    auto plugin = HostedPlugin::load();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    // The caller owns the editor. It is declared after the plug-in and so destroyed before it, as
    // JUCE requires.
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);

    // The product's window keeps the panel's 1320 x 908 proportion and opens between the
    // fitted floor (0.55) and the design size.
    EXPECT_NEAR ((double) editor->getWidth() / (double) editor->getHeight(), 1320.0 / 908.0, 0.01);
    // 726 is 0.55 x 1320, the narrowest width allowed.
    EXPECT_GE (editor->getWidth(), 726);
    EXPECT_LE (editor->getWidth(), 1320);
}
