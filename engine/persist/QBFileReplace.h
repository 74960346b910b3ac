#pragma once
// Replacing an engine file whole through the object stream's writer: the new content goes into a
// temporary file beside it, which then takes the old file's place (zyReplaceFile, files/ZYFileReplace.h:
// an unpredictable name created exclusively, flushed to the disk, the old file's permissions kept), so
// that a failed write leaves the old file as it was.

#include <functional>
#include <string>

class RWpostream;

// Writes the file at `nativePath` (a Linux path) through `write`. Throws std::runtime_error, leaving no
// temporary file behind, when the file cannot be created, written or put in place.
void QBReplaceFile (const std::string& nativePath, const std::function<void (RWpostream&)>& write);
