#pragma once
// Splitting catalogue keys of the form parent, separator, name: the parent ends at a colon (an item's
// folder) or at a backslash (a folder's parent).

#include "rw/RWCString.h"

// The characters before the last ':' of text; "" when text has no ':'.
RWCString stringBeforeColon (const RWCString& text);
// The characters after the last ':' of text; the whole text when it has no ':'.
RWCString stringAfterColon (const RWCString& text);
// The last component of a key: the characters after its last backslash or, when it has none, after its
// last colon; the whole text with neither.
RWCString lastKeyComponent (const RWCString& text);
