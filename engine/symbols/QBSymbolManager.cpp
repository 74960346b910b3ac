/*
 * Keeps one interned set per kind, plus held_ (every object in any set) and orphans_ (strings read
 * but not kept). While a file is read, add() files each string and claims it through the current
 * RWReadTable. Later, intern() returns the canonical string, and deleteOrphans() frees the rest.
 * Destruction empties the sets first, then the orphans.
 */
#include "symbols/QBSymbolManager.h"

#include <vector>

#include "rw/RWReadTable.h"

QBSymbolManager::~QBSymbolManager()
{
    clearAndDestroy();
    deleteOrphans();
}

RWSet* QBSymbolManager::setFor (unsigned kind)
{
    // One switch serves both overloads; the non-const one only casts the result back.
    return const_cast<RWSet*> (static_cast<const QBSymbolManager*> (this)->setFor (kind));
}

const RWSet* QBSymbolManager::setFor (unsigned kind) const
{
    // The case numbers, not the members' declaration order, decide which set a kind uses.
    switch (kind)
    {
        case 0:
            return &kind0_;
        case 1:
            return &kind1_;
        case 2:
            return &kind2_;
        case 3:
            return &kind3_;
        case 4:
            return &kind4_;
        case 5:
            return &kind5_;
        case 6:
            return &kind6_;
        default:
            return nullptr;
    }
}

// Whether this very object sits in one of the sets (not merely an equal text).
bool QBSymbolManager::holds (const RWCollectable* symbol) const
{
    return held_.count (symbol) != 0;
}

void QBSymbolManager::add (unsigned kind, RWCollectableString* symbol)
{
    RWSet* set = setFor (kind);
    if (set == nullptr || symbol == nullptr)
        return;
    RWCollectable* equal = set->find (symbol);
    // Returning here keeps a second reference to one stored string from being adopted twice.
    if (equal == symbol)
        return; // the same object again (several references to one stored string)
    RWReadTable* read = RWReadTable::current();
    // A string already held or orphaned was adopted by an earlier call, so it is not adopted
    // again.
    const bool ours = holds (symbol) || orphans_.count (symbol) != 0;
    // The manager becomes the string's one owner for this read; a string another owner has taken
    // already fails the read here, before anything changes.
    if (read != nullptr && ! ours)
        read->adopt (symbol);
    if (equal == nullptr)
    {
        // A set keeping the string also takes it out of orphans_, so deleteOrphans never frees a
        // kept string.
        set->insert (symbol);
        held_.insert (symbol);
        orphans_.erase (symbol);
    }
    else if (read != nullptr && ! holds (symbol))
    {
        orphans_.insert (symbol);
    }
}

RWCollectableString* QBSymbolManager::intern (unsigned kind, RWCollectableString text)
{
    RWSet* set = setFor (kind);
    if (set == nullptr)
        return nullptr;
    // Lookup is by equal text, so a new copy is made only for a text the set lacks.
    if (RWCollectable* equal = set->find (&text))
        return static_cast<RWCollectableString*> (equal);
    auto* copy = new RWCollectableString (text);
    set->insert (copy);
    held_.insert (copy);
    return copy;
}

void QBSymbolManager::clearAndDestroy()
{
    // Members are gathered once each and deleted only after every set is cleared, because one
    // string may sit in several sets.
    std::vector<RWCollectable*> strings;
    std::unordered_set<RWCollectable*> seen;
    for (unsigned kind = 0; kind < kindCount; ++kind)
    {
        RWSet* set = setFor (kind);
        for (RWCollectable* member : *set)
            if (seen.insert (member).second)
                strings.push_back (member);
        set->clear();
    }
    held_.clear();
    for (RWCollectable* string : strings)
        delete string;
}

void QBSymbolManager::deleteOrphans()
{
    std::unordered_set<RWCollectableString*> orphans;
    // Swapping empties orphans_ before anything is deleted, so the member never points at freed
    // strings.
    orphans.swap (orphans_);
    for (RWCollectableString* orphan : orphans)
        if (! holds (orphan))
            delete orphan;
}

std::size_t QBSymbolManager::entries (unsigned kind) const
{
    const RWSet* set = setFor (kind);
    return set == nullptr ? 0 : set->entries();
}
