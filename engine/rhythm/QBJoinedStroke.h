#pragma once
// The older form of a sounding event: two strokes of the legacy model, turned into a stroke set once the
// catalogue is attached to its instrument.

#include "rhythm/QBRhythmicItem.h"
#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"
#include "strokes/QBMultiStroke.h"

class QBStroke;

class QBJoinedStroke : public QBRhythmicItem
{
public:
    static constexpr RWClassID classID = 102;

    QBJoinedStroke();
    // The item copy, the texts, a copy of every stroke; the legacy strokes shared.
    QBJoinedStroke (const QBJoinedStroke& other);
    ~QBJoinedStroke() override;

    RW_DECLARE_COLLECTABLE

    // The item part, the glyph and name texts, the strokes (each in place). A catalogue older than
    // "HV300" stores the two legacy stroke references before the texts and a placeholder for the strokes.
    // Reading requires the catalogue being read.
    void saveGuts (RWvostream& stream) const override;
    void restoreGuts (RWvistream& stream) override;

    QBRhythmicItem* getElementItem (unsigned index) const override;
    RWCString getElementName (unsigned index) const override;
    int getKindCode() const override;
    QBRhythmicItem* clone() const override;
    bool hasSameRhythm (const QBRhythmicItem* other) const override;
    void resolveAfterLoad() override;
    QBMultiStroke* getElementStrokes (int index) override;
    // With legacy strokes: the stroke set becomes their conversions for the catalogue's instrument and the
    // legacy references are dropped. Without: the stroke set read stays. True.
    bool initAfterLoad() override;
    RWCString getElementGlyphs (unsigned index) const override;
    void setInstrument (QBInstrument* instrument) override;

    QBMultiStroke& getStrokes() { return strokes_; }
    QBStroke* getLegacyStroke1() const { return legacyStroke1_; }
    QBStroke* getLegacyStroke2() const { return legacyStroke2_; }
    void setNameText (const RWCString& text);
    void setGlyphText (const RWCString& text);

private:
    RWCollectableString glyphText_;
    RWCollectableString nameText_;
    QBStroke* legacyStroke1_ = nullptr;
    QBStroke* legacyStroke2_ = nullptr;
    QBMultiStroke strokes_;
};
