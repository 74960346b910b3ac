#include "persist/QBUnownedObjects.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "persist/QBClassRegistration.h"
#include "persist/QBReadingContext.h"
#include "rw/RWBag.h"
#include "rw/RWCollectableAssociation.h"
#include "rw/RWHashDictionary.h"
#include "rw/RWOrdered.h"
#include "rw/RWReadTable.h"
#include "rw/RWSet.h"

namespace
{

class Keeper
{
public:
    static Keeper& instance()
    {
        // What the kept objects' destructors use must exist before the keeper: touch it here, ahead of the
        // static.
        QBRegisterEngineClasses();
        QBBuildEngineManagers();
        static Keeper keeper;
        return keeper;
    }

    Keeper (const Keeper&) = delete;
    Keeper& operator= (const Keeper&) = delete;

    static void take (RWCollectable* obj) noexcept
    {
        try
        {
            instance().objects_.push_back (obj);
        }
        catch (...)
        {
            // Out of memory: the object stays alive, unowned, rather than being owned twice.
        }
    }

    std::size_t count() const { return objects_.size(); }
    bool holds (const RWCollectable* obj) const
    {
        return std::find (objects_.begin(), objects_.end(), obj) != objects_.end();
    }

    void deleteAll()
    {
        // Like a catalogue emptying itself: a kept object's destructor leaves alone the objects it points at,
        // which may be gone by now.
        QBClearingScope clearing;
        std::vector<RWCollectable*> objects;
        objects.swap (objects_);
        for (RWCollectable* obj : objects)
            delete obj;
    }

private:
    Keeper() = default;
    ~Keeper() { deleteAll(); }

    std::vector<RWCollectable*> objects_;
};

} // namespace

namespace
{

// What a pair or a collection of the kit made by the current read points at: the kit's holders own none of
// it. Members of a collection that some object reads in place are that object's business.
void addHeld (RWReadTable& table, RWCollectable* holder, std::vector<RWCollectable*>& out)
{
    if (! table.made (holder))
        return;
    switch (holder->isA())
    {
        case rwid::association:
            if (const auto* pair = dynamic_cast<const RWCollectableAssociation*> (holder))
            {
                out.push_back (pair->key());
                out.push_back (pair->value());
            }
            break;
        case rwid::ordered:
            if (const auto* list = dynamic_cast<const RWOrdered*> (holder))
                out.insert (out.end(), list->begin(), list->end());
            break;
        case rwid::set:
            if (const auto* set = dynamic_cast<const RWSet*> (holder))
                out.insert (out.end(), set->begin(), set->end());
            break;
        case rwid::bag:
            if (const auto* bag = dynamic_cast<const RWBag*> (holder))
                out.insert (out.end(), bag->begin(), bag->end());
            break;
        case rwid::hashDictionary:
            if (const auto* dictionary = dynamic_cast<const RWHashDictionary*> (holder))
                out.insert (out.end(), dictionary->begin(), dictionary->end());
            break;
        default:
            break;
    }
}

} // namespace

void QBUnownedObjects::keepIfUnclaimed (RWCollectable* obj)
{
    RWReadTable* table = RWReadTable::current();
    if (obj == nullptr || table == nullptr)
        return;
    Keeper::instance(); // built now, not at the end of the read
    // The object, and what it holds through the kit's pairs and collections (without recursion: chains of
    // references can be long).
    std::unordered_set<const RWCollectable*> seen;
    std::vector<RWCollectable*> pending { obj };
    while (! pending.empty())
    {
        RWCollectable* next = pending.back();
        pending.pop_back();
        if (next == nullptr || next == rwNil() || ! seen.insert (next).second)
            continue;
        rwKeepIfUnclaimed (next, &Keeper::take);
        addHeld (*table, next, pending);
    }
}

std::size_t QBUnownedObjects::count()
{
    return Keeper::instance().count();
}

bool QBUnownedObjects::holds (const RWCollectable* obj)
{
    return Keeper::instance().holds (obj);
}

void QBUnownedObjects::deleteAll()
{
    Keeper::instance().deleteAll();
}
