#include "compositions/QBComposition.h"

#include <memory>

#include "compositions/QBCompositionsMgr.h"
#include "loops/QBLoopRange.h"
#include "persist/QBOwnedMembers.h"
#include "persist/QBWritingContext.h"
#include "rhythm/QBRhythmicSequence.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWReadError.h"
#include "rw/RWReadTable.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"
#include "settings/QBPreferences.h"
#include "tracks/QBInstrumentTrack.h"

namespace
{

constexpr const char* controlTrackName = "Control";
constexpr int channelCount = 16;
constexpr int drumChannel = 9; // never given to a track

// The duration of `cycles` cycles of `length` beats at `tempo` beats per minute, in tenths of a second
// (truncated), at least 1. A tempo of 0 raises GTFractionError.
std::int32_t previewDuration (const GTFraction& tempo, const GTFraction& length, int cycles)
{
    const GTFraction tenths = length * GTFraction (cycles, 1) * GTFraction (600, 1) / tempo;
    const std::int32_t value = tenths.intValue();
    return value == 0 ? 1 : value;
}

// The file version of the compositions manager while a composition is read. A composition that is the
// file being read leaves its tag behind, as every file does; one read inside another file puts that file's
// tag back when it is done, so that what the file holds after it reads under its own tag.
class NestedFileVersion
{
public:
    // `composition` is being read; entry 1 of a read is its outermost object, the file.
    NestedFileVersion (const QBComposition& composition, const RWCString& tag)
        : previous_ (QBCompositionsMgr::instance().getFileVersion())
    {
        const RWReadTable* read = RWReadTable::current();
        nested_ = read != nullptr && read->at (1) != &composition;
        QBCompositionsMgr::instance().setFileVersion (tag);
    }
    ~NestedFileVersion()
    {
        if (nested_)
            QBCompositionsMgr::instance().setFileVersion (previous_);
    }
    NestedFileVersion (const NestedFileVersion&) = delete;
    NestedFileVersion& operator= (const NestedFileVersion&) = delete;

private:
    RWCString previous_;
    bool nested_ = false;
};

} // namespace

QBComposition::QBComposition() : controlTrack_ (this, controlTrackName) {}

QBComposition::QBComposition (const RWCString& aliasName, QBRhythmicSequence* item, const GTFraction& tempo,
                              const GTFraction& length, int cycles)
    : name_ (currentItemName),
      valueA_ (previewDuration (tempo, length, cycles)),
      valueB_ (0),
      valueC_ (0),
      valueD_ (0),
      // A preview is never stored or read: its control track keeps a plain track's defaults.
      controlTrack_(),
      tempo_ (tempo),
      length_ (length),
      legacyLoopStart_ (0, 1),
      legacyLoopEnd_ (0, 1),
      floatF_ (0.0f)
{
    auto track = std::make_unique<QBInstrumentTrack> (aliasName, this, item);
    track->setOwner (this);
    tracks_.insert (track.get());
    track.release();
}

QBComposition::QBComposition (const QBComposition& other)
    : RWCollectable (other),
      name_ (other.name_),
      valueA_ (other.valueA_),
      valueB_ (other.valueB_),
      valueC_ (other.valueC_),
      valueD_ (other.valueD_),
      controlTrack_ (other.controlTrack_),
      tempo_ (other.tempo_),
      fractionE_ (other.fractionE_),
      length_ (other.length_),
      legacyLoopSwitch_ (other.legacyLoopSwitch_),
      legacyLoopStart_ (other.legacyLoopStart_),
      legacyLoopEnd_ (other.legacyLoopEnd_),
      floatF_ (other.floatF_),
      floatG_ (other.floatG_),
      textH_ (other.textH_),
      fractionI_ (other.fractionI_)
{
    controlTrack_.setOwner (this);
    try
    {
        for (RWCollectable* member : other.tracks_)
        {
            std::unique_ptr<RWCollectable> copied (member->copy());
            static_cast<QBTrack*> (copied.get())->setOwner (this);
            tracks_.insert (copied.get());
            copied.release();
        }
        for (RWCollectable* member : other.loopRanges_)
        {
            std::unique_ptr<RWCollectable> copied (member->copy());
            static_cast<QBLoopRange*> (copied.get())->setOwner (this);
            loopRanges_.insert (copied.get());
            copied.release();
        }
    }
    catch (...)
    {
        tracks_.clearAndDestroy();
        loopRanges_.clearAndDestroy();
        throw;
    }
}

QBComposition::~QBComposition()
{
    tracks_.clearAndDestroy();
    loopRanges_.clearAndDestroy();
}

RW_DEFINE_COLLECTABLE (QBComposition, classID)

void QBComposition::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    // The members write the form of this tag, which the reader takes from it (a sequence of a track's
    // library writes its linked sequence).
    const QBWritingVersionScope writing (currentTag);
    const RWCollectableString tag (currentTag);
    stream << tag;
    stream << name_;
    stream << static_cast<const RWCollectable&> (tracks_);
    stream << valueD_;
    stream << valueA_;
    stream << valueB_;
    stream << valueC_;
    stream << static_cast<const RWCollectable&> (controlTrack_);
    stream << static_cast<const RWCollectable&> (tempo_);
    stream << static_cast<const RWCollectable&> (fractionE_);
    stream << static_cast<const RWCollectable&> (length_);
    stream << legacyLoopSwitch_;
    stream << static_cast<const RWCollectable&> (legacyLoopStart_);
    stream << static_cast<const RWCollectable&> (legacyLoopEnd_);
    stream << static_cast<const RWCollectable&> (loopRanges_);
    stream << floatF_;
    stream << floatG_;
    stream << textH_;
    stream << static_cast<const RWCollectable&> (fractionI_);
}

void QBComposition::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    RWCollectableString tag;
    rwReadIntoSameClass (stream, tag);
    // The tracks read the version through their owner, this composition; what they hold, through the
    // compositions manager. A composition inside another file gives its tag to what it holds only.
    setFileVersion (tag);
    const NestedFileVersion nested (*this, tag);
    if (tag.compareTo (currentTag) > 0)
        throw RWReadError ("composition file from a newer version (" + tag.str() + ")");

    rwReadIntoSameClass (stream, name_);
    tracks_.clearAndDestroy();
    QBReadOwnedMembers<QBTrack> (stream, tracks_);
    stream >> valueD_;
    stream >> valueA_;
    stream >> valueB_;
    stream >> valueC_;
    rwReadIntoSameClass (stream, controlTrack_);
    rwReadIntoSameClass (stream, tempo_);
    rwReadIntoSameClass (stream, fractionE_);
    rwReadIntoSameClass (stream, length_);

    if (tag.compareTo ("HV306") >= 0)
    {
        stream >> legacyLoopSwitch_;
        // Both reads go into one object, so that a loop end stored as a reference to the loop start's
        // frame takes its value.
        GTFraction scratch (1, 1);
        rwReadIntoSameClass (stream, scratch);
        legacyLoopStart_ = scratch;
        rwReadIntoSameClass (stream, scratch);
        legacyLoopEnd_ = scratch;
    }

    if (tag.compareTo ("HV311") >= 0)
    {
        loopRanges_.clearAndDestroy();
        QBReadOwnedMembers<QBLoopRange> (stream, loopRanges_);
    }
    else if (legacyLoopSwitch_ != 0)
    {
        if (loopRanges_.entries() == 0)
            loopRanges_.insert (new QBLoopRange (0, 0, 0, this));
        auto* first = static_cast<QBLoopRange*> (loopRanges_.at (0));
        first->setStart (beatsToTick (legacyLoopStart_));
        first->setEnd (beatsToTick (legacyLoopEnd_));
        first->setEnabled (static_cast<std::int32_t> (legacyLoopSwitch_));
    }

    if (tag.compareTo ("HV312") >= 0)
    {
        stream >> floatF_;
        stream >> floatG_;
        rwReadIntoSameClass (stream, textH_);
        rwReadIntoSameClass (stream, fractionI_);
    }

    legacyLoopSwitch_ = 0;
    legacyLoopStart_ = GTFraction (0, 1);
    legacyLoopEnd_ = GTFraction (0, 1);

    assignChannels();
    setFileVersion (currentTag);
}

QBTrack* QBComposition::getTrack (std::size_t i) const
{
    return i < tracks_.entries() ? static_cast<QBTrack*> (tracks_.at (i)) : nullptr;
}

void QBComposition::addTrack (QBTrack* track)
{
    tracks_.insert (track);
}

void QBComposition::addLoopRange (QBLoopRange* range)
{
    loopRanges_.insert (range);
}

std::int32_t QBComposition::beatsToTick (const GTFraction& position)
{
    const GTFraction ticks = (position - GTFraction (1, 1)) * GTFraction (QBPreferences::getTicksPerBeat(), 1);
    if (ticks.getNumerator() < 0)
        return 0;
    return (ticks.intValue() & ~3) + QBPreferences::getTickOffset();
}

void QBComposition::assignChannels()
{
    for (RWCollectable* member : tracks_)
        if (auto* track = dynamic_cast<QBInstrumentTrack*> (member))
            track->setAltChannel (track->getChannel());

    auto channelTaken = [this] (int channel) {
        for (RWCollectable* member : tracks_)
            if (const auto* track = dynamic_cast<const QBInstrumentTrack*> (member))
                if (track->getChannel() == channel || track->getAltChannel() == channel)
                    return true;
        return false;
    };
    for (RWCollectable* member : tracks_)
    {
        auto* track = dynamic_cast<QBInstrumentTrack*> (member);
        if (track == nullptr || ! track->usesAltChannel())
            continue;
        for (int channel = 0; channel < channelCount; ++channel)
        {
            if (channel == drumChannel || channelTaken (channel))
                continue;
            track->setAltChannel (static_cast<std::int16_t> (channel));
            break;
        }
    }
}

void QBComposition::setFileVersion (const RWCString& tag)
{
    static_cast<RWCString&> (fileVersion_) = tag;
}

void QBComposition::setName (const RWCString& name)
{
    static_cast<RWCString&> (name_) = name;
}

void QBComposition::setValues (std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
{
    valueA_ = a;
    valueB_ = b;
    valueC_ = c;
    valueD_ = d;
}

void QBComposition::setFloats (float f, float g)
{
    floatF_ = f;
    floatG_ = g;
}

void QBComposition::setTextH (const RWCString& text)
{
    static_cast<RWCString&> (textH_) = text;
}
