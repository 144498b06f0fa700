#pragma once

#include "editor/AppPrefs.h"
#include "editor/overlays/SaveDialog.h"
#include "editor/panel/TopazPanel.h"
#include "presetfiles/PresetTestSupport.h"
#include "support/EditorHarness.h"

// A panel on screen at its design size, in user folders of the test's own (with a
// documents folder), built on a processor as the chosen wrapper makes it.
struct PanelFixture
{
    explicit PanelFixture (juce::AudioProcessor::WrapperType wrapper = juce::AudioProcessor::wrapperType_VST3)
        : harness (EditorTest::EditorHarness::Editor::none, wrapper)
    {
        folders.makeDocuments();
        panel = std::make_unique<TopazPanel> (harness.processor());
        harness.mount (*panel, 1320, 908);
    }

    virtual ~PanelFixture()
    {
        panel.reset();
        setAuthorPreference ({});
    }

    TopazWrenProcessor& processor()     { return harness.processor(); }
    PresetStore& presets()              { return harness.processor().presets; }
    juce::File presetFolder() const     { return getUserDataFolder ("Presets"); }

    template <typename CardType>
    CardType* card() const              { return dynamic_cast<CardType*> (panel->activeOverlay.get()); }

    static juce::String authorPreference()
    {
        return getSharedPrefs()->properties->getValue (PrefKeys::author, "<unset>");
    }

    static void setAuthorPreference (const juce::String& author)
    {
        getSharedPrefs()->properties->setValue (PrefKeys::author, author);
    }

    // Writes a user preset file with the given name attribute, category and author.
    juce::File writePreset (const juce::String& fileName, const juce::String& name,
                            const juce::String& category = "Pads", const juce::String& author = {})
    {
        auto xml = presets().createPresetXml (name, category, author);
        const auto file = presetFolder().getChildFile (fileName);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (xml->writeTo (file));
        return file;
    }

    ScopedUserFolders folders;
    EditorTest::EditorHarness harness;
    std::unique_ptr<TopazPanel> panel;
};

// Whether any pixel of the area is within tolerance of the colour.
inline bool anyPixelNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (EditorTest::coloursNear (image.getPixelAt (x, y), colour, tolerance))
                return true;

    return false;
}
