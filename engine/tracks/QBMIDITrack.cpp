/*
 * Keeps rendered events in owned lists, with a time index that maps each tick to the first event
 * appended at that time. Replay looks up that position and walks forward. Before handing each
 * event to the receiver, it writes the caller's offsets into note-on and pitch-wheel events, so
 * those offsets stay on the events afterwards.
 */
#include "tracks/QBMIDITrack.h"

#include "rw/RWCollectableInt.h"
#include "tracks/QBMIDIEvent.h"

namespace
{

// Each list owns and deletes its events, so the copy needs its own events rather than shared
// pointers.
void copyEvents (const RWOrdered& from, RWOrdered& to)
{
    for (const RWCollectable* event : from)
        to.insert (new QBMIDIEvent (*static_cast<const QBMIDIEvent*> (event)));
}

// The list must not be empty; every caller checks isEmpty first.
const QBMIDIEvent& lastEvent (const RWOrdered& events)
{
    return *static_cast<const QBMIDIEvent*> (events.at (events.entries() - 1));
}

} // namespace

QBMIDITrack::QBMIDITrack() = default;

QBMIDITrack::QBMIDITrack (const QBMIDITrack& other)
    : RWCollectable (other),
      name_ (other.name_),
      value_ (other.value_),
      count_ (other.count_)
{
    copyEvents (other.events_, events_);
    copyEvents (other.lateEvents_, lateEvents_);
}

QBMIDITrack::~QBMIDITrack()
{
    clear();
}

RWCollectable* QBMIDITrack::newSpecies() const
{
    return new QBMIDITrack;
}

RWCollectable* QBMIDITrack::copy() const
{
    return new QBMIDITrack (*this);
}

void QBMIDITrack::clear()
{
    events_.clearAndDestroy();
    secondEvents_.clearAndDestroy();
    lateEvents_.clearAndDestroy();
    count_ = 0;
    timeIndex_.clearAndDestroy();
}

void QBMIDITrack::appendEvent (QBMIDIEvent* event)
{
    // Only the first event of a time is indexed: appending at times 0, 0 and 10 gives 0→0 and
    // 10→2.
    const RWCollectableInt key (static_cast<std::int32_t> (event->time));
    if (! timeIndex_.contains (&key))
        timeIndex_.insertKeyAndValue (new RWCollectableInt (key),
                                      new RWCollectableInt (static_cast<std::int32_t> (events_.entries())));
    events_.insert (event);
}

void QBMIDITrack::appendLateEvent (QBMIDIEvent* event)
{
    lateEvents_.insert (event);
}

bool QBMIDITrack::replay (std::uint32_t t, QBMIDIEventReceiver& receiver, std::int32_t velocityOffset,
                          std::int32_t transpositionOffset)
{
    if (events_.isEmpty())
        return false;
    const RWCollectableInt key (static_cast<std::int32_t> (t));
    const auto* position = static_cast<const RWCollectableInt*> (timeIndex_.findValue (&key));
    // No event starts at t. With events up to 10, t 5 answers true and sends nothing, while t 20
    // depends on the late events.
    if (position == nullptr)
    {
        if (t <= lastEvent (events_).time)
            return true;
        return ! lateEvents_.isEmpty() && t <= lastEvent (lateEvents_).time;
    }
    for (std::size_t i = static_cast<std::size_t> (position->value()); i < events_.entries(); ++i)
    {
        auto* event = static_cast<QBMIDIEvent*> (events_.at (i));
        // This works only because appends keep times ascending; the first later event ends the
        // run.
        if (event->time > t)
            break;
        // Each replay overwrites the offsets, so an event carries those of its latest replay.
        if (event->status >= 0x90 && event->status <= 0x9F)
        {
            event->velocityOffset = velocityOffset;
            event->transpositionOffset = transpositionOffset;
        }
        else if (event->status >= 0xE0 && event->status <= 0xEF)
        {
            event->transpositionOffset = transpositionOffset;
        }
        receiver.receiveEvent (*event);
    }
    return true;
}
