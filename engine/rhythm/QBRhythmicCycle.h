#pragma once
// A taal: a sequence with a start beat for the display count and its tali and khali markers.

#include "fraction/GTFraction.h"
#include "rhythm/QBRhythmicSequence.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWSet.h"

class QBBar;

class QBRhythmicCycle : public QBRhythmicSequence
{
public:
    static constexpr RWClassID classID = 105;

    QBRhythmicCycle() = default;
    // The sequence copy, the start beat, and a copy of every marker.
    QBRhythmicCycle (const QBRhythmicCycle& other);
    // Deletes the markers.
    ~QBRhythmicCycle() override;

    RW_DECLARE_COLLECTABLE

    // The sequence part, the markers (a set), the start beat. A marker at a position already held is
    // deleted as it is read.
    void saveGuts (RWvostream& stream) const override;
    void restoreGuts (RWvistream& stream) override;

    // 7 when the item has a number, else 4.
    int getKindCode() const override;
    QBRhythmicItem* clone() const override;
    bool isCycle() const override;

    GTFraction getDisplayStartBeat() const { return startBeat_; }
    void setStartBeat (const GTFraction& beat) { startBeat_ = beat; }
    // The markers (QBBar), one per position.
    const RWSet& getBars() const { return bars_; }
    // Takes the marker over; false (the marker deleted) when one at that position is there already.
    bool addBar (QBBar* bar);

private:
    GTFraction startBeat_;
    RWSet bars_;
};
