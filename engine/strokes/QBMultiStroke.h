#pragma once
// The strokes an element plays at one instant. The set owns its any-strokes. A set read from a file older
// than "HV300" holds legacy strokes until it is converted: those belong to the strokes manager, so the set
// never deletes them, never hands them to the read as its own, and never calls into them except to convert
// them.
//
// The kind of each member (any-stroke or legacy) is recorded when it enters the set; every walk tells them
// apart by that record. Members keep their insertion order.

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "rw/RWCString.h"
#include "rw/RWCollectable.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWSet.h"

class GTFraction;
class QBAnyStroke;
class QBFactory;
class QBInstrument;
class QBInstrumentTrack;
class QBSwar;

class QBMultiStroke : public RWCollectable
{
public:
    static constexpr RWClassID classID = 159;

    QBMultiStroke();
    // A copy of every any-stroke; legacy members are shared (the strokes manager owns them).
    QBMultiStroke (const QBMultiStroke& other);
    QBMultiStroke& operator= (const QBMultiStroke&) = delete;
    // Deletes the any-strokes.
    ~QBMultiStroke() override;

    RW_DECLARE_COLLECTABLE
    // The set as an object. Reading needs the catalogue being read; in one older than "HV300" the legacy
    // strokes are replaced by the registered tuned strokes of the same values.
    void saveGuts (RWvostream& stream) const override;
    void restoreGuts (RWvistream& stream) override;

    // Converts the legacy members for the instrument (members without a conversion are dropped); the
    // any-strokes stay as they are. True.
    virtual bool convertStrokes (QBInstrument* instrument);

    // Adds the stroke (the set owns it) unless an any-stroke of the set equals it; then deletes it.
    // The number of strokes.
    std::size_t addUnlessEqual (QBAnyStroke* stroke);
    // Deletes the any-strokes and empties the set.
    void clearStrokes();
    bool hasSeveral() const;
    // The first any-stroke; without includeAlternate the first whose sound's part is not flagged for the
    // alternate channel. Null when none.
    QBAnyStroke* firstStroke (bool includeAlternate) const;
    // The note of that stroke, or null.
    QBSwar* firstSwar (bool includeAlternate) const;
    // Plays every any-stroke (QBAnyStroke::play); on a track keyed from the notes only the first.
    void play (QBInstrumentTrack* track, const GTFraction& length, const GTFraction& p, const GTFraction& speed,
               const GTFraction& d, bool meend, int elementIndex, int trackIndex) const;
    // Replaces every any-stroke by a copy relinked into the catalogue.
    void relink (QBFactory* catalogue);
    // Re-points every any-stroke's sound to the instrument (QBAnyStroke::relinkSound).
    void relinkSounds (const QBInstrument* instrument);
    // For each any-stroke " <text> [E:<emphasis>, P:<pitch offset>]", put in front of the text so far when
    // that compares at or below it, else after it.
    RWCString getStrokesText() const;

    std::size_t entries() const { return strokes_.entries(); }
    // The any-strokes in order.
    std::vector<QBAnyStroke*> anyStrokes() const;
    // How many members are legacy strokes not yet converted.
    std::size_t legacyCount() const { return legacy_.size(); }
    const RWSet& getStrokes() const { return strokes_; }

private:
    // Puts a member into the set and records its kind; false when the set already holds an equal one.
    bool insertMember (RWCollectable* member, bool legacy);
    // Empties the set and the records without deleting anything.
    void forgetMembers();
    bool isLegacy (const RWCollectable* member) const { return legacy_.count (member) != 0; }

    // Iterates in insertion order.
    RWSet strokes_;
    // The members that are legacy strokes.
    std::unordered_set<const RWCollectable*> legacy_;
};
