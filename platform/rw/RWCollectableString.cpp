/*
 * Makes the collectable string compare, hash and persist as its text, handing each job to the
 * string base after the collectable base has had its part. Its stream operators write or read the
 * string as a whole object frame rather than as bare text.
 */
#include "rw/RWCollectableString.h"

#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"

RW_DEFINE_COLLECTABLE (RWCollectableString, rwid::collectableString)

int RWCollectableString::compareTo (const RWCollectable* other) const
{
    const auto* s = dynamic_cast<const RWCollectableString*> (other);
    if (s == nullptr)
        return RWCollectable::compareTo (other);
    return RWCString::compareTo (*s);
}

unsigned RWCollectableString::hash() const
{
    return RWCString::hash();
}

bool RWCollectableString::isEqual (const RWCollectable* other) const
{
    const auto* s = dynamic_cast<const RWCollectableString*> (other);
    return s != nullptr && str() == s->str();
}

void RWCollectableString::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    restoreFrom (stream);
}

void RWCollectableString::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    saveOn (stream);
}

RWvostream& operator<< (RWvostream& stream, const RWCollectableString& s)
{
    // A full frame is written, so a string already written within the same outermost write comes
    // out as a back reference.
    rwWriteObject (stream, &s);
    return stream;
}

RWvistream& operator>> (RWvistream& stream, RWCollectableString& s)
{
    rwReadInto (stream, s);
    return stream;
}
