#pragma once

// What the controller tells the processor that owns it. The controller (and
// the window, which talks to the controller) never reach the processor
// itself; the processor implements this and hands itself to the controller.
// A controller made without one (tests, tools) simply tells nobody.
class ZYControllerCallbacks
{
public:
    virtual ~ZYControllerCallbacks() = default;

    // A preview starts: "Pitch Bend Range" is to take `value` (0..1) through
    // the host, so that the host records the change. Message thread.
    virtual void bendRangeNotice (float value) = 0;

    // The current program changed (from the host, a restored state or the
    // window, on whichever thread did it): the window is to show the new one.
    virtual void editorRefreshNeeded() = 0;
};
