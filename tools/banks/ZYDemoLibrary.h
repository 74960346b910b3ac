#pragma once
// Library items built in memory as a read leaves them: a catalogue of sub-folders under one root folder,
// items placed in a folder and in the catalogue, the rest item and tags, and stroke items that play sounds
// of an instrument. The demo library is built with it, and so are the benchmarks' long items.

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "catalogue/QBContainer.h"
#include "catalogue/QBFactory.h"
#include "catalogue/QBRootFolder.h"
#include "catalogue/QBSubFolder.h"
#include "instruments/QBInstrument.h"
#include "rhythm/QBMelodicStroke.h"
#include "rhythm/QBRhythmicSequence.h"
#include "strokes/QBAnyStroke.h"

namespace ZYDemoBanks
{

// A catalogue under construction: folders and items placed as a read would place them. The catalogue goes
// to an instrument with attachTo.
class Library
{
public:
    Library (const char* rootName, bool singleRoot) : catalogue_ (new QBFactory)
    {
        catalogue_->getContainer().setSingleRoot (singleRoot);
        root_ = catalogue_->getContainer().addRootFolder (new QBRootFolder (rootName));
        root_->setCatalogue (catalogue_);
    }

    QBFolder* folder (const char* name)
    {
        auto* sub = new QBSubFolder (name, root_);
        sub->setCatalogue (catalogue_);
        root_->getSubFolders().insert (sub);
        catalogue_->getContainer().getSubFolders().insert (sub);
        return sub;
    }

    // Names are unique within a folder: a second item of a name is a mistake of the builder's user.
    template <class T>
    T* place (QBFolder* folder, T* item)
    {
        item->setFolder (folder);
        if (folder->getItems().insert (item) != item)
        {
            const std::string name = item->getName().data();
            delete item;
            throw std::logic_error ("two items named " + name);
        }
        catalogue_->getContainer().getItems().insert (item);
        return item;
    }

    // The rest item of the catalogue (single root) or of its root folder.
    void setRest (QBRhythmicItem* item)
    {
        if (catalogue_->getContainer().isSingleRoot())
            catalogue_->getContainer().setRestItem (item);
        root_->setRestItem (item);
    }

    // A tag of the catalogue (kind 3 of its symbols) on the sequence.
    void tag (QBRhythmicSequence* sequence, const char* text)
    {
        sequence->appendTag (catalogue_->getSymbols().intern (3, RWCollectableString (text)));
    }

    // Hands the catalogue to the instrument, which readies every item for it.
    void attachTo (QBInstrument& instrument)
    {
        instrument.attachFactory (catalogue_);
        catalogue_ = nullptr;
    }

private:
    QBFactory* catalogue_;
    QBRootFolder* root_ = nullptr;
};

// A stroke item named `name` playing the sounds (of one instrument) together, at emphasis `emphasis`.
inline QBMelodicStroke* bol (Library& library, QBFolder* folder, QBInstrument& instrument, const char* name,
                             std::initializer_list<const char*> sounds, std::int32_t emphasis = 0)
{
    auto* stroke = new QBMelodicStroke;
    stroke->setName (name);
    stroke->setNameText (name);
    for (const char* sound : sounds)
        stroke->getStrokes().addUnlessEqual (new QBAnyStroke (instrument.findSound (sound), nullptr, "", emphasis, 0));
    return library.place (folder, stroke);
}

} // namespace ZYDemoBanks
