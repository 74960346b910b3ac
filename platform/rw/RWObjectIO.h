#pragma once
// Writing and reading objects as frames on the object stream.
//
// Write: a pointer (null writes "@0"), or a member in place; both give a frame
//   ":<id>\[...\]" the first time an object appears in the current top-level write and
//   "@<entry>" afterwards. The outermost call owns the store table.
// Read: without a target (a pointer: a new object from the class registry, or an
//   earlier one by reference), or into a target (a member read in place).
//   Errors raise RWReadError. The outermost call owns the read table; when it fails,
//   the objects it created and nobody adopted are deleted (see RWReadTable.h).

#include <string>
#include <typeinfo>

#include "rw/RWCollectable.h"
#include "rw/RWReadError.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

void rwWriteObject (RWvostream& stream, const RWCollectable* obj);
// Top-level convenience: same as rwWriteObject.
RWvostream& operator<< (RWvostream& stream, const RWCollectable* obj);
// A member written in place.
RWvostream& operator<< (RWvostream& stream, const RWCollectable& obj);

// A pointer read: the object, or null for "@0".
RWCollectable* rwReadObject (RWvistream& stream);
RWvistream& operator>> (RWvistream& stream, RWCollectable*& obj);
// Reads into an existing object (a member in place). A reference must name the target.
void rwReadInto (RWvistream& stream, RWCollectable& target);
// As rwReadInto, where the stored object must also be of the target's class ID.
void rwReadIntoSameClass (RWvistream& stream, RWCollectable& target);
RWvistream& operator>> (RWvistream& stream, RWCollectable& target);

// Raises RWReadError for an object of the wrong class at a typed slot.
[[noreturn]] void rwFailWrongClass (const RWCollectable* got, const std::type_info& expected);

// A pointer read whose object must pass `wanted` (null passes): an object that does not fails the read
// as one of the wrong class, and a failed top-level read deletes what it made, that object included.
RWCollectable* rwReadObjectOfClass (RWvistream& stream, bool (*wanted) (const RWCollectable*),
                                    const std::type_info& expected);

// Checked pointer read for a typed slot: null ("@0") is accepted; an object that is not
// a T fails the read.
template <class T>
T* rwReadAs (RWvistream& stream)
{
    RWCollectable* obj = rwReadObjectOfClass (
        stream, [] (const RWCollectable* o) { return dynamic_cast<const T*> (o) != nullptr; }, typeid (T));
    return dynamic_cast<T*> (obj);
}

// Checked cast of an object already read (for example a collection member).
template <class T>
T* rwCheckedCast (RWCollectable* obj)
{
    if (obj == nullptr)
        return nullptr;
    T* typed = dynamic_cast<T*> (obj);
    if (typed == nullptr)
        rwFailWrongClass (obj, typeid (T));
    return typed;
}
