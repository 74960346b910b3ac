#include "rw/RWCollection.h"

#include <unordered_set>

#include "rw/RWObjectIO.h"

void RWCollection::clearAndDestroy()
{
    std::vector<RWCollectable*> all = members();
    clear();
    // The same object may sit in a collection more than once (shared references).
    std::unordered_set<RWCollectable*> done;
    for (RWCollectable* p : all)
    {
        if (p == nullptr || p == this || p == rwNil())
            continue;
        if (done.insert (p).second)
            delete p;
    }
}

void RWCollection::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    std::vector<RWCollectable*> all = members();
    stream << static_cast<unsigned> (all.size());
    for (RWCollectable* p : all)
        rwWriteObject (stream, p);
}

void RWCollection::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    clear();
    unsigned count = 0;
    stream >> count;
    // A damaged count must not take much memory before its members fail to come.
    constexpr unsigned reserveLimit = 1u << 16;
    reserveMembers (count < reserveLimit ? count : reserveLimit);
    for (unsigned i = 0; i < count && stream.good(); ++i)
    {
        RWCollectable* member = rwReadObject (stream);
        if (stream.fail())
            break;
        restoreMember (member);
    }
}
