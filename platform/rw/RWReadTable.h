#pragma once
// The per-thread table of objects read during one top-level read (entry 0 is nil),
// and the ownership marks of that read.
//
// Ownership: a reader that takes ownership of an object it has read (stores it in a
// slot it deletes later, or hands it to a container that owns its members) calls
// rwAdopt(object) right after reading it. A second adoption of the same object, the
// adoption of an object that was read in place into a member, or the adoption of the
// object the top-level read creates (its caller owns it) fails the read: one owner
// per object. When a top-level read fails, every object that read created and nobody
// adopted (and that is still alive) is deleted once; adopted objects are left to their
// owners' destructors.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "rw/RWPointerIndex.h"
#include "rw/RWTableScope.h"

class RWCollectable;

class RWReadTable
{
public:
    // The table of the top-level read active on this thread, or null.
    static RWReadTable* current();

    // Marks the object as owned. Raises RWReadError when it is already owned, when it
    // was read in place into a member, or when it is the top-level object. Null is ignored.
    void adopt (const RWCollectable* obj);

    std::size_t entries() const { return entries_.size(); }
    // Entry n; raises RWReadError when n is outside the table or the object is gone.
    // Null for entry 0.
    RWCollectable* at (long long n) const;
    // Appends an object; `created` when this read made it (otherwise it is a target
    // read in place, owned by someone else).
    void append (RWCollectable* obj, bool created);
    // Called by the destructor of every RWCollectable.
    void forget (const RWCollectable* obj) noexcept;
    // Whether obj is an object of this read that still exists (made by it or read in place).
    bool holds (const RWCollectable* obj) noexcept;

    // For a reader that keeps a pointer to an object of this read without owning it. When the read
    // succeeds, the object goes to `keep` (which owns it from then on) if by then it still exists, the
    // read made it, nobody adopted it and it is not the top-level object; each object goes once. Not an
    // adoption: an owner later in the same file may still take it. A failed read deletes it with the
    // other unclaimed objects.
    using Keeper = void (*) (RWCollectable*);
    void keepIfUnclaimed (RWCollectable* obj, Keeper keep);
    // Whether obj is an object this read made that still exists.
    bool made (const RWCollectable* obj) noexcept;

    // What becomes of an object a collection drops while it is being read (an equal member was there
    // first, or a pair without a key): the collection no longer points at it, and nothing else may. A
    // program that keeps the unowned objects of its files installs here the function that asks for them
    // (called during the read, for objects of it); with none installed, a dropped object is deleted only by
    // a read that fails.
    using DroppedHandler = void (*) (RWCollectable*);
    static void setDroppedHandler (DroppedHandler handler);

    // Installs a table for the outermost read on this thread; nested scopes share it.
    // When the outermost scope ends by an exception, call fail() first: it deletes the
    // objects nobody adopted.
    class Scope : public RWTableScope<RWReadTable>
    {
    public:
        RWReadTable* table() const { return current(); }
        void fail() noexcept;
        // When the outermost read has succeeded: hands the unclaimed objects readers asked to keep to
        // their keepers.
        void succeed() noexcept;
    };

    // Nesting depth of object frames being read, to refuse absurd nesting.
    int depth = 0;

private:
    friend class RWTableScope<RWReadTable>;
    RWReadTable();
    void destroyUnclaimed() noexcept;

    struct Entry
    {
        RWCollectable* obj;
        // The entry of the same object before this one, or RWPointerIndex::none.
        std::uint32_t earlier;
        bool created;
        bool alive;
        bool adopted;
    };
    // The latest entry of obj, or RWPointerIndex::none. Brings the index up to date first unless obj is
    // among the last few objects the read made.
    std::uint32_t latestEntry (const RWCollectable* obj);
    void catchUpIndex();
    static constexpr std::size_t recentEntries = 16;

    // The entries in blocks of a fixed size: appending never moves the entries already there.
    class Entries
    {
    public:
        std::size_t size() const { return size_; }
        Entry& operator[] (std::size_t n) { return blocks_[n >> blockBits][n & (blockSize - 1)]; }
        const Entry& operator[] (std::size_t n) const { return blocks_[n >> blockBits][n & (blockSize - 1)]; }
        void push_back (const Entry& e);

    private:
        static constexpr std::size_t blockBits = 12;
        static constexpr std::size_t blockSize = std::size_t { 1 } << blockBits;
        std::vector<std::unique_ptr<Entry[]>> blocks_;
        std::size_t size_ = 0;
    };

    Entries entries_;
    // The object the top-level read creates: it goes to the read's caller.
    const RWCollectable* root_ = nullptr;
    // The latest entry of every object in the entries before `indexed_` (earlier ones are linked from
    // it). Appending leaves the index as it is; the first look-up that the last few entries do not answer
    // brings it up to date, in one go for all the entries appended since: a read that never needs it
    // never pays for it, and one that reads many objects in between sizes it once for them all.
    RWPointerIndex index_;
    std::size_t indexed_ = 1;
    // Objects adopted that have no entry.
    std::unordered_set<const RWCollectable*> adoptedElsewhere_;
    // Objects readers asked to keep when nothing else claims them (see keepIfUnclaimed).
    std::vector<std::pair<RWCollectable*, Keeper>> toKeep_;
};

// rwAdopt on the current thread's read; does nothing outside a read.
void rwAdopt (const RWCollectable* obj);
// keepIfUnclaimed on the current thread's read; does nothing outside a read.
void rwKeepIfUnclaimed (RWCollectable* obj, RWReadTable::Keeper keep);
// For a collection being read that drops obj (see RWReadTable::setDroppedHandler); does nothing outside a
// read or for null.
void rwDropped (RWCollectable* obj);
