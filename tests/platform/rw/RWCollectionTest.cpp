// Contracts of the kit's collections.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rw/RWBag.h"
#include "rw/RWBoundsError.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWCollectableString.h"
#include "rw/RWHashDictionary.h"
#include "rw/RWOrdered.h"
#include "rw/RWSet.h"

namespace
{

// Counts its own destructions, so that a test sees each object deleted exactly once.
class Counted : public RWCollectableString
{
public:
    // Holds a reference to the caller's counter, which must outlive the object.
    Counted (const char* text, int& deaths) : RWCollectableString (text), deaths_ (deaths) {}
    ~Counted() override { ++deaths_; }

private:
    int& deaths_;
};

// Casts every element to RWCollectableString, so the list must hold only those.
std::vector<std::string> texts (const RWOrdered& list)
{
    std::vector<std::string> out;
    for (RWCollectable* p : list)
        out.push_back (static_cast<RWCollectableString*> (p)->str());
    return out;
}

// insert returns its argument; at, operator[] and removeAt throw RWBoundsError for any index not
// below entries().
TEST (RWOrderedContract, InsertAppendsAndAtChecksBounds)
{
    RWCollectableString a ("a"), b ("b"), c ("c");
    RWOrdered list;
    EXPECT_EQ (list.insert (&a), &a);
    list.insert (&b);
    list.insert (&c);
    EXPECT_EQ (list.entries(), 3u);
    EXPECT_EQ (list.at (2), &c);
    EXPECT_THROW (list.at (3), RWBoundsError);
    EXPECT_THROW (list[7], RWBoundsError);
    EXPECT_THROW (list.removeAt (3), RWBoundsError);
}

TEST (RWOrderedContract, RemoveAtReturnsTheElementAndShiftsTheRestDown)
{
    RWCollectableString a ("a"), b ("b"), c ("c");
    RWOrdered list;
    list.insert (&a);
    list.insert (&b);
    list.insert (&c);
    // The removed element is returned, and b and c move down to positions 0 and 1.
    EXPECT_EQ (list.removeAt (0), &a);
    EXPECT_EQ (texts (list), (std::vector<std::string> { "b", "c" }));
}

TEST (RWOrderedContract, FindReturnsTheFirstEqualElement)
{
    RWCollectableString a ("x"), b ("y"), c ("y");
    RWOrdered list;
    // A null entry is allowed and skipped by find.
    list.insert (nullptr);
    list.insert (&a);
    list.insert (&b);
    list.insert (&c);
    RWCollectableString probe ("y");
    // find compares with isEqual and returns the first equal entry, b rather than c; index gives 2
    // because the null slot sits at 0.
    EXPECT_EQ (list.find (&probe), &b);
    EXPECT_EQ (list.index (&probe), 2);
    RWCollectableString missing ("z");
    EXPECT_EQ (list.find (&missing), nullptr);
    EXPECT_EQ (list.index (&missing), -1);
}

TEST (RWSetContract, InsertOfAnEqualObjectReturnsTheFirstAndAddsNothing)
{
    RWCollectableString first ("DHA"), second ("DHA");
    RWSet set;
    // A set keeps the first of equal objects: inserting an equal one returns the stored pointer
    // and adds nothing, and find and remove with an equal probe also return the stored one.
    EXPECT_EQ (set.insert (&first), &first);
    EXPECT_EQ (set.insert (&second), &first);
    EXPECT_EQ (set.entries(), 1u);
    EXPECT_EQ (set.find (&second), &first);
    EXPECT_EQ (set.remove (&second), &first);
    EXPECT_EQ (set.entries(), 0u);
}

TEST (RWSetContract, IteratesInInsertionOrder)
{
    std::vector<RWCollectableString> words;
    for (const char* w : { "na", "dhin", "ta", "ge", "tin", "ke", "dha", "ti", "ra", "kita" })
        words.emplace_back (w);
    RWSet set;
    for (auto& w : words)
        set.insert (&w);
    RWCollectableString ta ("ta");
    set.remove (&ta);
    std::vector<std::string> seen;
    for (RWCollectable* p : set)
        seen.push_back (static_cast<RWCollectableString*> (p)->str());
    // Order follows insertion, and removing "ta" leaves the rest in their places.
    EXPECT_EQ (seen, (std::vector<std::string> { "na", "dhin", "ge", "tin", "ke", "dha", "ti", "ra", "kita" }));
}

TEST (RWSetContract, EqualityIsExactCase)
{
    RWCollectableString lower ("dha"), upper ("DHA");
    RWSet set;
    set.insert (&lower);
    // Different case makes a different member, so upper is added and returned.
    EXPECT_EQ (set.insert (&upper), &upper);
    EXPECT_EQ (set.entries(), 2u);
}

// A probe: hashes like the stored object's short name and compares by full path, as the
// catalogue's key objects do.
class Item : public RWCollectable
{
public:
    // Hash comes from the short name and equality from the full path, so two Items with one name
    // but different paths are both kept.
    Item (const char* shortName, const char* path) : name (shortName), fullPath (path) {}
    unsigned hash() const override { return name.hash(); }
    bool isEqual (const RWCollectable* other) const override;
    RWCString name;
    RWCString fullPath;
};

class ItemKey : public RWCollectable
{
public:
    ItemKey (const char* shortName, const char* path) : name (shortName), fullPath (path) {}
    unsigned hash() const override { return name.hash(); }
    // Equality with an Item is by full path; Item::isEqual accepts an ItemKey the same way, so the
    // result does not depend on which side the set asks.
    bool isEqual (const RWCollectable* other) const override
    {
        const auto* item = dynamic_cast<const Item*> (other);
        return item != nullptr && item->fullPath == fullPath;
    }
    RWCString name;
    RWCString fullPath;
};

bool Item::isEqual (const RWCollectable* other) const
{
    if (const auto* item = dynamic_cast<const Item*> (other))
        return item->fullPath == fullPath;
    if (const auto* key = dynamic_cast<const ItemKey*> (other))
        return key->fullPath == fullPath;
    return false;
}

TEST (RWSetContract, AProbeWithMatchingHashAndEqualityFindsTheStoredObject)
{
    Item teental ("Teental", "Cycles\\Teental"), other ("Teental", "Practice\\Teental");
    RWSet items;
    items.insert (&teental);
    items.insert (&other);
    ASSERT_EQ (items.entries(), 2u);
    ItemKey key ("Teental", "Practice\\Teental");
    // The key hashes like both stored items and matches only the one with its path.
    EXPECT_EQ (items.find (&key), &other);
    ItemKey wrongPath ("Teental", "Elsewhere\\Teental");
    EXPECT_EQ (items.find (&wrongPath), nullptr);
    EXPECT_EQ (items.remove (&key), &other);
    EXPECT_EQ (items.entries(), 1u);
}

TEST (RWHashDictionaryContract, DuplicateKeyReturnsNullAndKeepsTheOldValue)
{
    RWCollectableString key ("Tabla"), sameKey ("Tabla");
    RWCollectableInt three (3), four (4);
    RWHashDictionary dict;
    // Returns the key on success and nullptr for a key equal to one already there; the first
    // value, 3, stays.
    EXPECT_EQ (dict.insertKeyAndValue (&key, &three), &key);
    EXPECT_EQ (dict.insertKeyAndValue (&sameKey, &four), nullptr);
    EXPECT_EQ (dict.entries(), 1u);
    EXPECT_EQ (dict.findValue (&sameKey), &three);
    // find returns the stored key, not the probe, and remove does likewise.
    EXPECT_EQ (dict.find (&sameKey), &key);
    RWCollectableString missing ("Sitar");
    EXPECT_EQ (dict.findValue (&missing), nullptr);
    EXPECT_EQ (dict.remove (&sameKey), &key);
    EXPECT_EQ (dict.entries(), 0u);
}

TEST (RWHashDictionaryContract, IteratesPairsInInsertionOrder)
{
    std::vector<RWCollectableString> keys;
    for (const char* k : { "z", "a", "m", "b" })
        keys.emplace_back (k);
    RWHashDictionary dict;
    for (auto& k : keys)
        dict.insertKeyAndValue (&k, nullptr);
    std::string order;
    for (const RWCollectableAssociation* pair : dict)
        order += static_cast<RWCollectableString*> (pair->key())->str();
    // Pairs come back in insertion order, "zamb", not sorted.
    EXPECT_EQ (order, "zamb");
}

TEST (RWBagContract, CountsEqualMembersAndKeepsEachPointer)
{
    RWCollectableString a ("x"), b ("x"), c ("y");
    RWBag bag;
    // A bag stores every inserted pointer even when an equal one is already there, and insert
    // returns its argument.
    EXPECT_EQ (bag.insert (&a), &a);
    EXPECT_EQ (bag.insert (&b), &b);
    bag.insert (&c);
    EXPECT_EQ (bag.entries(), 3u);
    // occurrencesOf counts members equal to the probe: a and b are both "x".
    EXPECT_EQ (bag.occurrencesOf (&a), 2u);
    EXPECT_EQ (bag.remove (&a), &a);
    // remove takes out one equal member, a here, leaving b for find.
    EXPECT_EQ (bag.occurrencesOf (&a), 1u);
    EXPECT_EQ (bag.find (&a), &b);
}

TEST (ClearAndDestroy, DeletesTheSamePointerOnceInAnOrderedList)
{
    int deaths = 0;
    auto* shared = new Counted ("s", deaths);
    auto* single = new Counted ("t", deaths);
    RWOrdered list;
    list.insert (shared);
    list.insert (nullptr);
    list.insert (shared);
    list.insert (single);
    // shared is in the list twice and nullptr once; each distinct non-null pointer is deleted
    // once, giving 2 deaths.
    list.clearAndDestroy();
    EXPECT_EQ (deaths, 2);
    EXPECT_EQ (list.entries(), 0u);
}

TEST (ClearAndDestroy, DeletesAKeyThatIsItsOwnValueOnce)
{
    int deaths = 0;
    auto* self = new Counted ("self", deaths);
    auto* key = new Counted ("k", deaths);
    auto* value = new Counted ("v", deaths);
    RWHashDictionary dict;
    dict.insertKeyAndValue (self, self);
    dict.insertKeyAndValue (key, value);
    // self is both key and value and dies once; key and value die once each, 3 in all.
    dict.clearAndDestroy();
    EXPECT_EQ (deaths, 3);
    EXPECT_EQ (dict.entries(), 0u);
}

TEST (ClearAndDestroy, DeletesEachBagMemberOnce)
{
    int deaths = 0;
    auto* a = new Counted ("x", deaths);
    auto* b = new Counted ("x", deaths);
    RWBag bag;
    bag.insert (a);
    bag.insert (a);
    bag.insert (b);
    // a inserted twice and b once give 2 deaths.
    bag.clearAndDestroy();
    EXPECT_EQ (deaths, 2);
}

TEST (ClearAndDestroy, ClearAndTheDestructorDeleteNothing)
{
    int deaths = 0;
    // Lives on the stack; a count of zero shows that neither clear nor the collections'
    // destructors delete members. The dictionary is filled again after clear so its destructor
    // runs with an entry.
    Counted a ("a", deaths);
    {
        RWSet set;
        set.insert (&a);
        RWOrdered list;
        list.insert (&a);
        list.clear();
        EXPECT_EQ (list.entries(), 0u);
        RWHashDictionary dict;
        dict.insertKeyAndValue (&a, &a);
        dict.clear();
        dict.insertKeyAndValue (&a, &a);
    }
    EXPECT_EQ (deaths, 0);
}

TEST (RWCollectableBase, DefaultsAreIdentity)
{
    // The base class compares by identity: equal only to itself, compareTo zero only against
    // itself and opposite in sign when swapped.
    RWCollectable a, b;
    EXPECT_TRUE (a.isEqual (&a));
    EXPECT_FALSE (a.isEqual (&b));
    EXPECT_EQ (a.compareTo (&a), 0);
    EXPECT_EQ (a.compareTo (&b), -b.compareTo (&a));
    EXPECT_NE (a.compareTo (&b), 0);
    // isA returns a fixed class id, checked exactly.
    EXPECT_EQ (a.isA(), 32775);
}

TEST (RWCollectableBoxes, StringAndIntCompareByValue)
{
    RWCollectableString s ("HV312"), t ("HV312"), u ("HV313");
    RWCollectableInt i (3), j (3), k (4);
    // Boxes compare by value: equal strings are equal and hash alike, a string never equals an int
    // either way round, and each box class has its own isA.
    EXPECT_TRUE (s.isEqual (&t));
    EXPECT_EQ (s.hash(), t.hash());
    EXPECT_LT (s.compareTo (&u), 0);
    EXPECT_FALSE (s.isEqual (&i));
    EXPECT_FALSE (i.isEqual (&s));
    EXPECT_TRUE (i.isEqual (&j));
    EXPECT_FALSE (i.isEqual (&k));
    EXPECT_LT (i.compareTo (&k), 0);
    EXPECT_EQ (s.isA(), 32779);
    EXPECT_EQ (i.isA(), 32778);
}

} // namespace
