/*
 * Folders get their identity in hashed sets from their path alone: hash, order and equality all
 * read getPath. A folder and a QBFolderKey built from the same path therefore collide and compare
 * equal. Reading binds the folder to the catalogue being restored and refills only its
 * sub-folders.
 */
#include "catalogue/QBFolder.h"

#include "catalogue/QBCatalogueIdentity.h"
#include "catalogue/QBSubFolder.h"
#include "persist/QBReadingContext.h"
#include "persist/QBOwnedMembers.h"
#include "rw/RWObjectIO.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

QBFolder::QBFolder() : catalogue_ (QBRestoringCatalogueSlot()) {}

QBFolder::QBFolder (const QBFolder& other) : RWCollectable (other), catalogue_ (other.catalogue_) {}

QBFolder::~QBFolder()
{
    // Removes this folder from the identity table, so that it holds no address of a destroyed
    // folder.
    QBCatalogueIdentity::forget (this);
}

int QBFolder::compareTo (const RWCollectable* other) const
{
    const auto* folder = dynamic_cast<const QBFolder*> (other);
    // Against a non-folder the base ordering decides; paths are compared only between folders.
    if (folder == nullptr)
        return RWCollectable::compareTo (other);
    return getPath().compareTo (folder->getPath());
}

unsigned QBFolder::hash() const
{
    // The path, as equality: folders of one name under many parents spread over the buckets.
    RWCStringHash h;
    // Goes through the virtual addPathTo, so a sub-folder can feed its components without joining
    // them. Each override must add exactly the bytes of getPath, or a QBFolderKey of the same path
    // would hash to another bucket.
    addPathTo (h);
    return h.value();
}

void QBFolder::addPathTo (RWCStringHash& hash) const
{
    hash.add (getPath());
}

bool QBFolder::isEqual (const RWCollectable* other) const
{
    const auto* folder = dynamic_cast<const QBFolder*> (other);
    return folder != nullptr && getPath() == folder->getPath();
}

void QBFolder::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    stream << subFolders_;
}

void QBFolder::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    // Binds to the catalogue being restored now, replacing whatever the folder held; null when no
    // catalogue is being restored.
    catalogue_ = QBRestoringCatalogueSlot();
    items_.clear();
    // Only sub-folders are stored, so the items set stays empty after reading.
    QBReadListedMembers<QBSubFolder> (stream, subFolders_);
}
