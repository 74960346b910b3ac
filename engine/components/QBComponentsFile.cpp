/*
 * Reads and writes the top object of a component file: the version tag, then the root instrument
 * through a pointer, with the catalogue field following the root's current one. restoreGuts keeps
 * the instrument it reads in unclaimedRoot_ until takeRoot hands it over, so a file object dropped
 * before anyone takes its instrument deletes it.
 */
#include "components/QBComponentsFile.h"

#include "compositions/QBCompositionsMgr.h"
#include "instruments/QBInstrument.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWReadTable.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

QBComponentsFile::QBComponentsFile() = default;

// unclaimedRoot_ stays empty in the copy, so a copy never deletes an instrument.
QBComponentsFile::QBComponentsFile (const QBComponentsFile& other)
    : RWCollectable (other),
      fileName_ (other.fileName_),
      root_ (other.root_),
      catalogue_ (other.catalogue_)
{
}

QBComponentsFile::~QBComponentsFile() = default;

RW_DEFINE_COLLECTABLE (QBComponentsFile, classID)

void QBComponentsFile::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    const RWCollectableString tag (currentTag);
    stream << tag;
    catalogue_ = root_ != nullptr ? root_->getCurrentCatalogue() : nullptr;
    stream << static_cast<const RWCollectable*> (root_);
}

void QBComponentsFile::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    RWCollectableString tag;
    rwReadIntoSameClass (stream, tag);
    QBCompositionsMgr::instance().setFileVersion (tag);
    if (tag.compareTo (currentTag) > 0)
        return;

    QBInstrument* root = rwReadAs<QBInstrument> (stream);
    // The instrument belongs to whoever takes it from this file, never to an object inside the file.
    rwAdopt (root);
    // A root read earlier into this same object and never taken is deleted here.
    unclaimedRoot_.reset (root);
    root_ = root;
    catalogue_ = root != nullptr ? root->getCurrentCatalogue() : nullptr;
}

QBInstrument* QBComponentsFile::takeRoot()
{
    return unclaimedRoot_.release();
}

void QBComponentsFile::setFileName (const RWCString& name)
{
    static_cast<RWCString&> (fileName_) = name;
}
