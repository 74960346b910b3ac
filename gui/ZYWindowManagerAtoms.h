#pragma once

// The window-manager atoms JUCE 7 looks up on X11 only if they already exist
// (WM_STATE, WM_PROTOCOLS, _NET_WM_STATE, ...), created on the X server of
// $DISPLAY. JUCE looks them up once, when it connects to the display, and
// then uses them in requests; on a server without a window manager they do
// not exist, the requests fail with BadAtom, and Xlib's default error
// handler ends the host's process.
//
// The plug-in creates them when its library is loaded, before JUCE connects
// (in a VST host that is the entry point's first step), through a connection
// of its own that stays open until the library is unloaded: the atoms live
// as long as the server does not reset, and it does not while a client is
// connected. Without an X display nothing happens.
namespace ZYWindowManagerAtoms
{
// Creates the atoms once per process (later calls answer the first one's
// result); true when they exist on the display.
bool ensure();
} // namespace ZYWindowManagerAtoms
