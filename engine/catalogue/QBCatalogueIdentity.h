#pragma once
// The identities of catalogue objects in list texts, and the way back from an identity to the object.
//
// An identity is the object's address in lower-case hexadecimal, as the list texts have always shown it.
// An identity is never turned into a pointer by itself: every folder and item that a list text names is
// remembered here until it is destroyed, and resolve answers only an object that is remembered and alive.
// An unknown, stale or malformed identity answers null.

#include "rw/RWCString.h"

class RWCollectable;
class QBFolder;
class QBRhythmicItem;

namespace QBCatalogueIdentity
{

// The identity text of an object (no prefix, no leading zeros).
RWCString identityOf (const RWCollectable* object);

// Records that a list text names `object`.
void remember (const RWCollectable* object);
// Drops a destroyed object (called by the destructors of folders and items).
void forget (const RWCollectable* object) noexcept;

// The object an identity names, or null. Takes the bare hexadecimal identity, "type:identity", or a whole
// list entry (read at its last "["). With a type code, the object must be of that kind: 0 a folder, 1 to 3
// an item.
RWCollectable* resolve (const RWCString& identity);
// The folder or item an identity names, or null when it names nothing or an object of the other kind.
QBFolder* resolveFolder (const RWCString& identity);
QBRhythmicItem* resolveItem (const RWCString& identity);

} // namespace QBCatalogueIdentity
