#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's named colours.
namespace Palette
{
inline const juce::Colour gold { 0xffd8b46a };
inline const juce::Colour umber { 0xff2a1606 };
inline const juce::Colour cream { 0xfff4e6c4 };
inline const juce::Colour plum { 0xff21151a };
inline const juce::Colour night { 0xff0a0607 };
inline const juce::Colour crimson { 0xffdc1846 };
inline const juce::Colour rose { 0xffe0164f };
inline const juce::Colour paleGold { 0xffcdb88a };
inline const juce::Colour red { 0xffd0103a };
inline const juce::Colour ink { 0xff120b0d };
inline const juce::Colour ivory { 0xfffff0c4 };
inline const juce::Colour bronze { 0xff6e4f1a };
inline const juce::Colour scarlet { 0xffff2a4a };
inline const juce::Colour garnet { 0xffa30d28 };
inline const juce::Colour coral { 0xffff3b62 };
inline const juce::Colour maroon { 0xff6d0016 };
} // namespace Palette

// Beside the palette: the light gold of live texts (a control's value, the chosen option,
// the scope's message title, the lit computer-keys hint, the letters on black keys).
inline const juce::Colour lightGold { 0xffffd98a };
