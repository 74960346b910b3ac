/*
 * Hash and equality come from the stored key, with no parent or sets consulted. The constructor
 * clears the catalogue the base took from the restoring slot.
 */
#include "catalogue/QBFolderKey.h"

#include "catalogue/QBKeyText.h"

QBFolderKey::QBFolderKey (const RWCString& key) : key_ (key)
{
    setCatalogue (nullptr);
}

RWCString QBFolderKey::getPath() const
{
    return key_;
}

RWCString QBFolderKey::getName() const
{
    if (key_.isNull())
        return key_;
    // Drops the trailing separator first: "Root:A\B\" gives "B", and "Root:" gives "Root".
    return lastKeyComponent (key_.subString (0, key_.length() - 1));
}

bool QBFolderKey::isRoot() const
{
    return false;
}
