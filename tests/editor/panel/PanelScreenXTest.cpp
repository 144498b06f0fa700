#include "editor/TopazWrenEditor.h"
#include "support/EditorHarness.h"
#include "support/FakeXInput.h"

using namespace EditorTest;

// What the display shows, read back from the X server: the scope's header follows a new
// preset name without any audio running.
TEST (PanelScreenXTest, ScopeHeaderShowsANewNameWithoutAudio)
{
    EditorHarness harness;
    auto& editor = dynamic_cast<TopazWrenEditor&> (*harness.getEditor());
    auto& panel = editor.panel;
    editor.setScale (1.0);
    harness.mountEditor();
    EditorHarness::pump (400);

    FakeXInput x;
    const auto header = juce::Rectangle<int> (40, 34, 220, 22) + panel.scope.getPosition();
    const auto before = x.grab (editor, header);

    harness.processor().presets.loadFactoryPreset (5);
    ASSERT_NE (harness.processor().presets.getCurrentPreset().name, "Topaz Init");
    panel.timerCallback();
    EditorHarness::pump (300);

    const auto after = x.grab (editor, header);
    EXPECT_FALSE (sameImage (before, after)) << "the header still shows the old name";

    // It shows what a fresh paint of the panel shows there.
    const auto painted = render (editor).getClippedImage (header);
    auto differing = 0;

    for (int y = 0; y < header.getHeight(); ++y)
        for (int px = 0; px < header.getWidth(); ++px)
            if (! coloursNear (after.getPixelAt (px, y), painted.getPixelAt (px, y).withAlpha ((juce::uint8) 255), 6))
                ++differing;

    EXPECT_LT (differing, header.getWidth()) << "screen and fresh paint disagree";
}
