#pragma once
// Replacing an engine file whole: the new content goes into a temporary file beside it, which then takes
// the old file's place, so that a failed write leaves the old file as it was.

#include <functional>
#include <string>

class RWpostream;

// Writes the file at `nativePath` (a Linux path) through `write`. Throws std::runtime_error, leaving no
// temporary file behind, when the file cannot be created, written or put in place.
void QBReplaceFile (const std::string& nativePath, const std::function<void (RWpostream&)>& write);
