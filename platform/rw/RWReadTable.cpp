#include "rw/RWReadTable.h"

#include <string>

#include "rw/RWCollectable.h"
#include "rw/RWReadError.h"

namespace {
thread_local RWReadTable* currentReadTable = nullptr;
}

RWReadTable* RWReadTable::current()
{
    return currentReadTable;
}

RWReadTable::RWReadTable()
{
    entries_.push_back(Entry{rwNil(), false, true});
}

void RWReadTable::adopt(const RWCollectable* obj)
{
    if (obj == nullptr)
        return;
    if (obj == root_)
        throw RWReadError("an object of class ID " + std::to_string(obj->isA()) +
                          " is claimed by two owners: it is the object being read");
    auto range = index_.equal_range(obj);
    for (auto it = range.first; it != range.second; ++it)
        if (!entries_[it->second].created)
            throw RWReadError("object " + std::to_string(it->second) +
                              " is a member read in place and cannot be owned elsewhere");
    if (!adopted_.insert(obj).second)
        throw RWReadError("an object of class ID " + std::to_string(obj->isA()) +
                          " is claimed by two owners");
}

RWCollectable* RWReadTable::at(long long n) const
{
    if (n < 0 || n >= static_cast<long long>(entries_.size()))
        throw RWReadError("bad reference @" + std::to_string(n) + ": the table has " +
                          std::to_string(entries_.size()) + " entries");
    const Entry& e = entries_[static_cast<std::size_t>(n)];
    if (!e.alive)
        throw RWReadError("bad reference @" + std::to_string(n) + ": the object no longer exists");
    return n == 0 ? nullptr : e.obj;
}

void RWReadTable::append(RWCollectable* obj, bool created)
{
    entries_.push_back(Entry{obj, created, true});
    try {
        index_.emplace(obj, entries_.size() - 1);
    } catch (...) {
        entries_.pop_back();
        throw;
    }
    // Entry 1 is the object of the outermost frame; when the read made it, its caller owns it.
    if (entries_.size() == 2 && created)
        root_ = obj;
}

void RWReadTable::forget(const RWCollectable* obj) noexcept
{
    auto range = index_.equal_range(obj);
    if (range.first == range.second)
        return;
    if (obj == root_)
        root_ = nullptr;
    for (auto it = range.first; it != range.second; ++it)
        entries_[it->second].alive = false;
    index_.erase(range.first, range.second);
    adopted_.erase(obj);
}

void RWReadTable::destroyUnclaimed() noexcept
{
    // Parents come before their members, so an owner deletes what it owns before the
    // members' own entries are reached; those are then no longer alive.
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        Entry e = entries_[i];
        if (e.alive && e.created && adopted_.count(e.obj) == 0)
            delete e.obj;
    }
}

void RWReadTable::keepIfUnclaimed(RWCollectable* obj, Keeper keep)
{
    if (obj == nullptr || obj == rwNil())
        return;
    toKeep_.emplace_back(obj, keep);
}

RWReadTable::Scope::Scope()
{
    if (currentReadTable == nullptr) {
        owned_ = new RWReadTable;
        currentReadTable = owned_;
    }
}

RWReadTable::Scope::~Scope()
{
    if (owned_ != nullptr) {
        currentReadTable = nullptr;
        delete owned_;
    }
}

RWReadTable* RWReadTable::Scope::table() const
{
    return currentReadTable;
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
    for (const auto& [obj, keep] : t.toKeep_) {
        auto range = t.index_.equal_range(obj);
        bool created = false;
        for (auto it = range.first; it != range.second; ++it)
            created = created || t.entries_[it->second].created;
        if (!created || obj == t.root_ || t.adopted_.count(obj) != 0)
            continue;
        try {
            t.adopted_.insert(obj);
        } catch (...) {
            continue;  // out of memory: better lost than owned twice
        }
        keep(obj);
    }
    t.toKeep_.clear();
}

void rwKeepIfUnclaimed(RWCollectable* obj, RWReadTable::Keeper keep)
{
    if (RWReadTable* table = RWReadTable::current())
        table->keepIfUnclaimed(obj, keep);
}

void rwAdopt(const RWCollectable* obj)
{
    if (RWReadTable* table = RWReadTable::current())
        table->adopt(obj);
}
