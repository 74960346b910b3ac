#pragma once
// Replacing a file whole. The new content goes into a temporary file beside it, created under an
// unpredictable name and exclusively (whatever stands at a name already, a planted link included, is
// never opened: the next name is tried), then flushed to the disk and renamed over the file. A failure at
// any step removes the temporary file and leaves the old file as it was.
//
// The replacement keeps the permissions of the file it replaces; a new file gets those the process's
// umask gives.

#include <functional>
#include <ostream>
#include <string>

// Writes the file at `nativePath` (a Linux path) through `write`. Throws std::runtime_error, leaving no
// temporary file behind, when the file cannot be created, written or put in place; an exception that
// `write` raises goes on to the caller the same way. A stream left failed by `write` counts as a failed
// write.
void zyReplaceFile (const std::string& nativePath, const std::function<void (std::ostream&)>& write);

// The same with the random part of the temporary names taken from `nextSuffix`, called once for each name
// tried (the tests plant files at the names it gives).
void zyReplaceFile (const std::string& nativePath, const std::function<void (std::ostream&)>& write,
                    const std::function<std::string()>& nextSuffix);
