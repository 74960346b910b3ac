#pragma once
// Key -> value pairs, keys distinct by their virtual hash() and isEqual() (class ID
// 32802). The pairs are RWCollectableAssociation objects that the dictionary owns; keys
// and values are the caller's (clearAndDestroy deletes them). Iterates the pairs in
// insertion order.

#include <cstddef>

#include "rw/RWCollectableAssociation.h"
#include "rw/RWCollection.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWHashedStore.h"

class RWHashDictionary : public RWCollection
{
public:
    using const_iterator = RWHashedStore<RWCollectableAssociation>::const_iterator;

    RWHashDictionary();
    RWHashDictionary (const RWHashDictionary& other);
    RWHashDictionary& operator= (const RWHashDictionary& other);
    ~RWHashDictionary() override;

    // Adds the pair and returns key; returns null and changes nothing when an equal key
    // is present (the caller keeps key and value). A null key is refused (null).
    RWCollectable* insertKeyAndValue (RWCollectable* key, RWCollectable* value);
    // The value stored under an equal key, or null.
    RWCollectable* findValue (const RWCollectable* key) const;
    // The stored key equal to key, or null.
    RWCollectable* find (const RWCollectable* key) const;
    bool contains (const RWCollectable* key) const { return find (key) != nullptr; }
    // Removes the pair and returns the stored key (key and value are not deleted), or null.
    RWCollectable* remove (const RWCollectable* key);
    std::size_t entries() const override { return store_.size(); }
    // Drops every pair (keys and values are not deleted).
    void clear() override;
    // Deletes every distinct key and value once, then clears.
    void clearAndDestroy() override;

    const_iterator begin() const { return store_.begin(); }
    const_iterator end() const { return store_.end(); }

    RW_DECLARE_COLLECTABLE

protected:
    std::vector<RWCollectable*> members() const override;
    // Members are association frames; each must be an RWCollectableAssociation.
    void reserveMembers (std::size_t n) override { store_.reserve (n); }
    void restoreMember (RWCollectable* member) override;

private:
    RWHashedStore<RWCollectableAssociation> store_;
};
