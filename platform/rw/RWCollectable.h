#pragma once
// Base of every persistent object. An object writes and reads its own fields with
// saveGuts/restoreGuts; the object stream frames them with the class ID from isA.

#include "rw/RWClassID.h"

class RWvistream;
class RWvostream;

class RWCollectable
{
public:
    RWCollectable() = default;
    RWCollectable (const RWCollectable&) = default;
    RWCollectable& operator= (const RWCollectable&) = default;

    // A new default object of the same class (also the create function for the class).
    virtual RWCollectable* newSpecies() const;
    // A new object with the same contents.
    virtual RWCollectable* copy() const;
    virtual RWClassID isA() const;
    // Leaves the current thread's store/read tables, so that a later object at the
    // same address is never taken for this one.
    virtual ~RWCollectable();
    // Not used by the engine; kept for the slot order.
    virtual unsigned binaryStoreSize() const;
    // Default: orders by address.
    virtual int compareTo (const RWCollectable* other) const;
    // Default: derived from the address.
    virtual unsigned hash() const;
    // Default: identity.
    virtual bool isEqual (const RWCollectable* other) const;
    // The base reads and writes nothing; derived classes call these first.
    virtual void restoreGuts (RWvistream& stream);
    virtual void saveGuts (RWvostream& stream) const;
};

// The process-wide nil object (class ID 32775); always entry 0 of the object tables.
RWCollectable* rwNil();
