#pragma once
// The leaf of the rhythm model: one sounding event, a set of strokes that sound together, with texts that
// name it. With empty texts it names itself from the note of its first stroke.

#include "rhythm/QBRhythmicItem.h"
#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"
#include "strokes/QBMultiStroke.h"

class QBMelodicStroke : public QBRhythmicItem
{
public:
    static constexpr RWClassID classID = 158;

    QBMelodicStroke();
    // The item copy; the name and glyph texts are those the source shows (derived from its note when its
    // own are empty); the spare texts and a copy of every stroke.
    QBMelodicStroke (const QBMelodicStroke& other);
    ~QBMelodicStroke() override;

    RW_DECLARE_COLLECTABLE

    // The item part, the strokes in place, the name, glyph and spare texts in place.
    void saveGuts (RWvostream& stream) const override;
    void restoreGuts (RWvistream& stream) override;

    QBRhythmicItem* getElementItem (unsigned index) const override;
    // The name text; else the name of the first stroke's note (in the catalogue instrument's style); else "-".
    RWCString getElementName (unsigned index) const override;
    int getKindCode() const override;
    QBRhythmicItem* clone() const override;
    bool hasSameRhythm (const QBRhythmicItem* other) const override;
    void resolveAfterLoad() override;
    QBMultiStroke* getElementStrokes (int index) override;
    // Octave up "1"+n+"{" or down "2"+|n|+"{", then komal "00{", then tivra "01{", for the note of a single
    // stroke; "" for several strokes or none.
    RWCString getElementMarks (unsigned index) const override;
    bool initAfterLoad() override;
    RWCString getElementGlyphs (unsigned index) const override;
    void setInstrument (QBInstrument* instrument) override;

    QBMultiStroke& getStrokes() { return strokes_; }
    const QBMultiStroke& getStrokes() const { return strokes_; }
    void setNameText (const RWCString& text);
    void setGlyphText (const RWCString& text);
    RWCString getNameText() const { return nameText_; }
    RWCString getGlyphText() const { return glyphText_; }
    RWCString getSpareText1() const { return spareText1_; }
    RWCString getSpareText2() const { return spareText2_; }

private:
    // true (Hindustani names) unless the catalogue's instrument asks for another style.
    bool nameStyle() const;

    RWCollectableString nameText_;
    RWCollectableString glyphText_;
    RWCollectableString spareText1_;
    RWCollectableString spareText2_;
    QBMultiStroke strokes_;
};
