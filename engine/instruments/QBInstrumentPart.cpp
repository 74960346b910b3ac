/*
 * Implements a part that owns its sounds: a copy deep-copies them, destruction frees them, and a
 * read replaces them and re-points any sound whose stored part differs. The stream layout is
 * fixed, with the last four ints present only from file version HV306, and restoreGuts must read
 * exactly what saveGuts writes. The part's own last note is the one that sounds of fixed-key and
 * degree-keyed instruments use instead of their own.
 */
#include "instruments/QBInstrumentPart.h"

#include <memory>

#include "compositions/QBCompositionsMgr.h"
#include "instruments/QBInstrument.h"
#include "instruments/QBInstrumentSound.h"
#include "log/ZYLog.h"
#include "persist/QBOwnedMembers.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

QBInstrumentPart::QBInstrumentPart() = default;

QBInstrumentPart::QBInstrumentPart (const RWCString& name) : name_ (name) {}

QBInstrumentPart::QBInstrumentPart (const QBInstrumentPart& other)
    : RWCollectable (other),
      name_ (other.name_),
      spareShort1_ (other.spareShort1_),
      spareShort2_ (other.spareShort2_),
      baseKey_ (other.baseKey_),
      spareLong1_ (other.spareLong1_),
      spareLong2_ (other.spareLong2_),
      spareLong3_ (other.spareLong3_),
      spareFlag_ (other.spareFlag_),
      lastNote_ (other.lastNote_),
      instrument_ (other.instrument_),
      altChannel_ (other.altChannel_),
      spareInt1_ (other.spareInt1_),
      spareInt2_ (other.spareInt2_),
      spareInt3_ (other.spareInt3_)
{
    // Each sound copy is re-pointed at the new part, and the unique_ptr frees it if insert throws.
    for (RWCollectable* member : other.sounds_)
    {
        auto sound = std::make_unique<QBInstrumentSound> (*static_cast<const QBInstrumentSound*> (member));
        sound->setPart (this);
        sounds_.insert (sound.get());
        sound.release();
    }
}

QBInstrumentPart::~QBInstrumentPart()
{
    sounds_.clearAndDestroy();
}

RW_DEFINE_COLLECTABLE (QBInstrumentPart, classID)

void QBInstrumentPart::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    stream << name_;
    // The shorts, and later the spare longs (from 3 down to 1), are written in a fixed order that
    // restoreGuts mirrors.
    stream << static_cast<short> (spareShort1_) << static_cast<short> (spareShort2_) << static_cast<short> (baseKey_);
    stream << sounds_;
    stream << static_cast<unsigned int> (spareLong3_) << static_cast<unsigned int> (spareLong2_)
           << static_cast<unsigned int> (spareLong1_);
    stream << static_cast<int> (spareFlag_ ? 1 : 0);
    // The owning instrument is written as an object reference. QBInstrument::restoreGuts re-points
    // the part if the instrument read back is a different object.
    stream << static_cast<const RWCollectable*> (instrument_);
    // These four ints are always written but read only from HV306, in the order altChannel,
    // spareInt1, spareInt3, spareInt2.
    stream << static_cast<int> (altChannel_) << static_cast<int> (spareInt1_) << static_cast<int> (spareInt3_)
           << static_cast<int> (spareInt2_);
}

void QBInstrumentPart::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    stream >> name_;
    short s1 = 0, s2 = 0, key = 0;
    stream >> s1 >> s2 >> key;
    spareShort1_ = s1;
    spareShort2_ = s2;
    baseKey_ = key;

    // Sounds read into a part that already had some replace them.
    sounds_.clearAndDestroy();
    QBReadOwnedMembers<QBInstrumentSound> (stream, sounds_);

    unsigned int l3 = 0, l2 = 0, l1 = 0;
    stream >> l3 >> l2 >> l1;
    spareLong3_ = l3;
    spareLong2_ = l2;
    spareLong1_ = l1;
    int flag = 0;
    stream >> flag;
    spareFlag_ = flag != 0;
    instrument_ = rwReadAs<QBInstrument> (stream);
    // For files older than HV306 the four ints keep their current values. For a new part these are
    // altChannel 0, spareInt1 0, and spareInt2 and spareInt3 -1.
    if (QBCompositionsMgr::instance().getFileVersion().compareTo ("HV306") >= 0)
    {
        int alt = 0, i1 = 0, i3 = 0, i2 = 0;
        stream >> alt >> i1 >> i3 >> i2;
        altChannel_ = alt;
        spareInt1_ = i1;
        spareInt3_ = i3;
        spareInt2_ = i2;
    }

    // Each sound carries its own stored part pointer; any that names another part is logged and
    // re-pointed, so every sound's getPart is this part afterwards.
    for (RWCollectable* member : sounds_)
    {
        auto* sound = static_cast<QBInstrumentSound*> (member);
        if (sound->getPart() != this)
        {
            zyLog ("instruments", std::string ("sound ") + sound->getName().data() + " names another part; now part of "
                                      + name_.data());
            sound->setPart (this);
        }
    }
}

QBInstrumentSound* QBInstrumentPart::findSound (const RWCString& name) const
{
    for (RWCollectable* member : sounds_)
    {
        auto* sound = static_cast<QBInstrumentSound*> (member);
        if (sound->getName() == name)
            return sound;
    }
    return nullptr;
}

QBInstrumentSound* QBInstrumentPart::addSound (const RWCString& name, QBSwar* rangeLow, QBSwar* rangeHigh,
                                               std::int16_t key)
{
    // Duplicate names are refused. For example, adding "Na" twice returns the new sound the first
    // time and null the second. The part owns any sound it returns.
    if (findSound (name) != nullptr)
        return nullptr;
    auto sound = std::make_unique<QBInstrumentSound> (name, rangeLow, rangeHigh, this, key);
    sounds_.insert (sound.get());
    return sound.release();
}

// QBInstrumentSound calls this when the instrument has fixed keys or is degree-keyed, so all
// sounds of the part share this one last note.
std::int32_t QBInstrumentPart::exchangeLastNote (std::int32_t key)
{
    const std::int32_t previous = lastNote_;
    lastNote_ = key;
    return previous;
}

void QBInstrumentPart::resetLastNotes()
{
    // -1 means no note has been played, which is also how a new part starts.
    lastNote_ = -1;
    for (RWCollectable* member : sounds_)
        static_cast<QBInstrumentSound*> (member)->setLastNote (-1);
}
