/*
 * A root folder's path, name and stored form depend on the kind of its catalogue. In a single-root
 * catalogue its path and name are empty, and only the name and sub-folders are stored. In a
 * multi-root one the path is the name plus ':', and the raag properties and rest item follow in
 * the stream. The writer asks its own catalogue and the reader the catalogue being restored, so
 * both must agree on the kind.
 */
#include "catalogue/QBRootFolder.h"

#include <memory>

#include "catalogue/QBFactory.h"
#include "persist/QBReadingContext.h"
#include "raag/QBRaagProperties.h"
#include "rhythm/QBRhythmicItem.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWReadTable.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

QBRootFolder::QBRootFolder() : name_ ("Root") {}

QBRootFolder::QBRootFolder (const RWCString& name) : name_ (name) {}

QBRootFolder::QBRootFolder (const QBRootFolder& other) : QBFolder (other), name_ (other.name_)
{
    // Deep copy: each root deletes its own properties, so sharing the pointer would delete them
    // twice.
    if (other.raagProperties_ != nullptr)
        raagProperties_ = static_cast<QBRaagProperties*> (other.raagProperties_->copy());
}

QBRootFolder::~QBRootFolder()
{
    delete raagProperties_;
}

RW_DEFINE_COLLECTABLE (QBRootFolder, classID)

void QBRootFolder::saveGuts (RWvostream& stream) const
{
    stream << name_;
    QBFolder::saveGuts (stream);
    // The same test the reader applies, through inSingleRootCatalogue on this folder's own
    // catalogue.
    if (! inSingleRootCatalogue())
    {
        stream << static_cast<const RWCollectable*> (raagProperties_);
        stream << static_cast<const RWCollectable*> (restItem_);
    }
}

void QBRootFolder::restoreGuts (RWvistream& stream)
{
    stream >> name_;
    QBFolder::restoreGuts (stream);
    const QBFactory* restoring = QBRestoringCatalogueSlot();
    // With no catalogue being restored, the reader treats the root as single-root and reads
    // nothing more, matching inSingleRootCatalogue's rule for a root outside any catalogue.
    if (restoring != nullptr && ! restoring->getContainer().isSingleRoot())
    {
        QBRaagProperties* properties = rwReadAs<QBRaagProperties> (stream);
        rwAdopt (properties);
        // Replaces properties the folder already owned; the new ones are deleted with the folder.
        delete raagProperties_;
        raagProperties_ = properties;
        // Kept only as a reference; the destructor never deletes the rest item.
        restItem_ = rwReadAs<QBRhythmicItem> (stream);
    }
}

RWCString QBRootFolder::getPath() const
{
    // The empty path makes sub-folder paths start directly with their names, as in "A\B\" rather
    // than "Root:A\B\".
    if (inSingleRootCatalogue())
        return RWCString();
    return name_ + ":";
}

void QBRootFolder::addPathTo (RWCStringHash& hash) const
{
    if (inSingleRootCatalogue())
        return;
    hash.add (name_);
    // Adds the name, then one byte for the colon, matching getPath's name + ":" byte for byte.
    hash.add (":", 1);
}

RWCString QBRootFolder::getName() const
{
    if (inSingleRootCatalogue())
        return RWCString();
    return name_;
}

bool QBRootFolder::isRoot() const
{
    return true;
}

bool QBRootFolder::inSingleRootCatalogue() const
{
    // A root outside any catalogue counts as the root of a single-root one.
    const QBFactory* catalogue = getCatalogue();
    return catalogue == nullptr || catalogue->getContainer().isSingleRoot();
}
