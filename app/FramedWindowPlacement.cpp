#include "app/FramedWindowPlacement.h"

namespace
{
    constexpr int pollMilliseconds = 10;
    constexpr juce::uint32 framingTimeoutMilliseconds = 5000;
}

FramedWindowPlacement::FramedWindowPlacement (juce::Component& windowToPlace)
    : window (&windowToPlace),
      placedAt (windowToPlace.getPosition()),
      startTime (juce::Time::getMillisecondCounter())
{
    startTimer (pollMilliseconds);
}

FramedWindowPlacement::~FramedWindowPlacement()
{
    stopTimer();
}

// Acts once, when the frame first shows. A window found anywhere else was placed by the
// manager itself or moved by the user, and stays.
void FramedWindowPlacement::timerCallback()
{
    if (window == nullptr || juce::Time::getMillisecondCounter() - startTime > framingTimeoutMilliseconds)
    {
        stopTimer();
        return;
    }

    auto* peer = window->getPeer();
    const auto frame = peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize();

    if (! frame || (frame->getLeft() == 0 && frame->getTop() == 0))
        return;

    stopTimer();

    if (isWherePlacedOrShiftedBy (*frame))
        placeAgain();
}

// JUCE may still report the place it asked for, as it can read the position before the
// manager has moved the frame. The manager may also have shifted the frame to fit it on
// the screen, so one direction showing the border's offset is enough.
bool FramedWindowPlacement::isWherePlacedOrShiftedBy (const juce::BorderSize<int>& frame) const
{
    const auto offset = window->getPosition() - placedAt;

    return offset.isOrigin()
        || (offset.x == frame.getLeft() && frame.getLeft() != 0)
        || (offset.y == frame.getTop() && frame.getTop() != 0);
}

// JUCE sends no move to where it believes the window already is, so the window goes a
// pixel aside first; now that the frame is known, JUCE allows for it in both moves.
void FramedWindowPlacement::placeAgain()
{
    window->setTopLeftPosition (placedAt.translated (0, 1));
    window->setTopLeftPosition (placedAt);
}
