#pragma once
// One rendered MIDI event of a track's own record (QBMIDITrack), with the offsets a replay applies to it.
// Not stored.

#include <cstdint>

#include "rw/RWCollectable.h"

class QBInstrumentSound;

class QBMIDIEvent : public RWCollectable
{
public:
    QBMIDIEvent() = default;
    QBMIDIEvent (std::uint32_t time, std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    // Every field.
    QBMIDIEvent (const QBMIDIEvent&) = default;
    QBMIDIEvent& operator= (const QBMIDIEvent&) = default;
    ~QBMIDIEvent() override;

    RWCollectable* newSpecies() const override;
    RWCollectable* copy() const override;

    // Ticks.
    std::uint32_t time = 0;
    // 0x90-0x9F note on, 0xE0-0xEF pitch wheel, others.
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    std::uint8_t spare = 0;
    std::int32_t velocityOffset = 0;
    std::int32_t transpositionOffset = 0;
    std::int32_t elementIndex = -1;
    std::int32_t secondIndex = -1;
    // Not owned.
    QBInstrumentSound* sound = nullptr;
    bool alternateChannel = false;
};
