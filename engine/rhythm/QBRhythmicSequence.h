#pragma once
// The base of the items that are ordered lists of elements (cycles and patterns). What the catalogue asks
// of a sequence: the tempo classes for which it is offered as a practice cycle, and its tags.

#include <cstdint>

#include "rhythm/QBRhythmicItem.h"
#include "rw/RWOrdered.h"

class RWCollectableString;

class QBRhythmicSequence : public QBRhythmicItem {
public:
    QBRhythmicSequence() = default;
    // The tempo classes copied; the tags shared (the same symbols).
    QBRhythmicSequence(const QBRhythmicSequence& other);
    // Lets go of the tags without deleting them: they belong to the catalogue's symbol manager.
    ~QBRhythmicSequence() override;

    bool isSequence() const override;

    // The first tag whose text equals `text` exactly, else null.
    RWCollectableString* findTag(const RWCString& text) const;
    // Turns the joins of elements read from old files into glides on the element before them.
    void convertLegacyJoins();

    // The tempo classes (0..6) for which the sequence is offered as a practice cycle.
    std::uint32_t getTempoClassLow() const { return tempoClassLow_; }
    std::uint32_t getTempoClassHigh() const { return tempoClassHigh_; }

protected:
    std::uint32_t tempoClassLow_ = 0;
    std::uint32_t tempoClassHigh_ = 0;
    // Tag symbols (kind 3 of the catalogue's symbol manager), not owned.
    RWOrdered tags_;
};
