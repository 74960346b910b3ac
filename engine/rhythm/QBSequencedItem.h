#pragma once
// One element of a rhythmic sequence: a share of the sequence's whole that plays one element of another
// item (a stroke, or an element of another sequence), optionally with an override of its own (own strokes,
// texts and a meend glide). The element is listed in its item's users for as long as it refers to it.

#include <cstdint>

#include "fraction/GTFraction.h"
#include "rw/RWCollectable.h"
#include "rw/RWCString.h"
#include "rw/RWDefineCollectable.h"

class QBFactory;
class QBInstrument;
class QBInstrumentTrack;
class QBMultiStroke;
class QBRhythmicItem;
class QBRhythmicSequence;
class QBSpecificSequence;

class QBSequencedItem : public RWCollectable
{
public:
    static constexpr RWClassID classID = 111;
    // Labels longer than this are cut, ending in "...".
    static constexpr std::size_t maxLabelLength = 159;

    QBSequencedItem();
    // Plays element `index` of `item` for `fraction` of the owner's whole; registers `owner` with the item.
    QBSequencedItem (QBRhythmicItem* item, unsigned index, const GTFraction& fraction, QBRhythmicSequence* owner);
    // The same item, index, share, owner and computed times, no legacy join, an own copy of the override;
    // the item lists the owner once more.
    QBSequencedItem (const QBSequencedItem& other);
    QBSequencedItem& operator= (const QBSequencedItem&) = delete;
    // Deletes the override; the item drops the owner from its users, unless the catalogue is emptying
    // itself or a read is under way (a failed read deletes what it made in no particular order).
    ~QBSequencedItem() override;

    RW_DECLARE_COLLECTABLE

    // item (reference), index (unsigned short), fraction (in place), override (reference); a multi-root
    // catalogue older than "HV300" adds a legacy join reference. Reading requires the catalogue being read,
    // a rhythmic item and a share above 0.
    void saveGuts (RWvostream& stream) const override;
    void restoreGuts (RWvistream& stream) override;

    QBRhythmicItem* getItem() const { return item_; }
    unsigned getIndex() const { return index_; }
    GTFraction getFraction() const { return fraction_; }
    // The owner's sums of shares are dropped.
    void setFraction (const GTFraction& fraction);
    QBRhythmicSequence* getOwner() const { return owner_; }
    void setOwner (QBRhythmicSequence* owner) { owner_ = owner; }
    QBSpecificSequence* getOverride() const { return override_; }
    RWCollectable* getLegacyJoin() const { return legacyJoin_; }
    void clearLegacyJoin() { legacyJoin_ = nullptr; }

    // The length in beats of the element played within its item, and the 1-based beat at which it starts
    // there (both 1/1 for an item that is not a sequence), as last computed.
    GTFraction getDuration() const { return duration_; }
    GTFraction getStart() const { return start_; }
    GTFraction computeDuration() const;
    GTFraction computeStart() const;
    // duration := computeDuration(), start := computeStart().
    void computeTimes();

    // The override's texts, "" without an override.
    RWCString getOverrideName() const;
    RWCString getOverrideLabel() const;
    RWCString getOverrideText() const;

    // Makes an override from the strokes of the item's element, unless there is one.
    void ensureOverride();
    // The override's strokes, else those of the item's element; null when there are none.
    QBMultiStroke* getStrokes() const;
    // Readies the override's strokes for the instrument; true without an override.
    bool prepareStrokes (QBInstrument* instrument);
    // Re-points every stroke played to the instrument's sounds.
    void setInstrument (QBInstrument* instrument);
    // A glide of `amount` semitones on this element.
    void setJoinAmount (int amount);

    // Moves the reference into the owner's catalogue (the owner is a copy that entered it).
    void relink();
    // "<name>strokes label", the name being the item's full name after its last colon ("<?>" without an
    // item); trailing blanks removed; cut to 159 characters ending in "..." when longer.
    RWCString getLabel() const;
    // Plays the element into the track: its strokes when `strike`, and its glide when `glideAllowed` and the
    // track's patch bends pitch. L: the rendered sequence's current length; c: the cycle position; v: the
    // speed; p: the element's position (a share, already divided by v); m: its index in the owner.
    void schedule (QBInstrumentTrack* track, const GTFraction& L, const GTFraction& c, const GTFraction& v,
                   const GTFraction& p, unsigned m, int trackIndex, bool strike, bool glideAllowed) const;

private:
    GTFraction fraction_ { 1, 1 };
    std::uint16_t index_ = 0;
    GTFraction duration_ { 1, 1 };
    GTFraction start_ { 1, 1 };
    QBRhythmicSequence* owner_ = nullptr;
    RWCollectable* legacyJoin_ = nullptr;
    QBRhythmicItem* item_ = nullptr;
    QBSpecificSequence* override_ = nullptr;
};
