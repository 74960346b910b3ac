/*
 * Holds a composition track's common state and its versioned storage. The copy constructor clones
 * the extra objects and the destructor deletes them, so each track owns its own. Replay runs both
 * rendered lists with offsets taken from the current level and transposition. Writing stores every
 * field, while reading takes the newer fields only when the version tag is recent enough; that tag
 * comes from the owner read earlier in the same stream.
 */
#include "tracks/QBTrack.h"

#include "compositions/QBComposition.h"
#include "compositions/QBCompositionsMgr.h"
#include "instruments/QBInstrument.h"
#include "persist/QBOwnedMembers.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"
#include "settings/QBPreferences.h"

namespace
{

// Flags are stored as 32-bit integers, and reading treats any nonzero value as true.
void writeFlag (RWvostream& stream, bool flag)
{
    stream << static_cast<std::int32_t> (flag ? 1 : 0);
}

bool readFlag (RWvistream& stream)
{
    std::int32_t stored = 0;
    stream >> stored;
    return stored != 0;
}

} // namespace

QBTrack::QBTrack() = default;

QBTrack::QBTrack (QBComposition* owner, const RWCString& name)
    : owner_ (owner),
      name_ (name),
      level_ (QBPreferences::instance().getDefaultTrackLevel())
{
}

QBTrack::QBTrack (const QBTrack& other)
    : RWCollectable (other),
      rendered1_ (other.rendered1_),
      rendered2_ (other.rendered2_),
      flagA_ (other.flagA_),
      flagB_ (other.flagB_),
      fraction_ (other.fraction_),
      transposition_ (other.transposition_),
      spareByte_ (other.spareByte_),
      owner_ (other.owner_),
      name_ (other.name_),
      level_ (other.level_),
      valueC_ (other.valueC_),
      altChannelAllowed_ (other.altChannelAllowed_),
      settings_ (other.settings_)
{
    // Each track deletes its extra objects, so the copy takes copies of them.
    for (const RWCollectable* object : other.extra_)
        extra_.insert (object == nullptr ? nullptr : object->copy());
}

QBTrack::~QBTrack()
{
    extra_.clearAndDestroy();
}

RW_DEFINE_COLLECTABLE (QBTrack, classID)

QBInstrument* QBTrack::getInstrument() const
{
    return nullptr;
}

int QBTrack::clearRendered (int, int)
{
    // Only the first list is emptied; the second keeps its events.
    rendered1_.clear();
    return 0;
}

RWCString QBTrack::getSoundBankText (const RWCString&) const
{
    return RWCString();
}

std::uint32_t QBTrack::getUsedBeats()
{
    return 0;
}

void QBTrack::truncateToBeats (std::uint32_t) {}

bool QBTrack::replay (std::uint32_t t, QBMIDIEventReceiver& receiver)
{
    // Level 100 means no change, so level 80 gives -20. A transposition of 5 after a render at 2
    // gives +3.
    const std::int32_t velocityOffset = level_ - 100;
    const std::int32_t transpositionOffset = transposition_ - getRenderedTransposition();
    // Both lists are replayed on separate lines, so the second still plays when the first answers
    // true; a plain || would skip it.
    const bool first = rendered1_.replay (t, receiver, velocityOffset, transpositionOffset);
    const bool second = rendered2_.replay (t, receiver, velocityOffset, transpositionOffset);
    return first || second;
}

bool QBTrack::usesAltChannel() const
{
    const QBInstrument* instrument = getInstrument();
    // Without an instrument this is false, so a plain track never uses the alternate channel.
    return altChannelAllowed_ && instrument != nullptr && instrument->usesAltChannel();
}

RWCString QBTrack::restoringVersion() const
{
    if (owner_ != nullptr)
        return owner_->getFileVersion();
    return QBCompositionsMgr::instance().getFileVersion();
}

void QBTrack::saveGuts (RWvostream& stream) const
{
    // The write order must match restoreGuts field for field. No record's a is stored, so reading
    // leaves every a, including the rendered transposition, as it was.
    RWCollectable::saveGuts (stream);
    stream << static_cast<const RWCollectable&> (name_);
    writeFlag (stream, flagA_);
    stream << static_cast<const RWCollectable&> (fraction_);
    writeFlag (stream, flagB_);
    stream << settings_[3].d;
    stream << transposition_;
    rwWriteObject (stream, owner_);
    stream << level_;
    stream << valueC_;
    writeFlag (stream, altChannelAllowed_);
    for (std::size_t record : { 0u, 2u })
    {
        stream << settings_[record].c;
        stream << settings_[record].b;
        stream << settings_[record].d;
    }
    stream << settings_[3].c;
    stream << settings_[3].b;
    stream << settings_[1].c;
    stream << settings_[1].b;
    stream << settings_[1].d;
    stream << static_cast<const RWCollectable&> (extra_);
}

void QBTrack::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    rwReadIntoSameClass (stream, name_);
    flagA_ = readFlag (stream);
    rwReadIntoSameClass (stream, fraction_);
    flagB_ = readFlag (stream);
    stream >> settings_[3].d;
    stream >> transposition_;
    // The owner must be read before restoringVersion, which asks that owner for its file version.
    owner_ = rwReadAs<QBComposition> (stream);
    stream >> level_;

    const RWCString version = restoringVersion();
    // Tags are compared as strings. A file from HV304 but before HV308 reads value C only, and an
    // older file reads neither.
    if (version.compareTo ("HV304") >= 0)
    {
        stream >> valueC_;
        if (version.compareTo ("HV308") >= 0)
            altChannelAllowed_ = readFlag (stream);
    }
    // Files before HV311 leave all four records at their current values.
    if (version.compareTo ("HV311") >= 0)
    {
        for (std::size_t record : { 0u, 2u })
        {
            stream >> settings_[record].c;
            stream >> settings_[record].b;
            stream >> settings_[record].d;
        }
        stream >> settings_[3].c;
        stream >> settings_[3].b;
        stream >> settings_[1].c;
        stream >> settings_[1].b;
        stream >> settings_[1].d;
    }
    if (version.compareTo ("HV312") >= 0)
    {
        // The list is emptied first, so objects already held are deleted rather than kept beside
        // the ones read.
        extra_.clearAndDestroy();
        QBReadOwnedMembers<RWCollectable> (stream, extra_);
    }
}
