/*
 * Orders, hashes and compares tali and khali markers by beat position, and stores only that
 * position. The two subclasses differ only in name, khali flag and clone type.
 */
#include "rhythm/QBBar.h"

#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"

int QBBar::compareTo (const RWCollectable* other) const
{
    const auto* bar = dynamic_cast<const QBBar*> (other);
    if (bar == nullptr)
        return RWCollectable::compareTo (other);
    if (isEqual (bar))
        return 0;
    // Unequal positions reach here: 3/2 against 5/4 gives 1, and 5/4 against 3/2 gives -1.
    return position_ >= bar->position_ ? 1 : -1;
}

unsigned QBBar::hash() const
{
    // Positions 3 and 7/2 both hash to 3; isEqual tells them apart.
    return static_cast<unsigned> (position_.intValue());
}

bool QBBar::isEqual (const RWCollectable* other) const
{
    const auto* bar = dynamic_cast<const QBBar*> (other);
    return bar != nullptr && position_.getNumerator() == bar->position_.getNumerator()
           && position_.getDenominator() == bar->position_.getDenominator();
}

void QBBar::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    stream << position_;
}

void QBBar::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    stream >> position_;
    // Without this, isEqual, which compares raw terms, would see two spellings of one beat as
    // different markers.
    position_.reduce();
}

RW_DEFINE_COLLECTABLE (QBTali, classID)

RWCString QBTali::getName() const
{
    return "Tali";
}

bool QBTali::isKhali() const
{
    return false;
}

QBBar* QBTali::clone() const
{
    return new QBTali (*this);
}

RW_DEFINE_COLLECTABLE (QBKhali, classID)

RWCString QBKhali::getName() const
{
    return "Khali";
}

bool QBKhali::isKhali() const
{
    return true;
}

QBBar* QBKhali::clone() const
{
    return new QBKhali (*this);
}
