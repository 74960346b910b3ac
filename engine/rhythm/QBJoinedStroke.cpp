/*
 * Keeps one rhythmic element made of glyph text, name text and a set of strokes. Catalogues before
 * "HV300" store two single strokes and a placeholder instead of the set. restoreGuts keeps those
 * strokes aside, and initAfterLoad later turns them into the set. resolveAfterLoad relinks the set
 * to the owning catalogue.
 */
#include "rhythm/QBJoinedStroke.h"

#include "catalogue/QBFactory.h"
#include "persist/QBReadingContext.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWReadError.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"
#include "strokes/QBAnyStroke.h"
#include "strokes/QBStroke.h"

QBJoinedStroke::QBJoinedStroke() = default;

QBJoinedStroke::QBJoinedStroke (const QBJoinedStroke& other)
    : QBRhythmicItem (other),
      glyphText_ (other.glyphText_),
      nameText_ (other.nameText_),
      legacyStroke1_ (other.legacyStroke1_),
      legacyStroke2_ (other.legacyStroke2_),
      strokes_ (other.strokes_)
{
}

QBJoinedStroke::~QBJoinedStroke() = default;

RW_DEFINE_COLLECTABLE (QBJoinedStroke, classID)

void QBJoinedStroke::saveGuts (RWvostream& stream) const
{
    QBRhythmicItem::saveGuts (stream);
    stream << glyphText_ << nameText_ << strokes_;
}

void QBJoinedStroke::restoreGuts (RWvistream& stream)
{
    // The catalogue being read is the item's own: its folder may be nil.
    const QBFactory* catalogue = QBRestoringCatalogueSlot();
    if (catalogue == nullptr)
        throw RWReadError ("a joined stroke read outside a catalogue");
    // The version is taken before any field is read, because the legacy layout puts the two
    // strokes right after the base fields.
    const bool legacy = catalogue->getVersion().compareTo ("HV300") < 0;
    QBRhythmicItem::restoreGuts (stream);
    if (legacy)
    {
        legacyStroke1_ = rwReadAs<QBStroke> (stream);
        legacyStroke2_ = rwReadAs<QBStroke> (stream);
    }
    stream >> glyphText_ >> nameText_;
    if (legacy)
    {
        RWCollectableInt placeholder;
        // Older layouts keep an int where the stroke set now sits; it is read and discarded, and
        // initAfterLoad builds strokes_ later.
        stream >> placeholder;
    }
    else
    {
        stream >> strokes_;
    }
}

QBRhythmicItem* QBJoinedStroke::getElementItem (unsigned) const
{
    // The item is its own single element, so every index answers with this item.
    return const_cast<QBJoinedStroke*> (this);
}

RWCString QBJoinedStroke::getElementName (unsigned) const
{
    return nameText_;
}

int QBJoinedStroke::getKindCode() const
{
    return 2;
}

QBRhythmicItem* QBJoinedStroke::clone() const
{
    return new QBJoinedStroke (*this);
}

bool QBJoinedStroke::hasSameRhythm (const QBRhythmicItem* other) const
{
    // Any single item matches, whatever its strokes; only sequences differ.
    return other != nullptr && ! other->isSequence();
}

void QBJoinedStroke::resolveAfterLoad()
{
    if (QBFactory* catalogue = getFactory())
        strokes_.relink (catalogue);
}

QBMultiStroke* QBJoinedStroke::getElementStrokes (int)
{
    return &strokes_;
}

bool QBJoinedStroke::initAfterLoad()
{
    // Items read in the current layout have no legacy strokes and keep the set as read.
    if (legacyStroke1_ == nullptr && legacyStroke2_ == nullptr)
        return true;
    const QBFactory* catalogue = getFactory();
    // Without a catalogue, the conversion gets a null instrument.
    QBInstrument* instrument = catalogue == nullptr ? nullptr : catalogue->getInstrument();
    strokes_.clearStrokes();
    for (const QBStroke* legacy : { legacyStroke1_, legacyStroke2_ })
        if (legacy != nullptr)
            if (QBAnyStroke* stroke = legacy->toAnyStroke (instrument))
                strokes_.addUnlessEqual (stroke);
    // Clearing the pointers makes a second call leave the set alone.
    legacyStroke1_ = legacyStroke2_ = nullptr;
    return true;
}

RWCString QBJoinedStroke::getElementGlyphs (unsigned) const
{
    return glyphText_;
}

void QBJoinedStroke::setInstrument (QBInstrument* instrument)
{
    strokes_.relinkSounds (instrument);
}

void QBJoinedStroke::setNameText (const RWCString& text)
{
    // Assigns through the string base, so the text changes while the collectable object stays the
    // same.
    static_cast<RWCString&> (nameText_) = text;
}

void QBJoinedStroke::setGlyphText (const RWCString& text)
{
    static_cast<RWCString&> (glyphText_) = text;
}
