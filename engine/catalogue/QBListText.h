#pragma once
// The list texts of the librarian: runs of entries, each a name, "[", a one-digit type code, ":", the
// identity of the engine object, "]" and the separator "{". Type 0 is a folder, 3 a sequence, 1 another
// item of a single-root catalogue and 2 another item of a multi-root one. The identity is the object's
// address in lower-case hexadecimal; QBCatalogueIdentity turns it back into the live object.

#include <vector>

#include "rw/RWCString.h"

class RWCollectable;

struct QBListEntry
{
    RWCString name;
    int type = -1;
    // The hexadecimal identity, as QBCatalogueIdentity::resolve takes it.
    RWCString identity;
};

namespace QBListText
{

constexpr int folderType = 0;
constexpr int singleRootItemType = 1;
constexpr int multiRootItemType = 2;
constexpr int sequenceType = 3;

// One entry for `object`; the object can then be found again by its identity.
RWCString entry (const RWCString& name, int type, const RWCollectable* object);

// The pieces of a list text, each an entry without its separator, in order. A separator ends an entry
// only where the entry's identity stands right before it ("[", a digit, ':', anything but "[", "]"), so that
// a name keeps a "{" of its own: the entry of a cycle named Teen{taal stays one entry. What follows the
// last separator is a piece as well (empty in a text the engine made).
std::vector<RWCString> split (const RWCString& text);

// The entries of a list text, in order. Each piece (split) is read at its last "[": the name is what
// precedes it, then a digit, ':', hexadecimal digits and ']'. Pieces that do not have that form are
// skipped.
std::vector<QBListEntry> parse (const RWCString& text);

} // namespace QBListText
