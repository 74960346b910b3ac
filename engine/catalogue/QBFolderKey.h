#pragma once
// A probe for folder look-ups: hashes like the folder whose path is `key` and equals it.

#include "catalogue/QBFolder.h"
#include "rw/RWCollectableString.h"

class QBFolderKey : public QBFolder
{
public:
    explicit QBFolderKey (const RWCString& key);

    // The key unchanged.
    RWCString getPath() const override;
    // The last component of the key: without its last character (the trailing backslash or colon), the
    // text after the last backslash or, failing that, the last colon; "" for an empty key.
    RWCString getName() const override;
    bool isRoot() const override;

private:
    RWCollectableString key_;
};
