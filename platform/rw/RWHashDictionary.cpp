/*
 * Keeps key-value pairs as associations that it allocates and deletes itself, indexed through a
 * hashed store whose key function reads each association's key. Inserting, copying and restoring
 * all refuse a key equal to one present, so the first pair for a key stays. clear frees only the
 * associations; clearAndDestroy also frees the keys and values, once each.
 */
#include "rw/RWHashDictionary.h"

#include <memory>
#include <unordered_set>

#include "rw/RWObjectIO.h"
#include "rw/RWReadTable.h"

namespace
{
const RWCollectable* keyOf (const RWCollectableAssociation* a)
{
    return a->key();
}
} // namespace

RWHashDictionary::RWHashDictionary() : store_ (&keyOf) {}

RWHashDictionary::RWHashDictionary (const RWHashDictionary& other) : RWCollection (other), store_ (&keyOf)
{
    for (const RWCollectableAssociation* a : other.store_)
        insertKeyAndValue (a->key(), a->value());
}

RWHashDictionary& RWHashDictionary::operator= (const RWHashDictionary& other)
{
    if (this != &other)
    {
        clear();
        for (const RWCollectableAssociation* a : other.store_)
            insertKeyAndValue (a->key(), a->value());
    }
    return *this;
}

RWHashDictionary::~RWHashDictionary()
{
    clear();
}

RWCollectable* RWHashDictionary::insertKeyAndValue (RWCollectable* key, RWCollectable* value)
{
    if (key == nullptr || store_.find (key) != nullptr)
        return nullptr;
    // Held by unique_ptr until the store has taken it, so a throw from add (allocation, or too
    // many elements) frees the association.
    auto pair = std::make_unique<RWCollectableAssociation> (key, value);
    store_.add (pair.get());
    pair.release();
    return key;
}

RWCollectable* RWHashDictionary::findValue (const RWCollectable* key) const
{
    RWCollectableAssociation* a = store_.find (key);
    return a == nullptr ? nullptr : a->value();
}

RWCollectable* RWHashDictionary::find (const RWCollectable* key) const
{
    RWCollectableAssociation* a = store_.find (key);
    return a == nullptr ? nullptr : a->key();
}

RWCollectable* RWHashDictionary::remove (const RWCollectable* key)
{
    RWCollectableAssociation* a = store_.remove (key);
    if (a == nullptr)
        return nullptr;
    RWCollectable* k = a->key();
    delete a;
    return k;
}

void RWHashDictionary::clear()
{
    // The pairs are copied out before the store is emptied, so none is reached through the store
    // after it is freed.
    std::vector<RWCollectableAssociation*> pairs (store_.begin(), store_.end());
    store_.clear();
    for (RWCollectableAssociation* a : pairs)
        delete a;
}

void RWHashDictionary::clearAndDestroy()
{
    std::vector<RWCollectableAssociation*> pairs (store_.begin(), store_.end());
    store_.clear();
    // A key may be its own value, or shared between pairs: delete each object once.
    // The pairs themselves are deleted last.
    std::unordered_set<const RWCollectable*> done (pairs.begin(), pairs.end());
    // Seeding done with the associations, this dictionary and the nil object keeps any of them
    // from being deleted as a key or value; a pair whose key and value are one object deletes it
    // once.
    done.insert (this);
    done.insert (rwNil());
    std::vector<RWCollectable*> objects;
    for (RWCollectableAssociation* a : pairs)
    {
        for (RWCollectable* p : { a->key(), a->value() })
            if (p != nullptr && done.insert (p).second)
                objects.push_back (p);
    }
    for (RWCollectable* p : objects)
        delete p;
    for (RWCollectableAssociation* a : pairs)
        delete a;
}

std::vector<RWCollectable*> RWHashDictionary::members() const
{
    return std::vector<RWCollectable*> (store_.begin(), store_.end());
}

void RWHashDictionary::restoreMember (RWCollectable* member)
{
    auto* pair = rwCheckedCast<RWCollectableAssociation> (member);
    // When the cast gives null, the member is not inserted.
    if (pair == nullptr)
        return;
    // The dictionary owns its pairs.
    rwAdopt (pair);
    // A pair with a null key, or whose key equals a stored key, is not kept; findOrAdd hashes the
    // key once for both the check and the insert.
    if (pair->key() == nullptr || store_.findOrAdd (pair) != pair)
    {
        // The pair goes; what it pointed at is left to the read.
        rwDropped (pair->key());
        rwDropped (pair->value());
        delete pair;
    }
}

RW_DEFINE_COLLECTABLE (RWHashDictionary, rwid::hashDictionary)
