#pragma once
// Splitting catalogue keys of the form parent, colon, name at their last colon.

#include "rw/RWCString.h"

// The characters before the last ':' of text; "" when text has no ':'.
RWCString stringBeforeColon(const RWCString& text);
// The characters after the last ':' of text; the whole text when it has no ':'.
RWCString stringAfterColon(const RWCString& text);
