#pragma once
// Class identifiers of persistent objects, and the identifiers of the kit's own classes.

#include <cstdint>

using RWClassID = std::uint16_t;

namespace rwid
{
constexpr RWClassID nil = 0x8007;               // 32775, also the base class's isA
constexpr RWClassID association = 0x8008;       // 32776
constexpr RWClassID collectableInt = 0x800A;    // 32778
constexpr RWClassID collectableString = 0x800B; // 32779
constexpr RWClassID bag = 0x801B;               // 32795
constexpr RWClassID hashDictionary = 0x8022;    // 32802
constexpr RWClassID ordered = 0x8028;           // 32808
constexpr RWClassID set = 0x802B;               // 32811
} // namespace rwid
