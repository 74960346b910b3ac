/*
 * Writes an expression point as three integers. It reads a point back in one of two layouts,
 * chosen by the tag of the catalogue being restored.
 */
#include "loops/QBSequencedPoint.h"

#include "fraction/GTFraction.h"
#include "persist/QBCatalogueTag.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWReadError.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

QBSequencedPoint::QBSequencedPoint() = default;

QBSequencedPoint::QBSequencedPoint (std::int32_t unit, std::int32_t percent, std::int32_t value)
    : unit_ (unit),
      percent_ (percent),
      value_ (value)
{
}

QBSequencedPoint::QBSequencedPoint (const QBSequencedPoint& other) = default;

QBSequencedPoint& QBSequencedPoint::operator= (const QBSequencedPoint& other) = default;

QBSequencedPoint::~QBSequencedPoint() = default;

RW_DEFINE_COLLECTABLE (QBSequencedPoint, classID)

void QBSequencedPoint::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    stream << unit_;
    stream << percent_;
    stream << value_;
}

void QBSequencedPoint::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    RWCString tag;
    // This check comes after the base class is read but before any field, so when it throws, the
    // point keeps its earlier numbers.
    if (! QBRestoringCatalogueTag (tag))
        throw RWReadError ("expression point found outside a catalogue");
    // Tags compare as text: "HV210" sorts before "HV304" and so takes the older layout.
    if (tag.compareTo ("HV304") < 0)
    {
        // Older points hold a position of another kind, which is dropped.
        GTFraction dropped;
        rwReadIntoSameClass (stream, dropped);
        stream >> value_;
        return;
    }
    stream >> unit_;
    stream >> percent_;
    // Newer catalogues are read in the same order saveGuts writes: unit, percent, value.
    stream >> value_;
}
