#pragma once
// An element's own override of what its sequence gives it: its own stroke set, up to three names that
// replace or extend the element's texts, and a meend, a glide in pitch given by an amount in semitones
// (-8..8, 0 for none) and a curve over the element's span.
//
// The curve is a text of "pos:val;" points with rising positions from 0 to 400 across the element and
// values in percent of the amount (-100..100); a glide starts from the implicit point 0:0. The names are
// symbols of kind 5 of the catalogue; the override does not own them.
//
// An override read from a file older than "HV300" holds up to two legacy strokes (owned by the strokes
// manager) until convertStrokes turns them into its own stroke set; it owns its stroke set whenever it
// holds no legacy stroke 1.

#include <cstdint>

#include "rw/RWCString.h"
#include "rw/RWCollectable.h"
#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"

class QBFactory;
class QBInstrument;
class QBMultiStroke;
class QBRhythmicItem;
class QBStroke;

class QBSpecificSequence : public RWCollectable
{
public:
    static constexpr RWClassID classID = 157;
    // The symbol kind of the override's names.
    static constexpr unsigned nameKind = 5;

    QBSpecificSequence();
    // The defaults, with a copy of the sequence's stroke set for that element (an empty set when it has
    // none).
    QBSpecificSequence (QBRhythmicItem* sequence, int elementIndex);
    // Numbers, flag, the same symbols and curve; the legacy strokes shared. Without legacy stroke 1 a copy
    // of the stroke set, otherwise none.
    QBSpecificSequence (const QBSpecificSequence& other);
    QBSpecificSequence& operator= (const QBSpecificSequence&) = delete;
    // Deletes the stroke set when it owns it.
    ~QBSpecificSequence() override;

    RW_DECLARE_COLLECTABLE
    // name, label, text (references), number 1, number 2, strokes (reference), strike next, meend amount,
    // meend start, meend shape, number 3, curve (in place). Reading needs the catalogue being read: its
    // tag selects the older layouts and every name goes to its symbol manager. A glide of a file older
    // than "HV310" becomes a curve.
    void saveGuts (RWvostream& stream) const override;
    void restoreGuts (RWvistream& stream) override;

    // The texts of the three names, "" for none.
    RWCString getNameText() const;
    RWCString getLabelText() const;
    RWCString getElementText() const;
    // A copy of the curve text.
    RWCString getCurve() const { return curve_; }
    // Sets a glide of that many semitones (clamped to -8..8) over the second half of the element, or none
    // for 0. Either way strike next becomes false.
    void setMeend (std::int32_t amount);
    bool hasMeend() const { return meendAmount_ != 0; }
    // Makes the stroke set ready for playing with the instrument (legacy strokes converted). True.
    bool convertStrokes (QBInstrument* instrument);
    // Re-links the stroke set into the catalogue and re-interns the names there.
    void relink (QBFactory* catalogue);

    // The curve of an older glide: from `start` percent of the element, of the shape (1 a quarter circle
    // rising slowly first, 2 rising steeply first, others straight to the end), to the full amount.
    static RWCString convertedCurve (std::int32_t start, std::int32_t shape, std::int32_t amount);

    std::int32_t getMeendAmount() const { return meendAmount_; }
    std::int32_t getMeendStart() const { return meendStart_; }
    std::int32_t getMeendShape() const { return meendShape_; }
    bool getStrikeNext() const { return strikeNext_; }
    std::int32_t getNumber1() const { return number1_; }
    std::int32_t getNumber2() const { return number2_; }
    std::int32_t getNumber3() const { return number3_; }
    RWCollectableString* getNameSymbol() const { return name_; }
    RWCollectableString* getLabelSymbol() const { return label_; }
    RWCollectableString* getTextSymbol() const { return text_; }
    void setNameSymbol (RWCollectableString* symbol) { name_ = symbol; }
    void setLabelSymbol (RWCollectableString* symbol) { label_ = symbol; }
    void setTextSymbol (RWCollectableString* symbol) { text_ = symbol; }
    QBMultiStroke* getStrokes() const { return strokes_; }
    QBStroke* getLegacyStroke1() const { return legacy1_; }
    QBStroke* getLegacyStroke2() const { return legacy2_; }

private:
    RWCollectableString* name_ = nullptr;
    RWCollectableString* label_ = nullptr;
    RWCollectableString* text_ = nullptr;
    std::int32_t number1_ = -1;
    std::int32_t number2_ = -1;
    std::int32_t meendAmount_ = 0;
    std::int32_t meendStart_ = 0;
    bool strikeNext_ = true;
    std::int32_t meendShape_ = 0;
    std::int32_t number3_ = 0;
    RWCollectableString curve_;
    QBStroke* legacy2_ = nullptr;
    QBStroke* legacy1_ = nullptr;
    QBMultiStroke* strokes_ = nullptr;
};
