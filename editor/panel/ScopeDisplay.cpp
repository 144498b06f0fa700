/*
 * Shows the processor's output as a triggered waveform, with a header, voice lights and a MIDI
 * light. On each timer tick, samples move from the processor's FIFO into a circular history, a
 * steady starting point is sought, one frame is copied out and the gain follows the peak; then
 * only the areas that changed are repainted. Painting reads the frame, gain and light state that
 * the tick left behind, over a cached background image. Ticks and painting both run on the message
 * thread, so that state needs no lock; only the FIFO, its buffer and two atomics are shared with
 * the processor.
 */
#include "editor/panel/ScopeDisplay.h"

#include "editor/look/Painters.h"
#include "editor/look/Palette.h"
#include "editor/look/TopazFonts.h"
#include "engine/processor/TopazWrenProcessor.h"

#include <cmath>

namespace
{
    // Wrapping with & instead of a remainder works only while historySize is a power of two.
    constexpr int historyMask = ScopeDisplay::historySize - 1;
    // About -66 dB below full scale; under it a signal counts as silence and the trace may go
    // flat.
    constexpr float silencePeak = 5.0e-4f;
    constexpr juce::uint32 messageDrawnMs = 1600;
    // Runs 100 ms longer than the message is drawn, so a few ticks still repaint the header after
    // it expires and bring the normal text back.
    constexpr juce::uint32 messageRepaintedMs = 1700;
    constexpr int shardCount = 230;
    // A fixed seed gives the same shards each time the component has the same size.
    constexpr juce::int64 shardSeed = 0x544F505A; // "TOPZ"
    constexpr float midiLedThreshold = 0.15f;
    constexpr float traceMargin = 6.0f; // half the glow's width, plus antialiasing
    constexpr float headerOverhang = 4.0f; // the text's shadow and glyph overhang
    constexpr float footerOverhang = 8.0f; // the LEDs' glows reach past the row, plus antialiasing
    constexpr float messageGap = 8.0f; // between the message's title and its text
    constexpr float messageSqueeze = 0.8f; // narrowest horizontal scale of a long message text

    // The screen's width and height inside the bezel for a component of the given size.
    float screenWidthFor (float width)  { return juce::jmax (0.0f, juce::jmax (0.0f, width - 8.0f) - 52.0f); }
    float screenHeightFor (float height) { return juce::jmax (0.0f, juce::jmax (0.0f, height - 8.0f) - 48.0f); }

    juce::Rectangle<float> clampedRectangle (float x, float y, float w, float h)
    {
        return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
    }

    // Walks the border clockwise from its top left corner, which lies at (4, 4). With w = 100 and
    // h = 50, a distance of 120 is 20 down the right side, at (104, 24), and 170 is 20 back along
    // the bottom, at (84, 54).
    juce::Point<float> pointOnBorder (float distance, float w, float h)
    {
        if (distance < w)
            return { 4.0f + distance, 4.0f };

        if (distance - w < h)
            return { w + 4.0f, 4.0f + (distance - w) };

        const auto e = distance - w - h;

        if (e < w)
            return { w + 4.0f - e, h + 4.0f };

        return { 4.0f, h + 4.0f - (e - w) };
    }

    // Both halves meet at pure red for 0.5. The upper half stops at 0.5 * 1.4 = 0.7 of the way to
    // pink, so the brightest shards keep some red.
    juce::Colour shardColour (float r6)
    {
        if (r6 < 0.5f)
            return Palette::maroon.interpolatedWith (Palette::red, 2.0f * r6);

        return Palette::red.interpolatedWith (juce::Colour (0xffff8aa5), (r6 - 0.5f) * 1.4f);
    }

    // Makes a five-pointed splinter that grows from the border roughly towards the centre. The
    // random numbers are drawn in a fixed order, six per shard, so adding, removing or swapping a
    // draw changes the whole pattern for the same seed.
    ScopeDisplay::Shard makeShard (juce::Random& random, float w, float h)
    {
        const auto perimeter = 2.0f * (w + h);
        const auto centre = juce::Point<float> (w / 2.0f + 4.0f, h / 2.0f + 4.0f);

        const auto base = pointOnBorder (random.nextFloat() * perimeter, w, h);
        const auto towardsCentre = centre - base;
        const auto distance = towardsCentre.getDistanceFromOrigin();
        // A border shrunk to its centre has no inward direction.
        const auto inward = distance > 0.0f ? towardsCentre / distance : juce::Point<float>();

        const auto length = 14.0f + 22.0f * random.nextFloat();
        const auto halfWidth = 4.0f + 7.0f * random.nextFloat();
        // At right angles to the inward direction, so the shard's base lies across its length.
        const auto side = juce::Point<float> (-inward.y, inward.x) * halfWidth;
        // Up to a quarter either way on each axis, which keeps neighbouring shards from all
        // pointing exactly at the centre.
        const auto directionY = inward.y + (random.nextFloat() - 0.5f) * 0.5f;
        const auto directionX = inward.x + (random.nextFloat() - 0.5f) * 0.5f;
        const auto tip = juce::Point<float> (directionX, directionY) * length;

        ScopeDisplay::Shard shard;
        shard.path.startNewSubPath (base + side);
        shard.path.lineTo (base + tip * 0.7f + side * 0.6f);
        shard.path.lineTo (base + tip);
        shard.path.lineTo (base + tip * 0.7f - side * 0.6f);
        shard.path.lineTo (base - side);
        shard.path.closeSubPath();
        shard.colour = shardColour (random.nextFloat());
        return shard;
    }
}

// Mouse clicks pass through to whatever lies behind the display. The timer reads the processor
// about 60 times a second until the display is destroyed, so the processor has to outlive it.
ScopeDisplay::ScopeDisplay (TopazWrenProcessor& processorToShow)
    : processor (processorToShow)
{
    setInterceptsMouseClicks (false, false);
    startTimer (16);
}

ScopeDisplay::~ScopeDisplay() = default;

void ScopeDisplay::showMessage (const juce::String& title, const juce::String& text)
{
    messageTitle = title;
    messageText = text;
    // Stamped before the repaint, since the header compares this time with the clock to decide
    // what to draw. A message with an empty title is not drawn; the header then keeps its normal
    // text.
    messageTime = clock();
    repaint (getHeaderArea (getLayout()));
}

void ScopeDisplay::setPresetName (const juce::String& name)
{
    if (name == presetName)
        return;

    presetName = name;
    repaint (getHeaderArea (getLayout()));
}

//==============================================================================
void ScopeDisplay::timerCallback()
{
    auto frameCopied = false;
    const auto gainBefore = gain;

    // Without new samples the last frame and the gain stay as they are, so the trace stands still.
    if (drainFifo())
    {
        const auto peak = newestPeak();
        auto distance = findTrigger();

        // Silence has no crossing to trigger on, so the newest frame is taken as it is and the
        // trace falls flat. A louder signal without a crossing, such as a constant offset, leaves
        // the previous frame on screen.
        if (distance < 0 && peak < silencePeak)
            distance = frameLength;

        if (distance > 0)
        {
            copyFrame (distance);
            frameCopied = true;
        }

        adaptGain (peak);
    }

    // Stays set until repaintChanges has used it. A gain change alone does not start a repaint, so
    // it has to be remembered for the next one.
    traceStale = traceStale || frameCopied || gain != gainBefore;

    // Both updates store new state as well as report it, so they run on every tick; called inside
    // the condition below, either could be skipped by short-circuiting.
    const auto flashChanged = updateMidiFlash();
    const auto voicesChanged = updateVoiceMask();
    const auto showing = millisecondsSinceMessage() < messageRepaintedMs;

    // The MIDI flash fades over many ticks, but its light is only on or off, so the footer is
    // repainted when the threshold is crossed, not at every step. messageWasShowing adds one last
    // header repaint after the window has closed.
    if (frameCopied || flashChanged || voicesChanged || showing || messageWasShowing)
        repaintChanges (voicesChanged || midiLedLit != (midiFlash > midiLedThreshold), showing || messageWasShowing);

    messageWasShowing = showing;
}

// Repaints only what differs on screen: the trace's old and new extent, the footer when a
// light changes, the header while a message is inside its window.
void ScopeDisplay::repaintChanges (bool lightsChanged, bool headerChanging)
{
    const auto layout = getLayout();

    if (traceStale)
    {
        // The area painted last time is included because its strokes must be erased where the new
        // trace no longer reaches.
        const auto area = getTraceArea (layout);
        repaint (area.getUnion (paintedTraceArea));
        paintedTraceArea = area;
        traceStale = false;
    }

    if (lightsChanged)
    {
        midiLedLit = midiFlash > midiLedThreshold;
        repaint (getFooterArea (layout));
    }

    if (headerChanging)
        repaint (getHeaderArea (layout));
}

bool ScopeDisplay::drainFifo()
{
    auto& fifo = processor.scopeFifo;
    const auto ready = fifo.getNumReady();

    if (ready <= 0)
        return false;

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    // The readable region can wrap round the end of the buffer, so it comes as two blocks, the
    // older first; the second is often empty.
    fifo.prepareToRead (ready, start1, size1, start2, size2);
    appendSamples (start1, size1);
    appendSamples (start2, size2);
    // Called only after copying, because it hands the space back to the writer, which may then
    // overwrite it.
    fifo.finishedRead (size1 + size2);
    return true;
}

void ScopeDisplay::appendSamples (int start, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // The feed precedes the output guard, so it can carry NaN or infinity.
        const auto sample = processor.scopeBuffer[(size_t) (start + i)];
        // A single infinity would make the peak infinite and pull the gain down to 0. Writing a
        // zero instead of dropping the sample keeps the timing of its neighbours.
        history[(size_t) writePosition] = std::isfinite (sample) ? sample : 0.0f;
        // Points at the slot to be written next, so the newest sample sits at writePosition - 1.
        writePosition = (writePosition + 1) & historyMask;
    }
}

// The distance back from the newest sample of the most recent rising zero crossing that
// still leaves a whole frame after it, or -1.
int ScopeDisplay::findTrigger() const
{
    // Searches from the newest candidate back into the past, so the first hit is the most recent
    // crossing. Starting each frame at such a point makes a periodic wave stand still instead of
    // drifting sideways.
    for (int distance = frameLength + 1; distance < historySize - 2; ++distance)
    {
        const auto index = writePosition - distance;

        // Zero counts as the low side: -0.1 followed by 0.2 is a crossing, and so is 0.0 followed
        // by 0.2, but a run of zeros is not. The position is that of the first sample above zero.
        if (historyAt (index - 1) <= 0.0f && historyAt (index) > 0.0f)
            return distance;
    }

    return -1;
}

float ScopeDisplay::newestPeak() const
{
    auto peak = 0.0f;

    for (int distance = 1; distance < frameLength; ++distance)
        peak = juce::jmax (peak, std::abs (historyAt (writePosition - distance)));

    return peak;
}

// The distance must be at least frameLength, or the copy would run past the newest sample into the
// oldest ones. At exactly frameLength the last sample copied is the newest.
void ScopeDisplay::copyFrame (int distance)
{
    for (int i = 0; i < frameLength; ++i)
        frame[(size_t) i] = historyAt (writePosition - distance + i);
}

void ScopeDisplay::adaptGain (float peak)
{
    // Aims the peak at 90% of the half height: a peak of 0.5 gives a gain of 1.8. The floor of
    // 0.25 caps the gain at 3.6, so faint noise is not blown up to full size.
    const auto target = 0.9f / juce::jmax (0.25f, peak);

    // Drops at once so that a sudden loud signal does not overshoot the screen, but rises by 4% of
    // the gap per update, covering about two thirds of it in 25 updates, or 0.4 seconds.
    if (gain > target)
        gain = target;
    else
        gain += (target - gain) * 0.04f;
}

bool ScopeDisplay::updateMidiFlash()
{
    const auto count = processor.noteOnCounter.load (std::memory_order_relaxed);

    // Only a difference matters, so several notes between two ticks make one flash, and a wrap of
    // the counter does no harm.
    if (count != lastNoteOnCount)
    {
        lastNoteOnCount = count;
        midiFlash = 1.0f;
        return true;
    }

    if (midiFlash > 0.01f)
    {
        // From 1.0 the value falls below the light's threshold of 0.15 on the twelfth step
        // (0.142), so the light stays on for about 0.2 seconds after the last note.
        midiFlash *= 0.85f;
        return true;
    }

    return false;
}

bool ScopeDisplay::updateVoiceMask()
{
    const auto mask = processor.voiceActivityMask.load (std::memory_order_relaxed);

    if (mask == lastVoiceMask)
        return false;

    // paintFooter lights its row from this stored copy, so the lights match the value that caused
    // the repaint.
    lastVoiceMask = mask;
    return true;
}

// Works everything out from the component's size, so ticks and painting agree on the areas. At 400
// by 300 the glass is 340 by 244 and spans 30 to 370 across and 28 to 272 down; the wave area runs
// from 58 to 244 and the footer from 248 to 266.
ScopeDisplay::Layout ScopeDisplay::getLayout() const
{
    const auto x = screenWidthFor ((float) getWidth());
    const auto y = screenHeightFor ((float) getHeight());

    return { x, y,
             clampedRectangle (30.0f, 28.0f, x, y),
             clampedRectangle (40.0f, 34.0f, x - 20.0f, 20.0f),
             clampedRectangle (32.0f, 30.0f, x - 4.0f, y - 4.0f),
             clampedRectangle (42.0f, 58.0f, x - 24.0f, y - 58.0f),
             clampedRectangle (40.0f, y + 4.0f, x - 20.0f, 18.0f) };
}

// The repaint areas below: what a tick or a message changes, which always lies on the glass.
juce::Rectangle<int> ScopeDisplay::getHeaderArea (const Layout& layout) const
{
    return layout.header.expanded (headerOverhang).getSmallestIntegerContainer()
        .getIntersection (layout.glass.getSmallestIntegerContainer());
}

juce::Rectangle<int> ScopeDisplay::getFooterArea (const Layout& layout) const
{
    // At a height of 300 the widened row would reach y 274; the intersection cuts it off at the
    // glass's edge, 272.
    return layout.footer.expanded (footerOverhang).getSmallestIntegerContainer()
        .getIntersection (layout.glass.getSmallestIntegerContainer());
}

// Where the current frame's strokes can reach.
juce::Rectangle<int> ScopeDisplay::getTraceArea (const Layout& layout) const
{
    const auto& area = layout.wave;
    auto lowest = 0.0f, highest = 0.0f;

    // Must visit the same samples as buildTrace, every second one, or the area could miss part of
    // the line. Both extremes start at 0, so the centre line is always included.
    for (int i = 0; i < frameLength; i += 2)
    {
        lowest = juce::jmin (lowest, frame[(size_t) i]);
        highest = juce::jmax (highest, frame[(size_t) i]);
    }

    const auto halfScale = gain * area.getHeight() * 0.5f;
    // Screen y grows downwards, so the highest sample gives the top edge. With the wave area from
    // 58 to 244, a gain of 1.8 and a highest sample of 0.5, the top lies at 151 - 167.4 * 0.5 =
    // 67.3.
    const auto top = area.getCentreY() - halfScale * highest;
    const auto bottom = area.getCentreY() - halfScale * lowest;

    return juce::Rectangle<float> (area.getX(), top, area.getWidth(), bottom - top)
        .expanded (traceMargin)
        .getIntersection (layout.traceClip.toNearestInt().toFloat())
        .getSmallestIntegerContainer();
}

juce::uint32 ScopeDisplay::millisecondsSinceMessage() const
{
    // Unsigned, so a wrap of the counter is harmless.
    return (juce::uint32) (clock() - messageTime);
}

//==============================================================================
void ScopeDisplay::paint (juce::Graphics& g)
{
    const auto layout = getLayout();

    refreshBackgroundCache (g.getInternalContext().getPhysicalPixelScaleFactor());
    // The background goes down first within the clip region, so the translucent glow and
    // reflection are not blended over their own earlier strokes.
    g.drawImage (backgroundCache, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);

    if (g.clipRegionIntersects (getHeaderArea (layout)))
        paintHeader (g, layout.header);

    // From here to the end of the method the drawing is confined to the glass less a 2-unit
    // border, which keeps tall peaks off the bezel.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (layout.traceClip.toNearestInt());
    paintTrace (g, layout.wave);

    if (g.clipRegionIntersects (getFooterArea (layout)))
        paintFooter (g, layout.footer);

    paintReflection (g, layout.screenWidth, layout.screenHeight);
}

void ScopeDisplay::refreshBackgroundCache (float scale)
{
    // The shards, gradients and grid are costly to draw, while a small change of scale would not
    // be visible.
    if (backgroundCache.isValid() && std::abs (scale - backgroundScale) <= 0.01f)
        return;

    backgroundScale = scale;
    // Sized in physical pixels so that it stays sharp on a high-density screen, and at least one
    // pixel each way, because an image cannot be empty.
    backgroundCache = juce::Image (juce::Image::ARGB,
                                   juce::jmax (1, juce::roundToInt ((float) getWidth() * scale)),
                                   juce::jmax (1, juce::roundToInt ((float) getHeight() * scale)),
                                   true);
    juce::Graphics cacheGraphics (backgroundCache);
    cacheGraphics.addTransform (juce::AffineTransform::scale (scale));
    renderBackground (cacheGraphics);
}

void ScopeDisplay::paintHeader (juce::Graphics& g, juce::Rectangle<float> header)
{
    if (millisecondsSinceMessage() < messageDrawnMs && messageTitle.isNotEmpty())
    {
        const auto title = messageTitle.toUpperCase();
        const auto titleFont = makeDisplayFont (12.5f);
        drawShadowedText (g, title, header, titleFont, lightGold, juce::Justification::centredLeft);
        paintMessageText (g, header.withTrimmedLeft (titleFont.getStringWidthFloat (title) + messageGap), header);
        return;
    }

    drawShadowedText (g, "WAVEFORM", header, makeDisplayFont (12.5f), Palette::paleGold,
                      juce::Justification::centredLeft);
    drawShadowedText (g, presetName, header, makeDisplayFont (13.0f), Palette::cream,
                      juce::Justification::centredRight);
}

// Right-aligned in the header, as long as it clears the title; a longer text is fitted
// into the room right of the title.
void ScopeDisplay::paintMessageText (juce::Graphics& g, juce::Rectangle<float> room, juce::Rectangle<float> header)
{
    const auto font = makeDisplayFont (15.0f);
    const juce::Colour colour (0xffffb3c2);

    // If the room is 200 wide, a text of 180 is drawn at full width, while one of 240 has to be
    // squeezed to about 0.83. When the title fills the header, no room is left and the text is
    // dropped.
    if (font.getStringWidthFloat (messageText) <= room.getWidth())
        drawShadowedText (g, messageText, header, font, colour, juce::Justification::centredRight);
    else if (! room.isEmpty())
        drawShadowedFittedText (g, messageText, room, font, colour, juce::Justification::centredRight, messageSqueeze);
}

void ScopeDisplay::buildTrace (juce::Rectangle<float> waveArea)
{
    const auto centreY = waveArea.getCentreY();
    const auto halfScale = gain * waveArea.getHeight() * 0.5f;

    trace.clear();

    for (int i = 0; i < frameLength; i += 2)
    {
        // The last index, frameLength - 1, maps to the right edge. The sample is subtracted so
        // that positive values point up.
        const auto point = juce::Point<float> (waveArea.getX() + (float) i * waveArea.getWidth() / (float) (frameLength - 1),
                                               centreY - halfScale * frame[(size_t) i]);

        if (i == 0)
            trace.startNewSubPath (point);
        else
            trace.lineTo (point);
    }
}

void ScopeDisplay::paintTrace (juce::Graphics& g, juce::Rectangle<float> waveArea)
{
    const auto centreY = waveArea.getCentreY();
    buildTrace (waveArea);

    // Skips the three strokes when only the header or footer is being repainted and the trace lies
    // clear of it.
    if (! g.clipRegionIntersects (trace.getBounds().expanded (traceMargin).getSmallestIntegerContainer()))
        return;

    // As Graphics::strokePath does, but into a path whose storage is kept between frames.
    const auto stroke = [&g, this] (float thickness)
    {
        juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (strokeOutline, trace, {}, g.getInternalContext().getPhysicalPixelScaleFactor());
        g.fillPath (strokeOutline);
    };

    // Wide and faint first, narrow and bright last, so the strokes add up to a glow around the
    // core. A stroke wider than 8 would also need a larger traceMargin.
    g.setColour (Palette::coral.withAlpha ((juce::uint8) 0x29));
    stroke (8.0f);
    g.setColour (Palette::coral.withAlpha ((juce::uint8) 0x59));
    stroke (3.8f);

    juce::ColourGradient core (juce::Colour (0xffff5577), waveArea.getX(), centreY,
                               Palette::ivory, waveArea.getRight(), centreY, false);
    core.addColour (0.5, juce::Colour (0xffffd0da));
    g.setGradientFill (core);
    stroke (1.7f);
}

void ScopeDisplay::paintFooter (juce::Graphics& g, juce::Rectangle<float> row)
{
    const auto ledY = row.getCentreY();

    // row is a copy that is cut down from both ends; the voice lights stand at fixed positions
    // just right of this label, from 97 to 184.5.
    drawShadowedText (g, "VOICES", row.removeFromLeft (juce::jmin (row.getWidth(), 52.0f)),
                      makeDisplayFont (11.0f), Palette::paleGold, juce::Justification::centredLeft);

    // Bit n of the mask belongs to light n, so a mask of 5 lights the first and the third.
    for (int voice = 0; voice < 8; ++voice)
        drawLed (g, { 97.0f + 12.5f * (float) voice, ledY }, 4.0f, Palette::red,
                 (lastVoiceMask & (1 << voice)) != 0);

    auto midiBlock = row.removeFromRight (juce::jmin (row.getWidth(), 50.0f));
    const auto midiText = midiBlock.removeFromRight (32.0f);

    drawShadowedText (g, "MIDI", midiText, makeDisplayFont (11.0f), Palette::paleGold,
                      juce::Justification::centredRight);
    drawLed (g, { midiText.getX() - 7.0f, midiText.getCentreY() }, 4.4f, juce::Colour (0xffffc04a),
             midiFlash > midiLedThreshold);
}

void ScopeDisplay::paintReflection (juce::Graphics& g, float screenWidth, float screenHeight)
{
    // A slanted four-sided sheen across the upper left of the glass. The gradient fades it from
    // about 9% white to nothing, so its right-hand edge hardly shows.
    juce::Path glass;
    glass.startNewSubPath (36.0f, 32.0f);
    glass.lineTo (screenWidth * 0.62f + 30.0f, 32.0f);
    glass.lineTo (screenWidth * 0.3f + 30.0f, screenHeight * 0.48f + 28.0f);
    glass.lineTo (36.0f, screenHeight * 0.58f + 28.0f);
    glass.closeSubPath();

    g.setGradientFill ({ juce::Colours::white.withAlpha ((juce::uint8) 0x16), 30.0f, 28.0f,
                         juce::Colours::white.withAlpha (0.0f), screenWidth * 0.4f + 30.0f,
                         screenHeight * 0.5f + 28.0f, false });
    g.fillPath (glass);
}

//==============================================================================
void ScopeDisplay::renderBackground (juce::Graphics& g)
{
    // Layers are painted from the back: body, shards, gold outline, bezel shadow, gold rim, glass,
    // top shade and grid. The order counts, because the bezel and glass cover the inner ends of
    // the shards and the outline covers their roots.
    const auto w = juce::jmax (0.0f, (float) getWidth() - 8.0f);
    const auto h = juce::jmax (0.0f, (float) getHeight() - 8.0f);
    const auto layout = getLayout();
    const auto screenWidth = layout.screenWidth;
    const auto screenHeight = layout.screenHeight;

    g.setGradientFill ({ juce::Colour (0xff3a0812), 4.0f, 4.0f, juce::Colour (0xff12030a), w + 4.0f, h + 4.0f, false });
    g.fillRoundedRectangle (4.0f, 4.0f, w, h, 18.0f);

    {
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path body;
        body.addRoundedRectangle (4.0f, 4.0f, w, h, 18.0f);
        // Shards start on the square-cornered border and have width, so without this clip they
        // would stick out past the rounded body.
        g.reduceClipRegion (body);

        for (const auto& shard : shards)
        {
            const auto bounds = shard.path.getBounds();
            g.setGradientFill ({ shard.colour.brighter (0.5f), bounds.getTopLeft(),
                                 shard.colour.darker (0.6f), bounds.getBottomRight(), false });
            g.fillPath (shard.path);
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x2e));
            g.strokePath (shard.path, juce::PathStrokeType (0.6f));
        }
    }

    g.setGradientFill (makeGoldGradient (4.0f, 4.0f, w + 4.0f, h + 4.0f));
    g.drawRoundedRectangle (4.0f, 4.0f, w, h, 18.0f, 3.0f);

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xb2));
    g.fillRoundedRectangle (26.0f, 26.0f, screenWidth + 8.0f, screenHeight + 8.0f, 10.0f);

    g.setGradientFill (makeGoldGradient (30.0f, -2.0f, screenWidth + 30.0f, screenHeight + 58.0f));
    g.fillRoundedRectangle (27.0f, 25.0f, screenWidth + 6.0f, screenHeight + 6.0f, 10.0f);

    g.setGradientFill (makeVerticalGradient (juce::Colour (0xff1a060b), 28.0f, juce::Colour (0xff040102),
                                             screenHeight + 28.0f, 30.0f));
    g.fillRoundedRectangle (30.0f, 28.0f, screenWidth, screenHeight, 8.0f);

    g.setGradientFill (makeVerticalGradient (juce::Colours::black.withAlpha ((juce::uint8) 0xcc), 28.0f,
                                             juce::Colours::transparentBlack, 42.0f, 30.0f));
    g.fillRoundedRectangle (30.0f, 28.0f, screenWidth, 14.0f, 8.0f);

    g.setColour (Palette::gold.withAlpha ((juce::uint8) 0x17));

    // Seven lines cut the width into eighths and five cut the height into sixths, each stopping 4
    // units short of the glass's edge. The tests leave the lines out when a tiny screen would put
    // their end before their start.
    if (screenHeight + 24.0f > 32.0f)
        for (int i = 1; i <= 7; ++i)
            g.drawVerticalLine ((int) (30.0f + (float) i * screenWidth * 0.125f), 32.0f, screenHeight + 24.0f);

    if (screenWidth + 26.0f > 34.0f)
        for (int i = 1; i <= 5; ++i)
            g.drawHorizontalLine ((int) (28.0f + (float) i * screenHeight / 6.0f), 34.0f, screenWidth + 26.0f);
}

void ScopeDisplay::resized()
{
    // Without this, each resize would add another 230 shards to the old ones.
    shards.clear();

    const auto w = juce::jmax (0.0f, (float) getWidth() - 8.0f);
    const auto h = juce::jmax (0.0f, (float) getHeight() - 8.0f);
    juce::Random random (shardSeed);

    for (int i = 0; i < shardCount; ++i)
        shards.push_back (makeShard (random, w, h));
}
