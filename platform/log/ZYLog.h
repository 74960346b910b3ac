#pragma once
// The project's one diagnostic channel: short notices about skipped files, repaired
// data and refused input, one line each on standard output, prefixed by the area that
// reports them ("sampler: ...", "catalogue: ..."). Never called on the audio thread.
#include <string_view>

void zyLog (std::string_view area, std::string_view message);
