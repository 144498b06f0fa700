/*
 * Holds the panel to tables of fixed numbers: bounds, child order, card areas, texts, painting
 * caches and keyboard focus. Each test mounts a full editor at scale 1.0 through MountedPanel and
 * reads the panel's members directly. The controls test goes further and moves parameters or
 * clicks selectors to show that each control is bound to the right one. Several tests index
 * panel.controls by position, so adding, removing or moving a control means changing controlTable
 * and those fixed indices together.
 */
#include "editor/TopazWrenEditor.h"
#include "editor/controls/GemFader.h"
#include "editor/controls/GemKnob.h"
#include "editor/controls/GemSelector.h"
#include "editor/controls/GemToggle.h"
#include "support/EditorHarness.h"

using namespace EditorTest;

namespace
{
    enum class Kind { knob, fader, selector, toggle };

    // One expected control: id names the parameter it must be bound to, caption is compared with
    // captionOf, and bounds are x, y, width and height inside the panel.
    struct ControlRow
    {
        Kind kind;
        const char* id;
        const char* caption;
        juce::Rectangle<int> bounds; // after the 40-unit shift
    };

    // Row i describes panel.controls[i], so the order of rows matters as much as their content.
    // The faders alternate between amp_ and eg_ and do not run left to right across the screen.
    // The rows up to "ring" are the twelve controls placed before the scope in the child order.
    const ControlRow controlTable[] = {
        { Kind::selector, "vco1_wave", "Wave", { 38, 174, 206, 58 } },
        { Kind::selector, "vco1_oct", "Octave", { 38, 234, 206, 60 } },
        { Kind::knob, "vco1_pitch", "Pitch", { 38, 300, 100, 124 } },
        { Kind::knob, "vco1_shape", "Shape", { 144, 300, 100, 124 } },
        { Kind::selector, "vco2_wave", "Wave", { 276, 174, 132, 60 } },
        { Kind::selector, "vco2_oct", "Octave", { 418, 174, 138, 60 } },
        { Kind::knob, "vco2_pitch", "Pitch", { 274, 236, 92, 112 } },
        { Kind::knob, "vco2_shape", "Shape", { 370, 236, 92, 112 } },
        { Kind::knob, "xmod", "Cross Mod", { 466, 236, 92, 112 } },
        { Kind::knob, "pitch_eg", "Pitch EG", { 280, 352, 80, 84 } },
        { Kind::toggle, "sync", "SYNC", { 376, 378, 88, 32 } },
        { Kind::toggle, "ring", "RING", { 468, 378, 88, 32 } },
        { Kind::knob, "mix_vco1", "VCO 1", { 900, 172, 92, 86 } },
        { Kind::knob, "mix_vco2", "VCO 2", { 900, 261, 92, 86 } },
        { Kind::knob, "mix_noise", "Noise", { 900, 350, 92, 86 } },
        { Kind::knob, "cutoff", "Cutoff", { 1026, 176, 128, 136 } },
        { Kind::knob, "resonance", "Resonance", { 1156, 176, 128, 136 } },
        { Kind::knob, "filter_eg", "EG Int", { 1022, 324, 82, 108 } },
        { Kind::knob, "filter_vel", "Velocity", { 1104, 324, 82, 108 } },
        { Kind::selector, "filter_poles", "Type", { 1188, 314, 100, 60 } },
        { Kind::selector, "key_track", "Key Track %", { 1188, 376, 100, 60 } },
        { Kind::selector, "lfo_wave", "Wave", { 34, 482, 92, 60 } },
        { Kind::selector, "lfo_target", "Target", { 128, 482, 122, 60 } },
        { Kind::knob, "lfo_rate", "Rate", { 38, 544, 100, 124 } },
        { Kind::knob, "lfo_int", "Int", { 144, 544, 100, 124 } },
        { Kind::toggle, "lfo_sync", "KEY SYNC", { 84, 686, 130, 32 } },
        { Kind::fader, "amp_a", "A", { 276, 484, 52, 246 } },
        { Kind::fader, "eg_a", "A", { 511, 484, 52, 246 } },
        { Kind::fader, "amp_d", "D", { 328, 484, 52, 246 } },
        { Kind::fader, "eg_d", "D", { 563, 484, 52, 246 } },
        { Kind::fader, "amp_s", "S", { 380, 484, 52, 246 } },
        { Kind::fader, "eg_s", "S", { 615, 484, 52, 246 } },
        { Kind::fader, "amp_r", "R", { 432, 484, 52, 246 } },
        { Kind::fader, "eg_r", "R", { 667, 484, 52, 246 } },
        { Kind::knob, "delay_time", "Time", { 744, 484, 84, 104 } },
        { Kind::knob, "delay_fb", "Feedback", { 829, 484, 84, 104 } },
        { Kind::knob, "delay_hpf", "Hi Pass", { 914, 484, 84, 104 } },
        { Kind::knob, "delay_mix", "Delay", { 756, 598, 110, 130 } },
        { Kind::knob, "reverb_mix", "Reverb", { 876, 598, 110, 130 } },
        { Kind::selector, "voice_mode", "Voice Mode", { 1026, 480, 258, 59 } },
        { Kind::knob, "voice_depth", "Depth", { 1024, 540, 86, 96 } },
        { Kind::knob, "portamento", "Port", { 1112, 540, 86, 96 } },
        { Kind::knob, "drift", "Drift", { 1200, 540, 86, 96 } },
        { Kind::knob, "vel_amp", "Vel > Amp", { 1024, 642, 86, 94 } },
        { Kind::knob, "bend_range", "Bend", { 1112, 642, 86, 94 } },
        { Kind::knob, "master", "Master", { 1198, 636, 92, 100 } },
    };

    bool hasKind (juce::Component& c, Kind kind)
    {
        // There is no default case, so a compiler that warns about unhandled enumerators can point
        // here when Kind gains a value. The return below serves values outside the enum.
        switch (kind)
        {
            case Kind::knob:     return dynamic_cast<GemKnob*> (&c) != nullptr;
            case Kind::fader:    return dynamic_cast<GemFader*> (&c) != nullptr;
            case Kind::selector: return dynamic_cast<GemSelector*> (&c) != nullptr;
            case Kind::toggle:   return dynamic_cast<GemToggle*> (&c) != nullptr;
        }

        return false;
    }

    juce::String captionOf (juce::Component& c)
    {
        // Toggles carry their caption as button text, the other kinds as the component's name.
        if (auto* toggle = dynamic_cast<juce::ToggleButton*> (&c))
            return toggle->getButtonText();

        return c.getName();
    }

    // A point inside the selector's gem for the given choice.
    std::optional<juce::Point<float>> pointOfChoice (GemSelector& selector, int choice)
    {
        // Tries the centre of each unit square, row by row, and stops at the first one segmentAt
        // assigns to the choice. The result lies two units further right and down, away from the
        // edge: a hit for x 10, y 4 is tested at (10.5, 4.5) and returned as (12.5, 6.5).
        for (int y = 0; y < selector.getHeight(); ++y)
            for (int x = 0; x < selector.getWidth(); ++x)
                if (selector.segmentAt ({ (float) x + 0.5f, (float) y + 0.5f }) == choice)
                    return juce::Point<float> ((float) x + 2.5f, (float) y + 2.5f);

        // No point belongs to the choice, for example because its index is out of range. The
        // caller must check before it uses the value.
        return std::nullopt;
    }

    struct MountedPanel
    {
        MountedPanel()
        {
            editor.setScale (1.0);
            harness.mountEditor();
        }

        // Declared first because the references below are taken from it, and destroyed last so
        // that they stay valid for the whole test.
        EditorHarness harness;
        TopazWrenEditor& editor = *dynamic_cast<TopazWrenEditor*> (harness.getEditor());
        TopazPanel& panel = editor.panel;
        juce::AudioProcessorValueTreeState& tree = harness.processor().apvts;
    };
}

TEST (PanelLayout, GemControlsInTableOrderBoundToTheirParameters)
{
    MountedPanel mounted;
    auto& panel = mounted.panel;
    // Must stop the test on a mismatch, since the loop uses the table's index on panel.controls.
    ASSERT_EQ (panel.controls.size(), std::size (controlTable));

    for (size_t i = 0; i < std::size (controlTable); ++i)
    {
        const auto& row = controlTable[i];
        auto& control = *panel.controls[i];
        SCOPED_TRACE (row.id);

        EXPECT_TRUE (hasKind (control, row.kind));
        EXPECT_EQ (captionOf (control), row.caption);
        EXPECT_EQ (control.getParentComponent(), &panel);
        EXPECT_EQ (control.getBounds(), row.bounds);
        EXPECT_TRUE (control.isVisible());

        // The binding: a parameter change shows on the control, or a click on the control
        // changes the parameter.
        auto* parameter = mounted.tree.getParameter (row.id);
        ASSERT_NE (parameter, nullptr);

        if (row.kind == Kind::knob || row.kind == Kind::fader)
        {
            // The gem is not cast to a slider; the first juce::Slider that findAll returns for it
            // is read instead.
            auto* slider = findAll<juce::Slider> (control).front();
            parameter->setValueNotifyingHost (0.25f);
            // The parameter is set to 0.25 of its range, while the slider shows real units, so the
            // value is converted first. It is read back from the parameter because a stepped range
            // may settle on a neighbour of 0.25. No messages are pumped in between, so the slider
            // has to follow at once.
            EXPECT_NEAR (slider->getValue(), parameter->convertFrom0to1 (parameter->getValue()), 1.0e-4);
        }
        else if (row.kind == Kind::toggle)
        {
            // Both directions are tried, because one of them may already be the state the toggle
            // started in.
            parameter->setValueNotifyingHost (1.0f);
            EXPECT_TRUE (dynamic_cast<juce::Button&> (control).getToggleState());
            parameter->setValueNotifyingHost (0.0f);
            EXPECT_FALSE (dynamic_cast<juce::Button&> (control).getToggleState());
        }
        else
        {
            auto& selector = dynamic_cast<GemSelector&> (control);
            // Choices count from 0, so a parameter with 4 steps has 3 as its last. After the click
            // the normalised value 1.0 converts back to that same 3.
            const auto last = parameter->getNumSteps() - 1;
            const auto point = pointOfChoice (selector, last);
            ASSERT_TRUE (point.has_value());
            // Selectors are tested the other way round from the other kinds: the click comes first
            // and the parameter must follow.
            mounted.harness.click (selector, *point);
            EXPECT_EQ (juce::roundToInt (parameter->convertFrom0to1 (parameter->getValue())), last);
        }
    }
}

TEST (PanelLayout, OtherChildrenCardsAndTitleAfterTheShift)
{
    MountedPanel mounted;
    auto& panel = mounted.panel;

    // Holds a reference to the child, so the rows are valid only while mounted lives.
    struct Row { const char* what; juce::Component& child; juce::Rectangle<int> bounds; };
    const Row rows[] = {
        { "backdrop", panel.backdrop, { 0, 0, 1320, 908 } },
        { "scope", panel.scope, { 576, 144, 300, 296 } },
        { "preset box", panel.presetBox, { 32, 80, 224, 38 } },
        { "previous", panel.prevButton, { 262, 80, 38, 38 } },
        { "next", panel.nextButton, { 304, 80, 38, 38 } },
        { "dice", panel.diceButton, { 346, 80, 38, 38 } },
        { "save", panel.saveButton, { 388, 80, 38, 38 } },
        { "key switch", panel.keyModeSwitch, { 904, 56, 390, 76 } },
        { "keyboard", panel.keyboard, { 26, 752, 1268, 142 } },
        { "menu strip", panel.menuStrip, { 14, 10, 1292, 34 } },
        { "file anchor", panel.fileMenuAnchor, { 10, 3, 92, 28 } },
    };

    for (const auto& row : rows)
        EXPECT_EQ (row.child.getBounds(), row.bounds) << row.what;

    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 1320, 908));
    // The anchor's bounds are therefore relative to the strip: (10, 3) inside a strip at (14, 10)
    // is (24, 13) on the panel.
    EXPECT_EQ (panel.fileMenuAnchor.getParentComponent(), &panel.menuStrip);
    // Both flags start as true, so the check below passes only if the call really sets them to
    // false. Clicks then go through the anchor to the strip under it.
    auto anchorClicks = true, anchorChildClicks = true;
    panel.fileMenuAnchor.getInterceptsMouseClicks (anchorClicks, anchorChildClicks);
    EXPECT_FALSE (anchorClicks || anchorChildClicks);
    EXPECT_FALSE (panel.menuShield.isVisible());
    EXPECT_TRUE (panel.backdrop.getCachedComponentImage() != nullptr);

    // Child order: backdrop, twelve controls, scope, the other controls, the preset row, the
    // shield, the switch, the keyboard, the strip; the tooltip window stays on top.
    const auto& children = panel.getChildren();
    // The sum is 58: backdrop, 46 controls, scope, five in the preset row, then shield, switch,
    // keyboard and strip, and last the tooltip window.
    ASSERT_EQ (children.size(), 1 + 46 + 1 + 5 + 4 + 1);
    EXPECT_EQ (children[0], &panel.backdrop);
    EXPECT_EQ (children[12], panel.controls[11].get());
    EXPECT_EQ (children[13], &panel.scope);
    // The backdrop moves the first twelve controls up by one place, and the scope moves the rest
    // by one more. So controls[11] is child 12, controls[12] is child 14 and controls[45] is child
    // 47.
    EXPECT_EQ (children[14], panel.controls[12].get());
    EXPECT_EQ (children[47], panel.controls[45].get());

    // Later children lie on top of earlier ones. The shield therefore covers the controls and the
    // preset row when shown, but not the switch, the keyboard or the strip.
    const juce::Component* tail[] = { &panel.presetBox, &panel.prevButton, &panel.nextButton, &panel.diceButton,
                                      &panel.saveButton, &panel.menuShield, &panel.keyModeSwitch, &panel.keyboard,
                                      &panel.menuStrip, &panel.tooltipWindow };
    for (size_t i = 0; i < std::size (tail); ++i)
        EXPECT_EQ (children[48 + (int) i], tail[i]) << "tail child " << i;

    struct Card { juce::Rectangle<float> area; const char* title; };
    // The order is that of backdrop.cards. The third card has no title and the same rectangle as
    // panel.scope, which lies over it.
    const Card cards[] = {
        { { 26, 144, 230, 296 }, "VCO 1" },   { { 266, 144, 300, 296 }, "VCO 2" },
        { { 576, 144, 300, 296 }, "" },       { { 886, 144, 120, 296 }, "MIXER" },
        { { 1016, 144, 278, 296 }, "FILTER" }, { { 26, 452, 230, 288 }, "LFO" },
        { { 266, 452, 225, 288 }, "AMP EG" }, { { 501, 452, 225, 288 }, "EG" },
        { { 736, 452, 270, 288 }, "EFFECTS" }, { { 1016, 452, 278, 288 }, "VOICE" },
    };

    ASSERT_EQ (panel.backdrop.cards.size(), std::size (cards));

    for (size_t i = 0; i < std::size (cards); ++i)
    {
        EXPECT_EQ (panel.backdrop.cards[i].area, cards[i].area) << cards[i].title;
        EXPECT_EQ (panel.backdrop.cards[i].title, cards[i].title);
    }

    // 440 units wide from x 440, the title is centred on the panel: its middle is 660, half of
    // 1320.
    EXPECT_EQ (panel.backdrop.titleArea, juce::Rectangle<float> (440, 54, 440, 78));
}

// A whole-panel refresh is mostly image copies; the scope, redrawn at 60 Hz, the shield,
// which paints nothing, and the tooltip window paint directly.
TEST (PanelLayout, ChildrenThatChangeOnlyOnInputPaintFromACache)
{
    MountedPanel mounted;
    auto& panel = mounted.panel;
    const auto& children = panel.getChildren();

    for (int i = 0; i < children.size(); ++i)
    {
        const auto* child = children[i];
        const auto direct = child == &panel.scope || child == &panel.menuShield || child == &panel.tooltipWindow;
        // Comparing the two booleans fails in both directions: when a child that should have a
        // cache lacks one, and when one of the three direct painters has one.
        EXPECT_EQ (child->getCachedComponentImage() == nullptr, direct) << "child " << i;
    }
}

TEST (PanelLayout, TextsAndKeyboardSetUp)
{
    MountedPanel mounted;
    auto& panel = mounted.panel;

    EXPECT_EQ (panel.diceButton.getTooltip(), "Randomize: roll a new sound (right-click to pick a category)");
    EXPECT_EQ (panel.saveButton.getTooltip(), "Save preset");
    EXPECT_EQ (panel.prevButton.getTooltip(), "Previous preset");
    EXPECT_EQ (panel.nextButton.getTooltip(), "Next preset");
    EXPECT_EQ (panel.presetBox.getTooltip(), "Preset browser: factory and user presets");
    EXPECT_EQ (panel.prevButton.getButtonText(), "<");
    EXPECT_EQ (panel.nextButton.getButtonText(), ">");
    EXPECT_EQ (panel.presetBox.getNumItems(), 0);

    // 36 white keys from C2 to C7 fill the keyboard.
    auto& keyboard = panel.keyboard;
    // Five octaves of 7 white keys plus the closing C make 36, so each is 1268 / 36, about 35.2
    // units wide.
    EXPECT_FLOAT_EQ (keyboard.getKeyWidth(), 1268.0f / 36.0f);
    EXPECT_EQ (keyboard.getLowestVisibleKey(), 36);
    // At y 138 of 142 the point is below the black keys, so it hits a white one. One unit inside
    // either end must give the first note, 36, and the last, 36 + 5 x 12 = 96.
    EXPECT_EQ (keyboard.getNoteAndVelocityAtPosition ({ 1.0f, 138.0f }).note, 36);
    EXPECT_EQ (keyboard.getNoteAndVelocityAtPosition ({ 1267.0f, 138.0f }).note, 96);
    // With middle C, note 60, named C4, note 36 is C2 and note 96 is C7.
    EXPECT_EQ (keyboard.getOctaveForMiddleC(), 4);

    // The whole range fits the width, so there is nothing to scroll to and the buttons must stay
    // hidden.
    for (auto* scrollButton : findAll<juce::Button> (keyboard))
        EXPECT_FALSE (scrollButton->isVisible());

    // JUCE's own computer-key mapping is gone: 'a' on the keyboard component plays nothing.
    EXPECT_FALSE (panel.keyboard.keyPressed (juce::KeyPress ('a')));
}

TEST (PanelFocus, ClicksOnControlsLeaveTheFocusOnThePanel)
{
    {
        // As built, nothing inside the panel takes the focus; the panel itself does.
        EditorHarness bare (EditorHarness::Editor::none);
        // Built straight on a processor without an editor, so the flags seen here are the panel's
        // own and not something an editor set afterwards.
        TopazPanel built (bare.processor());
        EXPECT_TRUE (built.getWantsKeyboardFocus());

        // A std::function, because the lambda has to call itself to reach children of children,
        // such as the sliders inside the gems.
        std::function<void (juce::Component&)> expectNoFocusTaking = [&] (juce::Component& c)
        {
            for (auto* child : c.getChildren())
            {
                // The two flags are separate: one lets a component hold the focus at all, the
                // other lets a mouse click ask for it.
                EXPECT_FALSE (child->getWantsKeyboardFocus()) << typeid (*child).name();
                EXPECT_FALSE (child->getMouseClickGrabsKeyboardFocus()) << typeid (*child).name();
                expectNoFocusTaking (*child);
            }
        };
        expectNoFocusTaking (built);
    }

    MountedPanel mounted;
    auto& panel = mounted.panel;
    auto& harness = mounted.harness;
    ASSERT_TRUE (harness.focus (panel));

    struct Target { const char* what; juce::Component& component; juce::Point<float> at; };
    // Index 15 is the cutoff knob and index 0 the first wave selector in controlTable.
    auto& knob = *panel.controls[15];
    auto& selector = *panel.controls[0];
    const Target targets[] = {
        { "knob", knob, knob.getLocalBounds().getCentre().toFloat() },
        { "selector", selector, selector.getLocalBounds().getCentre().toFloat().translated (0, 10) },
        { "button", panel.nextButton, { 19, 19 } },
        { "preset box", panel.presetBox, { 100, 19 } },
        { "keyboard", panel.keyboard, { 100, 120 } },
    };

    for (const auto& target : targets)
    {
        // The focus was taken once before the loop and is not restored here, so it has to survive
        // all the clicks in a row.
        harness.click (target.component, target.at);
        EXPECT_TRUE (panel.hasKeyboardFocus (false)) << target.what;
    }
}
