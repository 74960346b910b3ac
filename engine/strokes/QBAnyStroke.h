#pragma once
// One stroke of an element: a sound of an instrument part, optionally a note, an interned stroke name
// ("Mute" silences), an emphasis that raises or lowers the velocity, and a pitch offset.
//
// The stroke name is a symbol of kind 6 of the symbol manager of the current catalogue of the sound's
// instrument; the stroke does not own it. A stroke whose sound leads to no catalogue keeps its own copy.
//
// So far the class has what converting legacy strokes and relinking need: it neither writes nor reads its
// stream form and is not registered with the class registry, and it does not play.

#include <cstdint>
#include <memory>

#include "rw/RWCollectable.h"
#include "rw/RWCollectableString.h"

class QBInstrument;
class QBInstrumentSound;
class QBSwar;

class QBAnyStroke : public RWCollectable {
public:
    static constexpr RWClassID classID = 312;
    // The symbol kind of stroke names.
    static constexpr unsigned strokeNameKind = 6;

    QBAnyStroke();
    QBAnyStroke(QBInstrumentSound* sound, QBSwar* swar, const RWCString& name, std::int32_t emphasis,
                std::int32_t pitchOffset);
    // The same sound, note and symbol.
    QBAnyStroke(const QBAnyStroke& other);
    QBAnyStroke& operator=(const QBAnyStroke&) = delete;
    ~QBAnyStroke() override;

    RWCollectable* newSpecies() const override;
    RWCollectable* copy() const override;
    RWClassID isA() const override;

    // The same object, or the same sound, pitch offset, note and emphasis and stroke names of equal text.
    bool equals(const QBAnyStroke* other) const;
    // The sound's display text for the stroke's note; "" without a sound.
    RWCString getText() const;
    // sound := the instrument's sound named like the current one, else its sound "Main", else none.
    void relinkSound(const QBInstrument* instrument);

    QBInstrumentSound* getSound() const { return sound_; }
    QBSwar* getSwar() const { return swar_; }
    const RWCollectableString* getStrokeName() const { return strokeName_; }
    std::int32_t getEmphasis() const { return emphasis_; }
    std::int32_t getPitchOffset() const { return pitchOffset_; }

private:
    void setStrokeName(const RWCString& name);

    std::int32_t emphasis_ = 0;
    std::int32_t pitchOffset_ = 0;
    QBSwar* swar_ = nullptr;
    RWCollectableString* strokeName_ = nullptr;
    QBInstrumentSound* sound_ = nullptr;
    // The name, when no catalogue took it.
    std::unique_ptr<RWCollectableString> ownName_;
};
