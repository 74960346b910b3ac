/*
 * Streams a sound record, and orders, compares and hashes it by its name alone. The reference and
 * the list's elements are read as shared objects, and the sound never deletes them.
 */
#include "sounds/QBSound.h"

#include "persist/QBUnownedObjects.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"

QBSound::QBSound() = default;

QBSound::~QBSound()
{
    // clear only removes the pointers; the elements stay alive because the sound does not own
    // them.
    list_.clear();
}

RW_DEFINE_COLLECTABLE (QBSound, classID)

int QBSound::compareTo (const RWCollectable* other) const
{
    // Against an object of another class, the base compareTo's address order is used and a tie
    // becomes 1, so such an object never compares as equal.
    const auto* sound = dynamic_cast<const QBSound*> (other);
    if (sound == nullptr)
    {
        const int byAddress = RWCollectable::compareTo (other);
        return byAddress != 0 ? byAddress : 1;
    }
    return name_.compareTo (&sound->name_);
}

unsigned QBSound::hash() const
{
    // Hashing the name alone keeps hash consistent with isEqual, which also looks only at the
    // name.
    return name_.hash();
}

bool QBSound::isEqual (const RWCollectable* other) const
{
    const auto* sound = dynamic_cast<const QBSound*> (other);
    return sound != nullptr && name_.isEqual (&sound->name_);
}

void QBSound::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    rwWriteObject (stream, &name_);
    rwWriteObject (stream, &text2_);
    rwWriteObject (stream, &text3_);
    rwWriteObject (stream, &value1_);
    rwWriteObject (stream, &value2_);
    rwWriteObject (stream, &value3_);
    rwWriteObject (stream, &value4_);
    rwWriteObject (stream, &value5_);
    // The list's elements go out as object references after the five numbers; plainValue_ is never
    // written.
    rwWriteObject (stream, &list_);
    rwWriteObject (stream, reference_);
}

void QBSound::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    rwReadInto (stream, name_);
    rwReadInto (stream, text2_);
    rwReadInto (stream, text3_);
    rwReadInto (stream, value1_);
    rwReadInto (stream, value2_);
    rwReadInto (stream, value3_);
    rwReadInto (stream, value4_);
    rwReadInto (stream, value5_);
    rwReadInto (stream, list_);
    reference_ = rwReadObject (stream);
    // The sound owns neither (copies share them); what nobody else in the file owns is kept for it.
    for (RWCollectable* element : list_)
        QBUnownedObjects::keepIfUnclaimed (element);
    QBUnownedObjects::keepIfUnclaimed (reference_);
}
