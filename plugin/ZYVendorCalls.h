#pragma once
// The plug-in's own VST 2.4 calls: the library (folder and item lists, item
// selection), the preview and its speed, and the MIDI export, for hosts that
// know them (the command-line host zyhost).
//
// A call is the dispatcher opcode effVendorSpecific (50) with
//   index  = zyVendorIndex, the plug-in's four-character code "Hx64" as a
//            big-endian 32-bit number (any other index is not ours: the
//            plug-in answers 0 and does nothing, as for every other host);
//   value  = one of the ZYVendorOperation codes below;
//   ptr    = a ZYVendorCall, its structSize set to sizeof (ZYVendorCall)
//            (a call with another size answers 0 and does nothing);
//   opt    = unused.
// The answer is 1 when the operation did what it names, 0 otherwise.
//
// Texts given back (lists, the export's path) are UTF-8, entries separated
// by "\n". The plug-in copies at most capacity - 1 bytes into text and ends
// them with a zero byte; length is set to the whole text's length in bytes,
// so a host whose buffer was too small (length >= capacity) calls again with
// a larger one. Calls come from the host's main thread, like the window's.
//
// Header only, C++ without the plug-in's classes: a host includes it and
// links nothing of the plug-in.

#include <cstdint>

constexpr std::int32_t zyVendorIndex = ('H' << 24) | ('x' << 16) | ('6' << 8) | '4';

enum ZYVendorOperation : std::int32_t
{
    // Builds the current program's folder list and gives it back as text;
    // the item list is emptied. Answers 1 (an instrument without a library
    // gives an empty list).
    zyVendorLoadFolderList = 1,
    // Builds the item list of folder list row `number` (from 0) and gives it
    // back as text. Answers 1 when the row is in the list.
    zyVendorSelectFolder = 2,
    // Selects the item whose identity (or whole list entry) is `identity`,
    // for a view `number` pixels wide (a width of 0 or less: 980). Answers 1
    // when the identity names a loaded item; an unknown identity changes
    // nothing; an empty one clears the selection (and answers 0).
    zyVendorSelectItem = 3,
    // Renders the selected item and starts its preview (play state 2) from
    // the host's tempo and position. Answers 1 when the preview started.
    zyVendorPreview = 4,
    // Halve or double the preview's speed (only while previewing). Answers 1
    // when the speed changed; `number` receives the speed exponent.
    zyVendorHalveSpeed = 5,
    zyVendorDoubleSpeed = 6,
    // Sets the loop count to `number` (held to 1 .. 999), renders the
    // selected item for the export and writes "HalvexMIDI.mid"; its full
    // path is given back as text. Answers 1 when the file was written.
    zyVendorExportMidi = 7,
    // `number` receives the speed exponent, `state` the play state (0 host
    // MIDI, 1 silent, 2 preview). Answers 1.
    zyVendorGetState = 8
};

struct ZYVendorCall
{
    std::int32_t structSize = (std::int32_t) sizeof (ZYVendorCall);
    std::int32_t number = 0;        // a row, a width, a loop count in; the speed exponent out
    std::int32_t state = 0;         // the play state out
    const char* identity = nullptr; // an item identity in (UTF-8, zero-terminated)
    char* text = nullptr;           // text out (may be null with capacity 0)
    std::int64_t capacity = 0;      // bytes at text
    std::int64_t length = 0;        // the whole text's length out, in bytes
};
