/*
 * Paints the top bar and turns mouse positions into zones, which drive the cursor, the hover
 * highlight and the choice of callback. zoneAt is the single hit test for moves and presses, and
 * its spans must match the rectangles that paint uses. Recording state comes in through
 * setRecordingState and decides both whether the REC pill is drawn and whether it can be hit.
 * activeItem is only read here, so whoever sets it must also repaint.
 */
#include "editor/panel/MenuStrip.h"

#include "editor/VersionLabel.h"
#include "editor/look/Painters.h"
#include "editor/look/Palette.h"
#include "editor/look/TopazFonts.h"
#include "product/ProductIdentity.h"

#include <cmath>

namespace
{
    // Inclusive zone bounds in whole strip units; y runs from 3 to the height - 4.
    struct ZoneSpan
    {
        int left, right;
    };

    // Each span covers the whole units of a painted rectangle: FILE starts at 10 and is 92 wide,
    // so its last unit is 101. Moving an item in paint or paintRecordPill means changing its span
    // here as well.
    constexpr ZoneSpan fileSpan { 10, 101 };
    constexpr ZoneSpan settingsSpan { 108, 235 };
    constexpr ZoneSpan recordSpan { 252, 421 };
    constexpr int zoneTop = 3;

    bool inSpan (ZoneSpan span, int x)
    {
        return x >= span.left && x <= span.right;
    }

    void fillItemFace (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom,
                       juce::Colour outline)
    {
        g.setGradientFill (juce::ColourGradient (top, 0.0f, area.getY(), bottom, 0.0f, area.getBottom(), false));
        g.fillRoundedRectangle (area, 5.0f);
        g.setColour (outline.withAlpha ((juce::uint8) 0xe6));
        g.drawRoundedRectangle (area.reduced (0.5f), 5.0f, 1.0f);
    }
}

MenuStrip::MenuStrip() = default;

MenuStrip::~MenuStrip() = default;

void MenuStrip::setRecordingState (bool isRecording, const juce::String& time)
{
    // Callers can report the time as often as they like; an unchanged text costs no repaint.
    if (isRecording == recording && time == recordTime)
        return;

    recording = isRecording;
    recordTime = time;
    repaint();
}

int MenuStrip::zoneAt (juce::Point<float> position) const
{
    // Rounding down makes the inclusive bounds cover fractional positions: x = 101.9 still counts
    // as 101 and hits FILE, while 102.0 falls in the gap. In a strip 30 high, y from 3 up to just
    // below 27 counts, the same as the painted items.
    const auto x = (int) std::floor (position.x);
    const auto y = (int) std::floor (position.y);

    if (y < zoneTop || y > getHeight() - 4)
        return none;

    if (inSpan (fileSpan, x))
        return fileZone;

    if (inSpan (settingsSpan, x))
        return settingsZone;

    if (recording && inSpan (recordSpan, x))
        return recordZone;

    return none;
}

MenuStrip::RightSide MenuStrip::layoutRightSide (float width, float height)
{
    // Each removeFromRight cuts a piece off what remains. At a width of 1000 the version label
    // spans 866 to 986, the divider 852 to 853 and the maker's name 668 to 838. In a narrow strip
    // the pieces furthest left shrink first, down to zero width.
    auto area = juce::Rectangle<float> (0.0f, 0.0f, juce::jmax (0.0f, width - 14.0f), height);

    RightSide side;
    side.versionLabel = area.removeFromRight (120.0f);
    area.removeFromRight (13.0f);
    side.divider = area.removeFromRight (1.0f).withY (height / 2.0f - 8.0f).withHeight (16.0f);
    area.removeFromRight (14.0f);
    side.makerName = area.removeFromRight (170.0f);
    return side;
}

void MenuStrip::mouseMove (const juce::MouseEvent& e)
{
    const auto zone = zoneAt (e.position);
    setMouseCursor (zone == none ? juce::MouseCursor::NormalCursor : juce::MouseCursor::PointingHandCursor);

    // Moves within one zone arrive in large numbers and change nothing on screen, so only a change
    // of zone repaints.
    if (zone != hoverItem)
    {
        hoverItem = zone;
        repaint();
    }
}

void MenuStrip::mouseExit (const juce::MouseEvent&)
{
    hoverItem = none;
    repaint();
}

void MenuStrip::mouseDown (const juce::MouseEvent& e)
{
    const auto zone = zoneAt (e.position);
    // The last branch also picks onRecord when no zone was hit, so the test for none below must
    // stay. The zone is worked out afresh from the press, so it does not depend on an earlier
    // move.
    const auto& callback = zone == fileZone ? onFile : zone == settingsZone ? onSettings : onRecord;

    if (zone != none && callback)
        callback();
}

void MenuStrip::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x59));
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 7.0f);

    g.setGradientFill (makeGoldGradient (0.0f, height, width, height));
    g.fillRect (6.0f, height - 1.0f, width - 12.0f, 1.0f);

    paintItem (g, fileZone, { 10.0f, 3.0f, 92.0f, height - 6.0f }, "FILE");
    paintItem (g, settingsZone, { 108.0f, 3.0f, 128.0f, height - 6.0f }, "SETTINGS");

    if (recording)
        paintRecordPill (g, height);

    paintRightSide (g);
}

void MenuStrip::paintItem (juce::Graphics& g, int index, juce::Rectangle<float> area, const juce::String& text) const
{
    auto textColour = Palette::gold;

    // The active look wins over hover, and an item that is neither gets no face, only gold text on
    // the bar.
    if (activeItem == index)
    {
        fillItemFace (g, area, Palette::red, Palette::maroon, Palette::coral);
        textColour = juce::Colours::white;
    }
    else if (hoverItem == index)
    {
        fillItemFace (g, area, juce::Colour (0xff3a1720), juce::Colour (0xff1d0b0f), Palette::bronze);
        textColour = juce::Colours::white;
    }

    drawShadowedText (g, text, area, makeTitleFont (15.0f).withExtraKerningFactor (0.18f), textColour,
                      juce::Justification::centred);
}

void MenuStrip::paintRecordPill (juce::Graphics& g, float height) const
{
    g.setColour (juce::Colour (0xff3a0a10).withAlpha ((juce::uint8) (hoverItem == recordZone ? 0xff : 0xcc)));
    g.fillRoundedRectangle (252.0f, 3.0f, 170.0f, height - 6.0f, 5.0f);

    // The dot blinks with a 500 ms half period.
    const auto dimPhase = (juce::Time::getMillisecondCounter() / 500u) % 2u == 1u;
    // The phase is read from the clock at paint time: 1200 ms gives 2, an even count and full
    // brightness, 1700 ms gives 3 and the dim dot.
    g.setColour (juce::Colour (0xffff3b4e).withAlpha ((juce::uint8) (dimPhase ? 0x73 : 0xff)));
    // Half the pill's height less 2 puts the 10-unit dot's centre at height / 2, level with the
    // pill's own.
    g.fillEllipse (264.0f, (height - 6.0f) / 2.0f - 2.0f, 10.0f, 10.0f);

    drawShadowedText (g, "REC  " + recordTime + "   STOP", { 282.0f, 3.0f, 140.0f, height - 6.0f },
                      makeDisplayFont (13.5f), juce::Colours::white, juce::Justification::centredLeft);
}

void MenuStrip::paintRightSide (juce::Graphics& g) const
{
    const auto side = layoutRightSide ((float) getWidth(), (float) getHeight());

    drawShadowedText (g, makeVersionLabel().toUpperCase(), side.versionLabel, makeDisplayFont (13.0f),
                      Palette::paleGold, juce::Justification::centredRight);

    g.setColour (Palette::bronze);
    g.fillRect (side.divider);

    drawShadowedText (g, juce::String (ProductIdentity::company).toUpperCase(), side.makerName,
                      makeTitleFont (15.0f).withExtraKerningFactor (0.25f), Palette::ivory,
                      juce::Justification::centredRight);
}
