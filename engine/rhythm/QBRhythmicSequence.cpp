#include "rhythm/QBRhythmicSequence.h"

#include "rw/RWCollectableString.h"

QBRhythmicSequence::QBRhythmicSequence(const QBRhythmicSequence& other)
    : QBRhythmicItem(other), tempoClassLow_(other.tempoClassLow_), tempoClassHigh_(other.tempoClassHigh_) {
    for (RWCollectable* tag : other.tags_)
        tags_.insert(tag);
}

QBRhythmicSequence::~QBRhythmicSequence() {
    tags_.clear();
}

bool QBRhythmicSequence::isSequence() const {
    return true;
}

RWCollectableString* QBRhythmicSequence::findTag(const RWCString& text) const {
    for (RWCollectable* member : tags_) {
        auto* tag = dynamic_cast<RWCollectableString*>(member);
        if (tag != nullptr && *static_cast<const RWCString*>(tag) == text)
            return tag;
    }
    return nullptr;
}

void QBRhythmicSequence::convertLegacyJoins() {
    // Joins are carried by elements; a sequence without elements has none to convert.
}
