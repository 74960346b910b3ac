#pragma once
// Test support for rhythmic items: exact fractions, items built in code (owned by a pool that deletes them
// as a catalogue empties itself), the catalogue being read, and hand-typed sequence streams.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/QBFactory.h"
#include "support/engine/EngineStreamSupport.h"
#include "notes/QBSwarManager.h"
#include "persist/QBReadingContext.h"
#include "persist/QBUnownedObjects.h"
#include "rhythm/QBMelodicStroke.h"
#include "rhythm/QBRhythmicCycle.h"
#include "rhythm/QBRhythmicPattern.h"
#include "rhythm/QBSequencedItem.h"
#include "rw/RWOrdered.h"
#include "strokes/QBAnyStroke.h"

namespace rhythmtest
{

inline GTFraction f (int n, unsigned d = 1)
{
    return GTFraction (n, d);
}

inline bool same (const GTFraction& a, const GTFraction& b)
{
    return a.getNumerator() == b.getNumerator() && a.getDenominator() == b.getDenominator();
}

inline std::string text (const GTFraction& value)
{
    return std::to_string (value.getNumerator()) + "/" + std::to_string (value.getDenominator());
}

// Test names of table rows: their `name`.
struct RowName
{
    template <class Row>
    std::string operator() (const ::testing::TestParamInfo<Row>& row) const
    {
        return row.param.name;
    }
};

// Items built in code; deleted as a catalogue deletes its items (elements leave the items alone).
class Pool
{
public:
    Pool() = default;
    Pool (const Pool&) = delete;
    Pool& operator= (const Pool&) = delete;
    ~Pool()
    {
        QBClearingScope clearing;
        items_.clearAndDestroy();
    }

    template <class T>
    T* add (T* item)
    {
        items_.insert (item);
        return item;
    }

    // A melodic stroke named `name` whose strokes play the given notes (swar indexes), without sounds.
    QBMelodicStroke* note (std::initializer_list<unsigned> swars, const char* name = "Note")
    {
        auto* stroke = add (new QBMelodicStroke);
        stroke->setName (name);
        QBSwarManager::instance().buildTables();
        for (unsigned index : swars)
            stroke->getStrokes().addUnlessEqual (
                new QBAnyStroke (nullptr, QBSwarManager::instance().swarAt (index), "", 0, 0));
        return stroke;
    }

    // A sequence of type T named `name`, one element per share, each playing element 0 of `item`.
    template <class T = QBRhythmicPattern>
    T* sequence (std::initializer_list<GTFraction> shares, QBRhythmicItem* item, const char* name = "Seq")
    {
        auto* sequence = add (new T);
        sequence->setName (name);
        for (const GTFraction& share : shares)
            sequence->appendElement (new QBSequencedItem (item, 0, share, sequence));
        return sequence;
    }

private:
    RWOrdered items_;
};

// A catalogue being read for as long as the object lives.
class Reading
{
public:
    explicit Reading (const char* tag = "HV312", bool singleRoot = true) : scope_ (&catalogue)
    {
        catalogue.setVersion (tag);
        catalogue.getContainer().setSingleRoot (singleRoot);
    }
    Reading (const Reading&) = delete;
    Reading& operator= (const Reading&) = delete;

    QBFactory catalogue;

private:
    QBRestoringCatalogueScope scope_;
};

// Objects read back from one top-level read of a list, and the items their elements play (in a file the
// catalogue's items would own those); deleted as a catalogue deletes its items, except those the engine
// keeps (an item that an element plays and that no item set holds).
class ReadBack
{
public:
    explicit ReadBack (const std::string& stored)
    {
        QBRegisterEngineClasses();
        std::istringstream in (stored, std::ios::binary);
        RWpistream stream (in);
        list_.reset (rwCheckedCast<RWOrdered> (rwReadObject (stream)));
    }
    ReadBack (const ReadBack&) = delete;
    ReadBack& operator= (const ReadBack&) = delete;
    ~ReadBack()
    {
        if (! list_)
            return;
        std::vector<RWCollectable*> all (list_->begin(), list_->end());
        std::set<RWCollectable*> seen (all.begin(), all.end());
        auto take = [&] (RWCollectable* item) {
            if (item != nullptr && seen.insert (item).second)
                all.push_back (item);
        };
        for (std::size_t i = 0; i < all.size(); ++i)
        {
            if (auto* sequence = dynamic_cast<QBRhythmicSequence*> (all[i]))
                for (std::size_t e = 0; e < sequence->elementCount(); ++e)
                    take (sequence->getElement (e)->getItem());
            if (auto* element = dynamic_cast<QBSequencedItem*> (all[i]))
                take (element->getItem());
        }
        QBClearingScope clearing;
        list_->clear();
        for (RWCollectable* object : seen)
            if (! QBUnownedObjects::holds (object))
                delete object;
    }

    template <class T>
    T* at (std::size_t i) const
    {
        return dynamic_cast<T*> (list_->at (i));
    }
    std::size_t entries() const { return list_->entries(); }

private:
    std::unique_ptr<RWOrdered> list_;
};

// One top-level write of a list of the objects, in order.
inline std::string writeAll (std::initializer_list<const RWCollectable*> objects)
{
    RWOrdered list;
    for (const RWCollectable* object : objects)
        list.insert (const_cast<RWCollectable*> (object));
    const std::string stored = streamtest::write (&list);
    list.clear();
    return stored;
}

} // namespace rhythmtest
