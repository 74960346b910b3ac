#include "rw/RWReadTable.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "rw/RWCollectable.h"
#include "rw/RWReadError.h"

namespace
{
std::atomic<RWReadTable::DroppedHandler> droppedHandler { nullptr };
} // namespace

RWReadTable* RWReadTable::current()
{
    return Scope::current();
}

void RWReadTable::Entries::push_back (const Entry& e)
{
    if ((size_ & (blockSize - 1)) == 0 && (size_ >> blockBits) == blocks_.size())
        blocks_.push_back (std::make_unique_for_overwrite<Entry[]> (blockSize));
    (*this)[size_] = e;
    ++size_;
}

RWReadTable::RWReadTable()
{
    entries_.push_back (Entry { rwNil(), RWPointerIndex::none, false, true, false });
}

void RWReadTable::adopt (const RWCollectable* obj)
{
    if (obj == nullptr)
        return;
    if (obj == root_)
        throw RWReadError ("an object of class ID " + std::to_string (obj->isA())
                           + " is claimed by two owners: it is the object being read");
    const std::uint32_t latest = latestEntry (obj);
    if (latest == RWPointerIndex::none)
    {
        if (! adoptedElsewhere_.insert (obj).second)
            throw RWReadError ("an object of class ID " + std::to_string (obj->isA()) + " is claimed by two owners");
        return;
    }
    for (std::uint32_t i = latest; i != RWPointerIndex::none; i = entries_[i].earlier)
        if (! entries_[i].created)
            throw RWReadError ("object " + std::to_string (i)
                               + " is a member read in place and cannot be owned elsewhere");
    if (entries_[latest].adopted)
        throw RWReadError ("an object of class ID " + std::to_string (obj->isA()) + " is claimed by two owners");
    for (std::uint32_t i = latest; i != RWPointerIndex::none; i = entries_[i].earlier)
        entries_[i].adopted = true;
}

RWCollectable* RWReadTable::at (long long n) const
{
    if (n < 0 || n >= static_cast<long long> (entries_.size()))
        throw RWReadError ("bad reference @" + std::to_string (n) + ": the table has "
                           + std::to_string (entries_.size()) + " entries");
    const Entry& e = entries_[static_cast<std::size_t> (n)];
    if (! e.alive)
        throw RWReadError ("bad reference @" + std::to_string (n) + ": the object no longer exists");
    return n == 0 ? nullptr : e.obj;
}

std::uint32_t RWReadTable::latestEntry (const RWCollectable* obj)
{
    // Most look-ups ask for an object the read has just made, whose entry is the only one of that object:
    // a few entries back, among those not indexed yet, before bringing the index up to date.
    const std::size_t stop = std::max (indexed_, entries_.size() > recentEntries ? entries_.size() - recentEntries : 1);
    for (std::size_t n = entries_.size(); n-- > stop;)
    {
        const Entry& e = entries_[n];
        if (e.obj != obj)
            continue;
        if (e.created)
            return e.alive ? static_cast<std::uint32_t> (n) : RWPointerIndex::none;
        break; // a member read in place may have earlier entries
    }
    catchUpIndex();
    return index_.find (obj, [this] (std::uint32_t n) -> const void* { return entries_[n].obj; });
}

void RWReadTable::catchUpIndex()
{
    if (indexed_ == entries_.size())
        return;
    auto keyOf = [this] (std::uint32_t n) -> const void* { return entries_[n].obj; };
    index_.reserve (index_.size() + (entries_.size() - indexed_));
    // Links the entries of each object alive to its entry before: a target read in place may be there
    // already; an object this read made is new to the table (an object that was at its address before has
    // left it). Room is made first, so that no entry is left half linked.
    constexpr std::size_t ahead = 8;
    for (; indexed_ < entries_.size(); ++indexed_)
    {
        if (indexed_ + ahead < entries_.size())
            index_.prefetch (entries_[indexed_ + ahead].obj);
        const auto n = static_cast<std::uint32_t> (indexed_);
        Entry& e = entries_[n];
        if (! e.alive)
            continue;
        const std::uint32_t before = index_.exchange (e.obj, n, keyOf);
        if (e.created || before == RWPointerIndex::none || ! entries_[before].alive)
            continue;
        e.earlier = before;
        e.adopted = entries_[before].adopted;
    }
}

void RWReadTable::append (RWCollectable* obj, bool created)
{
    if (entries_.size() >= RWPointerIndex::none)
        throw RWReadError ("too many objects in one read");
    // The entries of one object are linked when the index catches up.
    entries_.push_back (Entry { obj, RWPointerIndex::none, created, true, false });
    // Entry 1 is the object of the outermost frame; when the read made it, its caller owns it.
    if (entries_.size() == 2 && created)
        root_ = obj;
}

void RWReadTable::forget (const RWCollectable* obj) noexcept
{
    if (! adoptedElsewhere_.empty())
        adoptedElsewhere_.erase (obj);
    std::uint32_t latest = RWPointerIndex::none;
    try
    {
        latest = latestEntry (obj);
    }
    catch (...)
    {
        // No memory for the index: every entry of the object, the slow way.
        for (std::size_t n = 1; n < entries_.size(); ++n)
        {
            if (entries_[n].obj == obj && entries_[n].alive)
            {
                entries_[n].alive = false;
                if (obj == root_)
                    root_ = nullptr;
            }
        }
        return;
    }
    if (latest == RWPointerIndex::none)
        return;
    if (obj == root_)
        root_ = nullptr;
    for (std::uint32_t i = latest; i != RWPointerIndex::none; i = entries_[i].earlier)
        entries_[i].alive = false;
    if (latest < indexed_)
        index_.erase (obj, [this] (std::uint32_t n) -> const void* { return entries_[n].obj; });
}

bool RWReadTable::holds (const RWCollectable* obj) noexcept
{
    try
    {
        return latestEntry (obj) != RWPointerIndex::none;
    }
    catch (...)
    {
        // No memory for the index: the slow way.
        for (std::size_t n = 1; n < entries_.size(); ++n)
            if (entries_[n].obj == obj && entries_[n].alive)
                return true;
        return false;
    }
}

bool RWReadTable::made (const RWCollectable* obj) noexcept
{
    std::uint32_t latest = RWPointerIndex::none;
    try
    {
        latest = latestEntry (obj);
    }
    catch (...)
    {
        // No memory for the index: the slow way.
        for (std::size_t n = 1; n < entries_.size(); ++n)
            if (entries_[n].obj == obj && entries_[n].alive && entries_[n].created)
                return true;
        return false;
    }
    for (std::uint32_t i = latest; i != RWPointerIndex::none; i = entries_[i].earlier)
        if (entries_[i].created)
            return true;
    return false;
}

void RWReadTable::setDroppedHandler (DroppedHandler handler)
{
    droppedHandler.store (handler);
}

void RWReadTable::destroyUnclaimed() noexcept
{
    // Parents come before their members, so an owner deletes what it owns before the
    // members' own entries are reached; those are then no longer alive.
    for (std::size_t i = 1; i < entries_.size(); ++i)
    {
        Entry e = entries_[i];
        if (e.alive && e.created && ! e.adopted)
            delete e.obj;
    }
}

void RWReadTable::keepIfUnclaimed (RWCollectable* obj, Keeper keep)
{
    if (obj == nullptr || obj == rwNil())
        return;
    toKeep_.emplace_back (obj, keep);
}

void RWReadTable::Scope::fail() noexcept
{
    if (owned_ != nullptr)
        owned_->destroyUnclaimed();
}

void RWReadTable::Scope::succeed() noexcept
{
    if (owned_ == nullptr)
        return;
    RWReadTable& t = *owned_;
    for (const auto& [obj, keep] : t.toKeep_)
    {
        std::uint32_t latest = RWPointerIndex::none;
        try
        {
            latest = t.latestEntry (obj);
        }
        catch (...)
        {
            continue; // out of memory: better lost than owned twice
        }
        if (latest == RWPointerIndex::none || obj == t.root_ || t.entries_[latest].adopted
            || t.adoptedElsewhere_.count (obj) != 0)
            continue;
        bool created = false;
        for (std::uint32_t i = latest; i != RWPointerIndex::none; i = t.entries_[i].earlier)
            created = created || t.entries_[i].created;
        if (! created)
            continue;
        for (std::uint32_t i = latest; i != RWPointerIndex::none; i = t.entries_[i].earlier)
            t.entries_[i].adopted = true;
        keep (obj);
    }
    t.toKeep_.clear();
}

void rwKeepIfUnclaimed (RWCollectable* obj, RWReadTable::Keeper keep)
{
    if (RWReadTable* table = RWReadTable::current())
        table->keepIfUnclaimed (obj, keep);
}

void rwAdopt (const RWCollectable* obj)
{
    if (RWReadTable* table = RWReadTable::current())
        table->adopt (obj);
}

void rwDropped (RWCollectable* obj)
{
    if (obj == nullptr || RWReadTable::current() == nullptr)
        return;
    if (RWReadTable::DroppedHandler handler = droppedHandler.load())
        handler (obj);
}
