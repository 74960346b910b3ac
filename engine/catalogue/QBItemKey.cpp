#include "catalogue/QBItemKey.h"

QBItemKey::QBItemKey(const RWCString& key) : key_(key) {}

RWCollectable* QBItemKey::copy() const {
    return new QBItemKey(key_);
}

RWCString QBItemKey::getFullName() const {
    return key_;
}

RWCString QBItemKey::getName() const {
    std::ptrdiff_t cut = key_.last('\\');
    if (cut < 0)
        cut = key_.last(':');
    if (cut < 0)
        return key_;
    const std::size_t from = static_cast<std::size_t>(cut) + 1;
    return key_.subString(from, key_.length() - from);
}

QBRhythmicItem* QBItemKey::clone() const {
    return new QBItemKey(key_);
}

void QBItemKey::resolveAfterLoad() {}
