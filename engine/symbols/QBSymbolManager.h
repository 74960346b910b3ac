#pragma once
// The names of one catalogue, interned: one string object per distinct text and kind, so that every object
// of the catalogue that names the same thing refers to the same RWCollectableString. Each catalogue embeds
// one manager; the manager owns every string it holds and deletes them with the catalogue.
//
// Kinds: 0, 1, 2, 4 the symbols of a rhythmic sequence; 3 sequence tags; 5 the names of a per-element
// override; 6 stroke names (interned only).
//
// Loading protocol (every kind but 6):
//  1. While the catalogue is read, every name string a reader restores is handed to add().
//  2. When the catalogue is complete (or an object is relinked into it), every reference is replaced by
//     intern(kind, copy of its text).
//  3. Then deleteOrphans() frees the loaded strings that add() did not keep.
//
// During an object-stream read the manager takes charge of every string given to add(): the set of that
// kind keeps it, or, when an equal string is already there, it waits as an orphan until deleteOrphans()
// or the manager's destruction. A string shared by several objects of the file (a reference in the
// stream) is kept or deleted once. Outside a read, a string that add() does not keep stays the caller's.

#include <cstddef>
#include <unordered_set>

#include "rw/RWCollectableString.h"
#include "rw/RWSet.h"

class QBSymbolManager
{
public:
    static constexpr unsigned kindCount = 7;

    QBSymbolManager() = default;
    // clearAndDestroy, then the orphans.
    virtual ~QBSymbolManager();
    QBSymbolManager (const QBSymbolManager&) = delete;
    QBSymbolManager& operator= (const QBSymbolManager&) = delete;

    // Keeps symbol itself in the set of kind unless an equal string is there already. Ignores a nil symbol
    // and a kind above 6.
    void add (unsigned kind, RWCollectableString* symbol);

    // The string of the set of kind equal to text, or a new copy of text put into that set. Nil for a kind
    // above 6. The manager keeps ownership.
    RWCollectableString* intern (unsigned kind, RWCollectableString text);

    // Empties every set, deleting each string once (a string may sit in sets of several kinds).
    void clearAndDestroy();

    // Deletes the strings add() did not keep during reads. Call it only after every reference to them has
    // been replaced by intern's result.
    void deleteOrphans();

    // The strings held for a kind (0 for a kind above 6), and the orphans waiting.
    std::size_t entries (unsigned kind) const;
    std::size_t orphanCount() const { return orphans_.size(); }

private:
    RWSet* setFor (unsigned kind);
    const RWSet* setFor (unsigned kind) const;
    bool holds (const RWCollectable* symbol) const;

    // One set per kind, in this declared order: 5, 1, 4, 0, 2, 6, 3.
    RWSet kind5_;
    RWSet kind1_;
    RWSet kind4_;
    RWSet kind0_;
    RWSet kind2_;
    RWSet kind6_;
    RWSet kind3_;

    // Every object the sets hold (a string may sit in the sets of several kinds).
    std::unordered_set<const RWCollectable*> held_;
    std::unordered_set<RWCollectableString*> orphans_;
};
