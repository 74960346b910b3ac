/*
 * Implements the leaf sounding event: a stroke set plus optional name and glyph texts, stored
 * after the item part. The name and glyph queries fall back to the first note of the stroke set,
 * named in a style taken from the catalogue's instrument. The marks query builds notation codes
 * for a single note from the preferences. Once a catalogue is loaded, resolveAfterLoad relinks the
 * strokes to it, initAfterLoad converts them for its instrument, and setInstrument later re-points
 * their sounds.
 */
#include "rhythm/QBMelodicStroke.h"

#include <cstdlib>
#include <string>

#include "catalogue/QBFactory.h"
#include "instruments/QBInstrument.h"
#include "notes/QBSwar.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"
#include "settings/QBPreferences.h"
#include "strokes/QBAnyStroke.h"

QBMelodicStroke::QBMelodicStroke() = default;

// The texts come through getElementName and getElementGlyphs, not from the fields. A source with
// an empty name text therefore gives its copy the name derived from its first note at copy time,
// and the copy keeps that text even if the note later changes.
QBMelodicStroke::QBMelodicStroke (const QBMelodicStroke& other)
    : QBRhythmicItem (other),
      nameText_ (other.getElementName (0)),
      glyphText_ (other.getElementGlyphs (0)),
      spareText1_ (other.spareText1_),
      spareText2_ (other.spareText2_),
      strokes_ (other.strokes_)
{
}

QBMelodicStroke::~QBMelodicStroke() = default;

RW_DEFINE_COLLECTABLE (QBMelodicStroke, classID)

void QBMelodicStroke::saveGuts (RWvostream& stream) const
{
    QBRhythmicItem::saveGuts (stream);
    // The strokes go before the texts, and restoreGuts reads them back in exactly this order.
    stream << strokes_ << nameText_ << glyphText_ << spareText1_ << spareText2_;
}

void QBMelodicStroke::restoreGuts (RWvistream& stream)
{
    QBRhythmicItem::restoreGuts (stream);
    stream >> strokes_ >> nameText_ >> glyphText_ >> spareText1_ >> spareText2_;
}

QBRhythmicItem* QBMelodicStroke::getElementItem (unsigned) const
{
    // A melodic stroke is its own leaf whatever the index, so the recursion of a sequence's
    // getElementItem through its elements ends here.
    return const_cast<QBMelodicStroke*> (this);
}

bool QBMelodicStroke::nameStyle() const
{
    const QBFactory* catalogue = getFactory();
    const QBInstrument* instrument = catalogue == nullptr ? nullptr : catalogue->getInstrument();
    // No catalogue, no instrument, or a note name style of 0 or 1 gives true; any style above 1
    // gives false.
    return instrument == nullptr || instrument->getNoteNameStyle() <= 1;
}

RWCString QBMelodicStroke::getElementName (unsigned) const
{
    if (! nameText_.isNull())
        return nameText_;
    const QBSwar* swar = strokes_.firstSwar (true);
    return swar == nullptr ? RWCString ("-") : swar->getName (nameStyle());
}

RWCString QBMelodicStroke::getElementGlyphs (unsigned) const
{
    if (! glyphText_.isNull())
        return glyphText_;
    const QBSwar* swar = strokes_.firstSwar (true);
    return swar == nullptr ? RWCString ("-") : swar->getGlyphs (nameStyle());
}

RWCString QBMelodicStroke::getElementMarks (unsigned) const
{
    const QBSwar* swar = strokes_.firstSwar (true);
    // Several strokes sounding together have no single note to mark, so no codes are drawn.
    if (strokes_.hasSeveral() || swar == nullptr)
        return RWCString();
    RWCString marks;
    const int octave = swar->getOctave();
    if (octave != 0)
    {
        marks += octave > 0 ? QBPreferences::getOctaveUpPrefix() : QBPreferences::getOctaveDownPrefix();
        // The count is written as an absolute value, so octave -2 and octave +2 differ only in
        // their prefix.
        marks += std::to_string (std::abs (octave)).c_str();
        marks += QBPreferences::getSeparatorChar();
    }
    if (swar->isKomal())
        marks += QBPreferences::getKomalCode();
    if (swar->isTivra())
        marks += QBPreferences::getTivraCode();
    return marks;
}

int QBMelodicStroke::getKindCode() const
{
    return 8;
}

QBRhythmicItem* QBMelodicStroke::clone() const
{
    return new QBMelodicStroke (*this);
}

bool QBMelodicStroke::hasSameRhythm (const QBRhythmicItem* other) const
{
    // Any non-sequence item counts as having the same rhythm as this single event; a null item or
    // any sequence does not.
    return other != nullptr && ! other->isSequence();
}

void QBMelodicStroke::resolveAfterLoad()
{
    // An item with no folder, or whose folder has no catalogue, leaves its strokes linked as they
    // were.
    if (QBFactory* catalogue = getFactory())
        strokes_.relink (catalogue);
}

QBMultiStroke* QBMelodicStroke::getElementStrokes (int)
{
    return &strokes_;
}

bool QBMelodicStroke::initAfterLoad()
{
    const QBFactory* catalogue = getFactory();
    // When there is no catalogue or no instrument, a null instrument is passed to the conversion.
    strokes_.convertStrokes (catalogue == nullptr ? nullptr : catalogue->getInstrument());
    return true;
}

void QBMelodicStroke::setInstrument (QBInstrument* instrument)
{
    strokes_.relinkSounds (instrument);
}

void QBMelodicStroke::setNameText (const RWCString& text)
{
    // Assigns through the string base so the collectable field stays the same object; an empty
    // text brings back the name derived from the first note.
    static_cast<RWCString&> (nameText_) = text;
}

void QBMelodicStroke::setGlyphText (const RWCString& text)
{
    static_cast<RWCString&> (glyphText_) = text;
}
