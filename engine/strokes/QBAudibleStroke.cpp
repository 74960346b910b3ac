/*
 * Keeps an old sound record with an emphasis and a pitch offset held as collectable ints, and
 * gives the stroke its identity operations. hash and compareTo go by the sound's name alone, while
 * isEqual also needs the same class, emphasis and pitch offset. saveGuts writes the base stroke,
 * the sound and the two values; subclasses read them back through restoreSoundAndValues in that
 * same order.
 */
#include "strokes/QBAudibleStroke.h"

#include "rw/RWObjectIO.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"
#include "sounds/QBSound.h"
#include "strokes/QBStrokesManager.h"

QBAudibleStroke::QBAudibleStroke() = default;

QBAudibleStroke::QBAudibleStroke (QBSound* sound, const RWCollectableInt& emphasis, const RWCollectableInt& pitchOffset)
    : emphasis_ (emphasis.value()),
      pitchOffset_ (pitchOffset.value()),
      sound_ (sound)
{
}

// The values come through the source's virtual getters, so they are whatever the source's class
// returns for them.
QBAudibleStroke::QBAudibleStroke (const QBAudibleStroke& other)
    : QBStroke (other),
      emphasis_ (other.getEmphasis().value()),
      pitchOffset_ (other.getPitchOffset().value()),
      sound_ (other.getSound())
{
}

int QBAudibleStroke::compareTo (const RWCollectable* other) const
{
    const auto* stroke = dynamic_cast<const QBAudibleStroke*> (other);
    if (stroke == nullptr)
        return RWCollectable::compareTo (other);
    return getName().compareTo (stroke->getName());
}

unsigned QBAudibleStroke::hash() const
{
    // Only the name is hashed, so strokes that differ only in emphasis or pitch offset share a
    // hash and are told apart by isEqual.
    return getName().hash();
}

bool QBAudibleStroke::isEqual (const RWCollectable* other) const
{
    const auto* stroke = dynamic_cast<const QBAudibleStroke*> (other);
    // Strokes of different classes are different strokes (a left and a right stroke may share a name).
    return stroke != nullptr && stroke->isA() == isA() && getName() == stroke->getName()
           && emphasis_.value() == stroke->emphasis_.value() && pitchOffset_.value() == stroke->pitchOffset_.value();
}

void QBAudibleStroke::saveGuts (RWvostream& stream) const
{
    QBStroke::saveGuts (stream);
    // The order here must match restoreSoundAndValues: base stroke, sound, emphasis, pitch offset.
    stream << static_cast<const RWCollectable*> (sound_);
    stream << emphasis_ << pitchOffset_;
}

void QBAudibleStroke::restoreSoundAndValues (RWvistream& stream, void (QBStrokesManager::*registerSound) (QBSound*))
{
    QBStroke::restoreGuts (stream);
    // The member-function pointer picks which of the manager's sound dictionaries records the
    // sound; a null sound is passed on, and the manager's registerSound ignores it.
    sound_ = rwReadAs<QBSound> (stream);
    (QBStrokesManager::instance().*registerSound) (sound_);
    stream >> emphasis_ >> pitchOffset_;
}

RWCollectableString QBAudibleStroke::getName() const
{
    return sound_ == nullptr ? RWCollectableString() : sound_->getName();
}

bool QBAudibleStroke::isAudible() const
{
    return true;
}

void QBAudibleStroke::setEmphasis (const RWCollectableInt& emphasis)
{
    emphasis_.value (emphasis.value());
}

void QBAudibleStroke::setPitchOffset (const RWCollectableInt& pitchOffset)
{
    pitchOffset_.value (pitchOffset.value());
}
