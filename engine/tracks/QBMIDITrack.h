#pragma once
// A track's own record of rendered events, which a replay hands out tick by tick. The rendering writes
// into the plug-in's MIDI pattern sequence instead, so these lists are cleared, copied and replayed but
// stay empty in use. Not stored.

#include <cstdint>

#include "rw/RWCollectable.h"
#include "rw/RWCollectableString.h"
#include "rw/RWHashDictionary.h"
#include "rw/RWOrdered.h"

class QBMIDIEvent;

// Takes the events a replay hands out, one at a time; it applies their offsets itself.
class QBMIDIEventReceiver
{
public:
    virtual ~QBMIDIEventReceiver() = default;
    virtual void receiveEvent (const QBMIDIEvent& event) = 0;
};

class QBMIDITrack : public RWCollectable
{
public:
    QBMIDITrack();
    // The name, value and count; the events and late events event by event; the second events, the spare
    // and the time index start empty.
    QBMIDITrack (const QBMIDITrack& other);
    QBMIDITrack& operator= (const QBMIDITrack&) = delete;
    // As clear.
    ~QBMIDITrack() override;

    RWCollectable* newSpecies() const override;
    RWCollectable* copy() const override;

    // Deletes every event of the three lists and the time index's contents; the count becomes 0.
    void clear();

    // Hands the events at time t to the receiver, note-ons carrying both offsets, pitch wheels only the
    // transposition offset. True when events were found, or when t lies at or before the last event (or
    // the last late event); false for an empty track.
    bool replay (std::uint32_t t, QBMIDIEventReceiver& receiver, std::int32_t velocityOffset,
                 std::int32_t transpositionOffset);

    // Appends an event (owned; times ascending) and indexes the first event of its time.
    void appendEvent (QBMIDIEvent* event);
    // Appends a late event (owned; times ascending).
    void appendLateEvent (QBMIDIEvent* event);

    RWCollectableString getName() const { return name_; }
    void setName (const RWCString& name) { name_ = name; }
    std::int32_t getValue() const { return value_; }
    void setValue (std::int32_t value) { value_ = value; }
    std::int32_t getCount() const { return count_; }
    void setCount (std::int32_t count) { count_ = count; }
    const RWOrdered& getEvents() const { return events_; }
    const RWOrdered& getSecondEvents() const { return secondEvents_; }
    const RWOrdered& getLateEvents() const { return lateEvents_; }
    std::size_t indexedTimes() const { return timeIndex_.entries(); }

private:
    RWCollectableString name_;
    std::int32_t value_ = 0;
    RWOrdered events_;       // QBMIDIEvent, owned, ascending time
    RWOrdered secondEvents_; // QBMIDIEvent, owned
    std::int32_t count_ = 0;
    [[maybe_unused]] std::int32_t spare_ = 0; // kept with the record, never read
    RWOrdered lateEvents_;                    // QBMIDIEvent, owned, ascending time
    RWHashDictionary timeIndex_;              // RWCollectableInt time -> RWCollectableInt position in events_, owned
};
