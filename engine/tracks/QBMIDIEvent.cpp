/*
 * Makes and clones rendered events: newSpecies gives an empty event, and copy gives a
 * field-for-field twin that shares the sound pointer.
 */
#include "tracks/QBMIDIEvent.h"

QBMIDIEvent::QBMIDIEvent (std::uint32_t t, std::uint8_t s, std::uint8_t d1, std::uint8_t d2)
    : time (t),
      status (s),
      data1 (d1),
      data2 (d2)
{
}

QBMIDIEvent::~QBMIDIEvent() = default;

RWCollectable* QBMIDIEvent::newSpecies() const
{
    return new QBMIDIEvent;
}

RWCollectable* QBMIDIEvent::copy() const
{
    return new QBMIDIEvent (*this);
}
