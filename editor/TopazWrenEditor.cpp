/*
 * Fits a panel of fixed design size to the window. The constructor adds the panel and sets the
 * size limits first, then applies the stored scale; the resulting size change reaches resized(),
 * which turns the width into the panel's transform. Scale requests from the panel take the same
 * path through setScale().
 */
#include "editor/TopazWrenEditor.h"

#include "editor/AppPrefs.h"
#include "editor/WindowScale.h"
#include "editor/look/Palette.h"
#include "engine/processor/TopazWrenProcessor.h"

namespace
{
    std::optional<double> mainDisplayUserHeight()
    {
        if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            return (double) display->userArea.getHeight();

        return std::nullopt;
    }
}

TopazWrenEditor::TopazWrenEditor (TopazWrenProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      panel (processorToEdit)
{
    addAndMakeVisible (panel);

    constrainer.setFixedAspectRatio (DesignSize::aspectRatio);
    constrainer.setSizeLimits ((int) (DesignSize::width * WindowScale::minimum),
                               (int) (DesignSize::height * WindowScale::minimum),
                               (int) (DesignSize::width * WindowScale::maximum),
                               (int) (DesignSize::height * WindowScale::maximum));
    setConstrainer (&constrainer);
    setResizable (true, true);

    // The safe pointer turns a request that arrives after the editor is gone into a no-op.
    panel.onScaleRequest = [safeThis = juce::Component::SafePointer<TopazWrenEditor> (this)] (double s)
    {
        if (safeThis != nullptr)
            safeThis->setScale (s);
    };

    // With nothing stored this is 0.0, which lies below the 0.5 minimum and so selects the fit to
    // the display.
    const auto storedScale = getSharedPrefs()->properties->getDoubleValue (PrefKeys::uiScale, PrefDefaults::uiScale);
    setScale (storedScale);
}

TopazWrenEditor::~TopazWrenEditor() = default;

void TopazWrenEditor::paint (juce::Graphics& g)
{
    g.fillAll (Palette::night);
}

void TopazWrenEditor::resized()
{
    // Width alone is enough because the aspect ratio is fixed. The panel keeps its design bounds,
    // and only the transform enlarges it: twice the design width gives k = 2.
    const auto k = (float) getWidth() / (float) DesignSize::width;
    panel.setTransform (juce::AffineTransform::scale (k, k));
    panel.setBounds (0, 0, DesignSize::width, DesignSize::height);
}

void TopazWrenEditor::setScale (double s)
{
    const auto scale = WindowScale::choose (s, mainDisplayUserHeight());
    setBounds (getX(), getY(), (int) (scale * DesignSize::width), (int) (scale * DesignSize::height));
}
