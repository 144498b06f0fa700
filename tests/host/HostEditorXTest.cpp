#include "EmbeddedView.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
    // The panel's ">" button in the 1320-wide design, below the menu strip; the view scales
    // the design to its own width.
    const juce::Rectangle<float> nextButtonInDesign { 304.0f, 80.0f, 38.0f, 38.0f };
    constexpr float designWidth = 1320.0f;
    constexpr int cutoffIndex = 15;

    juce::Point<int> nextButtonOnScreen (juce::Rectangle<int> view)
    {
        const auto scale = (float) view.getWidth() / designWidth;
        return view.getPosition() + (nextButtonInDesign.getCentre() * scale).roundToInt();
    }

    // A click with the real pointer, held a moment as a finger holds it while the host's
    // messages and audio keep running.
    void clickAt (FakeXInput& x, juce::AudioPluginInstance& plugin, juce::Point<int> screenPosition)
    {
        x.moveTo (screenPosition + juce::Point<int> (1, 1));
        x.moveTo (screenPosition);
        int rounds = 0;
        settlesTo (plugin, [&] { return ++rounds > 5; });

        x.button (1, true);
        rounds = 0;
        settlesTo (plugin, [&] { return ++rounds > 5; });
        x.button (1, false);

        // The plug-in reads X events only when its connection has unread data, so a last
        // event makes it read the release too.
        x.moveTo (screenPosition + juce::Point<int> (1, 0));
    }

    // The host's editor in a window of its own at the screen's top-left corner. Deleting the
    // editor takes the plug-in's view out before the window goes, as a host closing it does.
    struct HostWindow
    {
        explicit HostWindow (juce::AudioPluginInstance& plugin) : editor (plugin.createEditorIfNeeded())
        {
            if (editor == nullptr)
                return;

            editor->setTopLeftPosition (0, 0);
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };
}

// Stepping onto a factory preset with the plug-in's own ">" button, in the view a host
// embeds, moves the host's current program and its program parameter with it.
TEST (HostEditorXTest, TheNextButtonMovesTheHostsProgram)
{
    FakeXInput x;
    ASSERT_TRUE (x.isAvailable()) << "no X display with XTest";

    auto plugin = HostedPlugin::load();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);

    auto* program = programParameter (*plugin);
    ASSERT_NE (program, nullptr);
    ASSERT_EQ (plugin->getCurrentProgram(), 0);
    ASSERT_EQ (program->getCurrentValueAsText(), "Topaz Init");
    auto* cutoff = plugin->getParameters()[cutoffIndex];
    ASSERT_NE (cutoff, nullptr);
    ASSERT_EQ (cutoff->getName (64), "Cutoff");

    {
        HostWindow window (*plugin);
        ASSERT_NE (window.editor, nullptr);
        EmbeddedView view (*window.editor);

        const struct { int program; const char* name; const char* cutoff; } steps[] {
            { 1, "Crimson Pad", "1.40 kHz" },
            { 2, "Garnet Bass", "260 Hz" },
        };

        for (const auto& step : steps)
        {
            SCOPED_TRACE (step.name);

            // The view settles in place once it has opened at the size it was given.
            juce::Rectangle<int> area, previous;
            ASSERT_TRUE (settlesTo (*plugin, [&]
            {
                previous = std::exchange (area, view.screenArea());
                return ! area.isEmpty() && area == previous;
            }, true, 1000)) << "the plug-in's view did not show";

            clickAt (x, *plugin, nextButtonOnScreen (area));

            // The click has reached the button once the preset's sound is loaded.
            ASSERT_TRUE (settlesTo (*plugin, [&] { return cutoff->getCurrentValueAsText() == step.cutoff; }, true, 500))
                << "the plug-in's sound did not change; cutoff " << cutoff->getCurrentValueAsText();
            EXPECT_TRUE (settlesTo (*plugin, [&] { return plugin->getCurrentProgram() == step.program; }, true, 500))
                << "the host's program is still " << plugin->getCurrentProgram();
            EXPECT_EQ (program->getCurrentValueAsText(), juce::String (step.name));
        }
    }

    plugin->releaseResources();
}
