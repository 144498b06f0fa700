/*
 * Creates the panel's knobs, faders, selectors and toggles and puts them at fixed positions in the
 * panel's own coordinates. A small builder makes a control for a parameter id, adds it as a child,
 * places it and hands its ownership to the panel. The controls get a callback through which a
 * title and a text reach the scope display. The order of the calls sets both the stacking order of
 * the children and their order in the panel's list.
 */
#include "editor/panel/TopazPanel.h"

#include "editor/controls/GemFader.h"
#include "editor/controls/GemKnob.h"
#include "editor/controls/GemSelector.h"
#include "editor/controls/GemToggle.h"
#include "editor/look/Palette.h"
#include "engine/processor/TopazWrenProcessor.h"

namespace
{
    const juce::StringArray waves { "Saw", "Tri", "Sqr" };
    const juce::StringArray octaves { "16'", "8'", "4'", "2'" };

    // Passed for the three wave selectors; the other selectors use the text style.
    constexpr int glyphStyle = 1;
    constexpr int textStyle = 0;

    // Creates the gem controls in their panel order, each bound to its parameter and
    // reporting value changes through its own copy of the notifier.
    struct ControlBuilder
    {
        // The builder holds references and is meant to live no longer than the call that sets up
        // the controls; what outlasts it is the controls and their copies of the notifier.
        TopazPanel& panel;
        juce::AudioProcessorValueTreeState& tree;
        ShowValueCallback notifier;

        // Adding a child to a JUCE component does not transfer ownership, so the panel's list has
        // to keep the control alive. The move comes last because the pointer is empty afterwards.
        void add (std::unique_ptr<juce::Component> control, juce::Rectangle<int> bounds)
        {
            panel.addAndMakeVisible (*control);
            control->setBounds (bounds);
            panel.controls.push_back (std::move (control));
        }

        // The bipolar flag is set for the two pitch knobs and the two envelope amounts, and left
        // off for the rest.
        void knob (const char* id, const char* label, juce::Rectangle<int> bounds, juce::Colour gem,
                   bool bipolar = false)
        {
            add (std::make_unique<GemKnob> (tree, id, label, gem.getARGB(), notifier, bipolar), bounds);
        }

        void fader (const char* id, const char* label, juce::Rectangle<int> bounds, juce::Colour gem)
        {
            add (std::make_unique<GemFader> (tree, id, label, gem.getARGB(), notifier), bounds);
        }

        // The position of a text in the choices is its index, so reordering the texts changes
        // which index a label stands for.
        void selector (const char* id, const char* label, juce::Rectangle<int> bounds, const juce::StringArray& choices,
                       int style)
        {
            add (std::make_unique<GemSelector> (tree, id, label, choices, style, notifier), bounds);
        }

        void toggle (const char* id, const char* label, juce::Rectangle<int> bounds)
        {
            add (std::make_unique<GemToggle> (tree, id, label, notifier), bounds);
        }
    };
}

void TopazPanel::addGemControls()
{
    // The notifier reaches the scope through the panel, so it can be handed out here although the
    // scope is added as a child further down.
    ControlBuilder build { *this, processor.apvts,
                           [this] (const juce::String& title, const juce::String& text) { scope.showMessage (title, text); } };

    build.selector ("vco1_wave", "Wave", { 38, 134, 206, 58 }, waves, glyphStyle);
    build.selector ("vco1_oct", "Octave", { 38, 194, 206, 60 }, octaves, textStyle);
    // The two knobs span x 38 to 244, the same width as the selectors above them.
    build.knob ("vco1_pitch", "Pitch", { 38, 260, 100, 124 }, Palette::red, true);
    build.knob ("vco1_shape", "Shape", { 144, 260, 100, 124 }, Palette::red);

    build.selector ("vco2_wave", "Wave", { 276, 134, 132, 60 }, waves, glyphStyle);
    build.selector ("vco2_oct", "Octave", { 418, 134, 138, 60 }, octaves, textStyle);
    // The three knobs are 92 wide and start 96 apart, which leaves gaps of 4.
    build.knob ("vco2_pitch", "Pitch", { 274, 196, 92, 112 }, Palette::crimson, true);
    build.knob ("vco2_shape", "Shape", { 370, 196, 92, 112 }, Palette::crimson);
    build.knob ("xmod", "Cross Mod", { 466, 196, 92, 112 }, Palette::crimson);
    build.knob ("pitch_eg", "Pitch EG", { 280, 312, 80, 84 }, Palette::crimson, true);
    build.toggle ("sync", "SYNC", { 376, 338, 88, 32 });
    build.toggle ("ring", "RING", { 468, 338, 88, 32 });

    // The scope is a member of the panel, so it is added directly and stays out of the list of
    // owned controls.
    addAndMakeVisible (scope);
    scope.setBounds (576, 104, 300, 296);

    build.knob ("mix_vco1", "VCO 1", { 900, 132, 92, 86 }, Palette::garnet);
    build.knob ("mix_vco2", "VCO 2", { 900, 221, 92, 86 }, Palette::garnet);
    build.knob ("mix_noise", "Noise", { 900, 310, 92, 86 }, Palette::garnet);

    // The two large knobs end at y 272, just above the selectors that start at 274.
    build.knob ("cutoff", "Cutoff", { 1026, 136, 128, 136 }, Palette::red);
    build.knob ("resonance", "Resonance", { 1156, 136, 128, 136 }, Palette::rose);
    build.knob ("filter_eg", "EG Int", { 1022, 284, 82, 108 }, Palette::red, true);
    build.knob ("filter_vel", "Velocity", { 1104, 284, 82, 108 }, Palette::red);
    build.selector ("filter_poles", "Type", { 1188, 274, 100, 60 }, { "2-Pole", "4-Pole" }, textStyle);
    build.selector ("key_track", "Key Track %", { 1188, 336, 100, 60 }, { "0", "50", "100" }, textStyle);

    build.selector ("lfo_wave", "Wave", { 34, 442, 92, 60 }, waves, glyphStyle);
    build.selector ("lfo_target", "Target", { 128, 442, 122, 60 }, { "Cut", "Shape", "Pitch" }, textStyle);
    build.knob ("lfo_rate", "Rate", { 38, 504, 100, 124 }, Palette::rose);
    build.knob ("lfo_int", "Int", { 144, 504, 100, 124 }, Palette::rose);
    build.toggle ("lfo_sync", "KEY SYNC", { 84, 646, 130, 32 });

    // Each stage's AMP EG fader, then the EG fader of the same stage.
    const char* const stages[] = { "A", "D", "S", "R" };
    // Both id lists must keep the order of the stage labels, since one index picks from all three:
    // index 2 gives "S", "amp_s" and "eg_s".
    const char* const ampIds[] = { "amp_a", "amp_d", "amp_s", "amp_r" };
    const char* const egIds[] = { "eg_a", "eg_d", "eg_s", "eg_r" };

    // The AMP EG faders start at x 276, 328, 380 and 432 and end at 484; the EG faders run from
    // 511 to 719. A fifth stage would not fit, as its AMP EG fader would reach 536 and cover the
    // first EG fader.
    for (int i = 0; i < 4; ++i)
    {
        build.fader (ampIds[i], stages[i], { 276 + 52 * i, 444, 52, 246 }, Palette::red);
        build.fader (egIds[i], stages[i], { 511 + 52 * i, 444, 52, 246 }, Palette::scarlet);
    }

    build.knob ("delay_time", "Time", { 744, 444, 84, 104 }, Palette::crimson);
    build.knob ("delay_fb", "Feedback", { 829, 444, 84, 104 }, Palette::crimson);
    build.knob ("delay_hpf", "Hi Pass", { 914, 444, 84, 104 }, Palette::crimson);
    build.knob ("delay_mix", "Delay", { 756, 558, 110, 130 }, Palette::red);
    build.knob ("reverb_mix", "Reverb", { 876, 558, 110, 130 }, Palette::red);

    build.selector ("voice_mode", "Voice Mode", { 1026, 440, 258, 59 }, { "Poly", "Duo", "Unison", "Mono" }, textStyle);
    build.knob ("voice_depth", "Depth", { 1024, 500, 86, 96 }, Palette::garnet);
    build.knob ("portamento", "Port", { 1112, 500, 86, 96 }, Palette::garnet);
    build.knob ("drift", "Drift", { 1200, 500, 86, 96 }, Palette::garnet);
    // The last row lines up at the bottom: the smaller knobs end at 602 + 94 = 696, the larger
    // Master knob at 596 + 100 = 696.
    build.knob ("vel_amp", "Vel > Amp", { 1024, 602, 86, 94 }, Palette::garnet);
    build.knob ("bend_range", "Bend", { 1112, 602, 86, 94 }, Palette::garnet);
    build.knob ("master", "Master", { 1198, 596, 92, 100 }, Palette::scarlet);
}
