#include "rw/RWCollectableAssociation.h"

#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"

RWCollectable* RWCollectableAssociation::value (RWCollectable* v)
{
    RWCollectable* old = value_;
    value_ = v;
    return old;
}

RW_DEFINE_COLLECTABLE (RWCollectableAssociation, rwid::association)

int RWCollectableAssociation::compareTo (const RWCollectable* other) const
{
    const auto* o = dynamic_cast<const RWCollectableAssociation*> (other);
    if (o == nullptr || key_ == nullptr || o->key_ == nullptr)
        return RWCollectable::compareTo (other);
    return key_->compareTo (o->key_);
}

unsigned RWCollectableAssociation::hash() const
{
    return key_ == nullptr ? 0u : key_->hash();
}

bool RWCollectableAssociation::isEqual (const RWCollectable* other) const
{
    const auto* o = dynamic_cast<const RWCollectableAssociation*> (other);
    if (o == nullptr)
        return false;
    if (key_ == nullptr || o->key_ == nullptr)
        return key_ == o->key_;
    return key_->isEqual (o->key_);
}

void RWCollectableAssociation::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    // Hashing and comparing a pair go to its key; a key that is itself a pair could
    // lead back to this one (a reference in the stream), and the pair would recurse
    // without end as soon as a dictionary or set looked at it.
    RWCollectable* key = rwReadObject (stream);
    if (dynamic_cast<RWCollectableAssociation*> (key) != nullptr)
        throw RWReadError ("a dictionary pair whose key is another pair");
    key_ = key;
    value_ = rwReadObject (stream);
}

void RWCollectableAssociation::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    rwWriteObject (stream, key_);
    rwWriteObject (stream, value_);
}
