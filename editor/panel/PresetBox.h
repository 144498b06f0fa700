#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The preset name box: it never holds items; a click hands over to onShowPopup.
class PresetBox : public juce::ComboBox
{
public:
    PresetBox() = default;
    ~PresetBox() override;

    void showPopup() override;

    std::function<void()> onShowPopup;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBox)
};
