#pragma once
// The owner of objects that a file made and that nothing in it owns: the elements of an old sound record's
// list and its reference, a folder's sub-folders that its catalogue does not hold, the objects a legacy
// catalogue skips, the items elements name outside the catalogue, the members a set read drops. The
// readers that point at such an object without owning it ask for it here; it is taken only when its read
// succeeds and nobody in the file adopted it by then (rw/RWReadTable.h), and deleted at unload. The
// readers' own objects never delete it.

#include <cstddef>

class RWCollectable;

namespace QBUnownedObjects
{

// Asks the current read to hand `obj` over at its end, unless an owner in the file takes it first; when obj
// is a pair or a collection of the kit that the read made, the same goes for what it points at (those own
// nothing). Does nothing outside a read or for null.
void keepIfUnclaimed (RWCollectable* obj);

// How many objects are kept.
std::size_t count();

// Whether obj is kept here.
bool holds (const RWCollectable* obj);

// Deletes every object kept, as the unload of the library does. The plug-in never calls it: it is for tests
// and fuzz harnesses that load many libraries in one process.
void deleteAll();

} // namespace QBUnownedObjects
