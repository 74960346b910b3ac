#pragma once
// The base of the items that are ordered lists of elements (cycles and patterns): the elements with their
// shares of the whole, the tempo, the display and played lengths in beats, the classification symbols and
// tags of the catalogue, the expression curve, and the play window of a sequence played as an element.

#include <cstdint>
#include <vector>

#include "fraction/GTFraction.h"
#include "rhythm/QBRhythmicItem.h"
#include "rw/RWCollectableString.h"
#include "rw/RWOrdered.h"
#include "rw/RWSet.h"

class QBInstrumentTrack;
class QBLoopRange;
class QBSequencedItem;
class QBSequencedPoint;

class QBRhythmicSequence : public QBRhythmicItem
{
public:
    // Tempo 120/1; length, current length and WrapAt 16/1; view scale 1/1; spare number 1, spare fraction
    // 1/1; no play window (-1/1); no elements.
    QBRhythmicSequence();
    // The item copy; tempo and tempo classes, binary name, play window, lengths, view scale and symbols
    // copied; the expression points and elements deep-copied (the elements' items list this sequence); the
    // tags shared (the same symbols); no loop ranges, no linked sequence.
    QBRhythmicSequence (const QBRhythmicSequence& other);
    // Deletes the elements, the expression points and the loop ranges; lets go of the tags and symbols:
    // they belong to the catalogue's symbol manager.
    ~QBRhythmicSequence() override;

    // The item part; length, elements, current length, WrapAt, view scale; symbols 1, 4, 0, 2; a nil
    // legacy tag; tempo, loop ranges; tempo classes, expression points (from "HV300"); spare number (from
    // "HV310"); tags, spare fraction, binary name, play window (from "HV311"); the linked sequence in files
    // of "HV313" on. The gates compare the version tag of the catalogue being read, the last one that of
    // the file being read or written. Reading requires the catalogue being read; it fails on a length or
    // current length of 0 or below and on an element that is nil or plays no element of its item, and
    // repairs a WrapAt of 0 or below (or with a stored denominator 0) to the length.
    void saveGuts (RWvostream& stream) const override;
    void restoreGuts (RWvistream& stream) override;

    bool usesItem (const QBRhythmicItem* item) const override;
    bool isSequence() const override;
    QBRhythmicItem* getElementItem (unsigned index) const override;
    RWCString getElementName (unsigned index) const override;
    bool hasSameRhythm (const QBRhythmicItem* other) const override;
    void resolveAfterLoad() override;
    int getLoopRangeNumber3 (unsigned index) const override;
    int getLoopRangeNumber1 (unsigned index) const override;
    QBMultiStroke* getElementStrokes (int index) override;
    RWCString getElementMarks (unsigned index) const override;
    // Tempo classes from the tempo or from a leading "#T:" directive of the description, the elements'
    // strokes readied for the catalogue's instrument, the loop ranges deleted; true.
    bool initAfterLoad() override;
    RWCString getElementGlyphs (unsigned index) const override;
    void setInstrument (QBInstrument* instrument) override;
    QBSpecificSequence* getElementOverride (unsigned index) const override;

    virtual bool isCycle() const = 0;
    virtual void emptyHook (int first, int second, int third);
    // Renders one cycle of the sequence into the track from cycle position `cyclePosition` at `speed`;
    // answers the length rendered.
    virtual GTFraction render (QBInstrumentTrack* track, const GTFraction& cyclePosition, const GTFraction& speed);
    // Plays the elements of `sub` whose shares start in [from, to) across `span` (a share of this sequence,
    // already divided by the speed) from `start`: spread over the whole span, or each at its share of the
    // whole of `sub` scaled to the span. Strokes struck, no glides, no cell markers; nothing for a stored
    // item.
    void renderWindow (QBInstrumentTrack* track, int trackIndex, const GTFraction& cyclePosition,
                       const QBRhythmicSequence* sub, const GTFraction& span, const GTFraction& from,
                       const GTFraction& to, GTFraction start, const GTFraction& speed, bool spread) const;

    void setDescription (const RWCString& text) { setDescriptionText (text); }
    GTFraction getTempo() const { return tempo_; }
    void setTempo (const GTFraction& tempo) { tempo_ = tempo; }
    GTFraction getWrapAt() const { return wrapAt_; }
    GTFraction getLength() const { return length_; }
    GTFraction getCurrentLength() const { return currentLength_; }
    // Length, current length and WrapAt (each above 0).
    void setLength (const GTFraction& length);
    void setCurrentLength (const GTFraction& length) { currentLength_ = length; }
    void setWrapAt (const GTFraction& wrapAt) { wrapAt_ = wrapAt; }
    GTFraction getViewScale() const { return viewScale_; }
    void setViewScale (const GTFraction& scale) { viewScale_ = scale; }
    RWCString getBinaryName() const { return binaryName_; }
    void setBinaryName (const RWCString& name);
    void setPlayWindow (const GTFraction& window) { playWindow_ = window; }
    std::int32_t getSpareNumber() const { return spareNumber_; }
    void setSpareNumber (std::int32_t number) { spareNumber_ = number; }
    GTFraction getSpareFraction() const { return spareFraction_; }
    void setSpareFraction (const GTFraction& fraction) { spareFraction_ = fraction; }
    void setTempoClasses (std::uint32_t low, std::uint32_t high);
    std::int32_t getExpressionStartElement() const { return expressionStartElement_; }
    // QBSequencedPoint, owned.
    const RWOrdered& getExpressionPoints() const { return expressionPoints_; }
    void appendExpressionPoint (QBSequencedPoint* point);
    // Symbols of the catalogue's symbol manager (kind 3), not owned.
    const RWOrdered& getTags() const { return tags_; }
    void appendTag (RWCollectableString* tag) { tags_.insert (tag); }
    // QBLoopRange, owned; deleted when the loading completes.
    const RWSet& getLoopRanges() const { return loopRanges_; }
    void addLoopRange (QBLoopRange* range);
    QBRhythmicSequence* getLinkedSequence() const { return linkedSequence_; }
    void setLinkedSequence (QBRhythmicSequence* sequence) { linkedSequence_ = sequence; }
    // The symbol of kind 0, 1, 2 or 4 (of the catalogue's symbol manager, not owned), or null.
    RWCollectableString* getSymbol (unsigned kind) const;
    void setSymbol (unsigned kind, RWCollectableString* symbol);

    std::size_t elementCount() const { return elements_.entries(); }
    // Element i; RWBoundsError past the end.
    QBSequencedItem* getElement (std::size_t i) const;
    // Takes the element over: appends it, becomes its owner and computes its times.
    void appendElement (QBSequencedItem* element);
    // Removes element i and deletes it; RWBoundsError past the end.
    void removeElementAt (std::size_t i);

    // The sum of the shares of elements 0..n-1 (n at most the element count), and of all of them. The
    // sums are kept as they are asked for, so that asking for every element in turn costs one addition
    // each; each is the running sum of the shares in order (GTFractionError where it does not fit).
    GTFraction sumFractions (std::size_t n) const;
    GTFraction totalFraction() const;
    // Divides every share by the total, so that they add up to 1; nothing when the total is 0.
    void normalizeElementFractions();
    // An element's share changed: the sums kept are dropped.
    void sharesChanged() const { shareSums_.clear(); }
    // The element that plays at position p (a share of the whole), and where it starts; past the end the
    // element count, start then being the total.
    std::size_t elementIndexAtPosition (const GTFraction& p, GTFraction& start) const;
    // The element at 1-based beat b.
    std::size_t elementIndexAtBeat (const GTFraction& b) const;
    // The stretch of elements around i that play consecutive elements of one sub-sequence.
    void findConsecutiveRun (std::size_t i, std::size_t& first, std::size_t& last) const;
    // The first tag whose text equals `text` exactly, else null.
    RWCollectableString* findTag (const RWCString& text) const;
    // The first loop range with start <= i <= end, else null.
    QBLoopRange* findLoopRange (unsigned i) const;
    // fromLink false: the play window; true: the linked sequence's, -1/1 without one.
    GTFraction getPlayWindow (bool fromLink) const;
    // Turns the joins of elements read from old files into glides on the element before them.
    void convertLegacyJoins();
    // Element i's label.
    RWCString getElementLabel (std::size_t i) const;

    // The tempo classes (0..6) for which the sequence is offered as a practice cycle.
    std::uint32_t getTempoClassLow() const { return tempoClassLow_; }
    std::uint32_t getTempoClassHigh() const { return tempoClassHigh_; }

protected:
    std::uint32_t tempoClassLow_ = 0;
    std::uint32_t tempoClassHigh_ = 0;
    // Tag symbols (kind 3 of the catalogue's symbol manager), not owned.
    RWOrdered tags_;

private:
    void deleteOwned();

    GTFraction tempo_ { 120, 1 };
    RWOrdered expressionPoints_; // QBSequencedPoint, owned
    std::int32_t expressionStartElement_ = -1;
    std::int32_t spareNumber_ = 1;
    GTFraction spareFraction_ { 1, 1 };
    RWCollectableString binaryName_;
    GTFraction playWindow_ { -1, 1 };
    QBRhythmicSequence* linkedSequence_ = nullptr;
    GTFraction wrapAt_ { 16, 1 };
    RWOrdered elements_; // QBSequencedItem, owned
    // The sums of the shares of elements 0..k-1 for k = 0, 1, ... as far as asked for.
    mutable std::vector<GTFraction> shareSums_;
    GTFraction length_ { 16, 1 };
    GTFraction currentLength_ { 16, 1 };
    GTFraction viewScale_ { 1, 1 };
    RWCollectableString* symbol0_ = nullptr;
    RWCollectableString* symbol1_ = nullptr;
    RWCollectableString* symbol2_ = nullptr;
    RWCollectableString* symbol4_ = nullptr;
    RWSet loopRanges_; // QBLoopRange, owned
};
