#include "catalogue/QBFolderKey.h"

QBFolderKey::QBFolderKey(const RWCString& key) : key_(key) {
    setCatalogue(nullptr);
}

RWCString QBFolderKey::getPath() const {
    return key_;
}

RWCString QBFolderKey::getName() const {
    if (key_.isNull())
        return key_;
    const RWCString shortened = key_.subString(0, key_.length() - 1);
    std::ptrdiff_t cut = shortened.last('\\');
    if (cut < 0)
        cut = shortened.last(':');
    if (cut < 0)
        return shortened;
    const std::size_t from = static_cast<std::size_t>(cut) + 1;
    return shortened.subString(from, shortened.length() - from);
}

bool QBFolderKey::isRoot() const {
    return false;
}
