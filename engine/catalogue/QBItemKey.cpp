/*
 * An item carrying only a full name. Its hash and name derive from the key text, and its copies
 * carry the same text, so it can probe item sets by full name.
 */
#include "catalogue/QBItemKey.h"

#include "catalogue/QBKeyText.h"

QBItemKey::QBItemKey (const RWCString& key) : key_ (key) {}

RWCollectable* QBItemKey::copy() const
{
    return new QBItemKey (key_);
}

unsigned QBItemKey::hash() const
{
    return key_.hash();
}

RWCString QBItemKey::getFullName() const
{
    return key_;
}

RWCString QBItemKey::getName() const
{
    return lastKeyComponent (key_);
}

QBRhythmicItem* QBItemKey::clone() const
{
    return new QBItemKey (key_);
}

// Nothing to resolve: the key holds no references to other objects.
void QBItemKey::resolveAfterLoad() {}
