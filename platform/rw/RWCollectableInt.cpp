/*
 * Gives the persistent int its identity and stored form: ordering, equality and hash all come from
 * the stored 32-bit value, and the value is written and read after the base class's part of the
 * stream.
 */
#include "rw/RWCollectableInt.h"

#include "rw/RWDefineCollectable.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

RW_DEFINE_COLLECTABLE (RWCollectableInt, rwid::collectableInt)

int RWCollectableInt::compareTo (const RWCollectable* other) const
{
    // Only another int compares by value; any other class, or null, falls back to the base
    // ordering.
    const auto* o = dynamic_cast<const RWCollectableInt*> (other);
    if (o == nullptr)
        return RWCollectable::compareTo (other);
    if (value_ == o->value_)
        return 0;
    return value_ < o->value_ ? -1 : 1;
}

unsigned RWCollectableInt::hash() const
{
    // A negative value wraps, so -1 hashes to 4294967295; equal values still hash alike, as
    // isEqual needs.
    return static_cast<unsigned> (value_);
}

bool RWCollectableInt::isEqual (const RWCollectable* other) const
{
    const auto* o = dynamic_cast<const RWCollectableInt*> (other);
    return o != nullptr && o->value_ == value_;
}

void RWCollectableInt::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    stream >> value_;
}

void RWCollectableInt::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    stream << value_;
}
