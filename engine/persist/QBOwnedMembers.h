#pragma once
// Reading the members of a collection that owns them.
//
// A collection read in place fills itself with whatever the stream holds. When its holder owns the
// members (deletes them later), every member must be of the class the holder expects, and no member may
// already belong to another owner of the same file. QBReadOwnedMembers reads the collection and then
// checks and adopts each member (rw/RWReadTable.h). When the read or a check fails, the collection lets go
// of every member it has not adopted, so that only the failed read deletes those; the error goes on to the
// caller. Null members of an ordered list are dropped (nothing can own them), or, where the holder's
// members are counted on by position, fail the read (QBNilMembers::fail).
//
// A failed read inside another read may have deleted the collection already, with its holder: a catalogue
// that fails deletes what it had taken, and that can be an object still being read further out. Only a
// collection that still exists is touched then; one that is gone went with its holder.

#include <cstddef>
#include <type_traits>
#include <vector>

#include "persist/QBUnownedObjects.h"
#include "rw/RWCollection.h"
#include "rw/RWObjectIO.h"
#include "rw/RWOrdered.h"
#include "rw/RWReadError.h"
#include "rw/RWReadTable.h"
#include "rw/RWSet.h"

enum class QBNilMembers
{
    drop,
    fail
};

namespace qb_detail
{

inline void dropNulls (RWOrdered& list)
{
    for (std::size_t i = list.entries(); i-- > 0;)
        if (list.at (i) == nullptr)
            list.removeAt (i);
}

inline void dropNulls (RWSet&) {}

inline bool hasNulls (const RWOrdered& list)
{
    for (RWCollectable* member : list)
        if (member == nullptr)
            return true;
    return false;
}

inline bool hasNulls (const RWSet&)
{
    return false;
}

// Lets go of members from index `from` on (in iteration order), without deleting them.
inline void releaseFrom (RWOrdered& list, std::size_t from)
{
    while (list.entries() > from)
        list.removeAt (list.entries() - 1);
}

inline void releaseFrom (RWSet& set, std::size_t from)
{
    std::vector<RWCollectable*> members (set.begin(), set.end());
    for (std::size_t i = from; i < members.size(); ++i)
        set.remove (members[i]);
}

// Whether `c`, just read in place by a read that failed, still exists. `outer` is the read that was active
// before (null when that read was the outermost one: the collection then belongs to its caller).
inline bool stillExists (const RWCollectable& c, RWReadTable* outer)
{
    return outer == nullptr || outer->holds (&c);
}

} // namespace qb_detail

// Reads `owned` in place and adopts every member as a T. C is RWOrdered or RWSet.
template <class T, class C>
void QBReadOwnedMembers (RWvistream& stream, C& owned, QBNilMembers nils = QBNilMembers::drop)
{
    RWReadTable* outer = RWReadTable::current();
    try
    {
        rwReadInto (stream, owned);
    }
    catch (...)
    {
        if (qb_detail::stillExists (owned, outer))
            owned.clear();
        throw;
    }
    if (nils == QBNilMembers::fail && qb_detail::hasNulls (owned))
    {
        owned.clear();
        throw RWReadError ("a nil member where every member counts");
    }
    qb_detail::dropNulls (owned);
    std::vector<RWCollectable*> members (owned.begin(), owned.end());
    std::size_t adopted = 0;
    try
    {
        for (RWCollectable* member : members)
        {
            rwCheckedCast<T> (member);
            rwAdopt (member);
            ++adopted;
        }
    }
    catch (...)
    {
        qb_detail::releaseFrom (owned, adopted);
        throw;
    }
    // A holder of members of any class can get a pair or a collection of the kit, which owns nothing: what
    // such a member holds is kept with the file's unowned objects unless an owner in the file takes it.
    if constexpr (std::is_same_v<T, RWCollectable>)
        for (RWCollectable* member : members)
            QBUnownedObjects::keepIfUnclaimed (member);
}

// Reads `listed` in place, a collection that only refers to its members: each must be a T. A member that no
// owner in the file takes is kept in persist/QBUnownedObjects.h.
template <class T, class C>
void QBReadListedMembers (RWvistream& stream, C& listed)
{
    RWReadTable* outer = RWReadTable::current();
    try
    {
        rwReadInto (stream, listed);
    }
    catch (...)
    {
        if (qb_detail::stillExists (listed, outer))
            listed.clear();
        throw;
    }
    try
    {
        qb_detail::dropNulls (listed);
        for (RWCollectable* member : listed)
            rwCheckedCast<T> (member);
    }
    catch (...)
    {
        listed.clear();
        throw;
    }
    for (RWCollectable* member : listed)
        QBUnownedObjects::keepIfUnclaimed (member);
}
