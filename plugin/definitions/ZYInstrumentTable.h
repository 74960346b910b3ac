#pragma once

#include <cstddef>

// One row of the table that maps a program name to its engine instrument and
// the stem of its component files.
struct ZYInstrumentRow
{
    const char* key;            // program name, as "Instruments.def" spells it
    const char* instrumentName; // engine instrument
    const char* bankName;       // component-file stem ("" with raag banks: no prefix)
    bool raagBanks;             // one component file per raag
};

// The 80 rows, in table order (the first match wins).
extern const ZYInstrumentRow zyInstrumentTable[];
extern const std::size_t zyInstrumentTableSize;
