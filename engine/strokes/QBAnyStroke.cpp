/*
 * Holds one stroke (a sound, a swar, a name, an emphasis and a pitch offset) and turns it into
 * MIDI events. strokeName_ points either into the symbols of the catalogue reached through the
 * sound's instrument, or at the stroke's own copy in ownName_. restoreGuts and relink rebind the
 * name, sound and swar to the catalogue and managers that now hold them. play combines strokeTick,
 * velocityFor and channelFor with a key taken from the swar or the sound, and ends the previous
 * key before striking the new one.
 */
#include "strokes/QBAnyStroke.h"

#include <algorithm>
#include <cstdlib>

#include "catalogue/QBFactory.h"
#include "catalogue/QBRootFolder.h"
#include "compositions/QBCompositionsMgr.h"
#include "fraction/GTFraction.h"
#include "instruments/QBInstrument.h"
#include "instruments/QBInstrumentPart.h"
#include "instruments/QBInstrumentSound.h"
#include "notes/QBSwar.h"
#include "notes/QBSwarManager.h"
#include "persist/QBUnownedObjects.h"
#include "playback/QBMIDIPatch.h"
#include "playback/QBPlaybackMgr.h"
#include "rhythm/QBRhythmicItem.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"
#include "settings/QBPreferences.h"
#include "strokes/QBMultiStroke.h"
#include "tracks/QBInstrumentTrack.h"

namespace
{

// Emphasis of older files counted single velocity steps; now a step is 4.
std::int32_t convertedEmphasis (std::int32_t e)
{
    if (e == 0)
        return 0;
    // Each new step is worth four old ones, rounded up by the +3 and capped at 30 either way: 5
    // gives 2, -9 gives -3, and 200 gives 50, which is cut to 30.
    const std::int64_t steps = std::min<std::int64_t> (30, (std::llabs (static_cast<long long> (e)) + 3) / 4);
    return static_cast<std::int32_t> (e < 0 ? -steps : steps);
}

bool isAltPart (const QBInstrumentPart* part)
{
    return part != nullptr && part->getAltChannel() != 0;
}

} // namespace

QBAnyStroke::QBAnyStroke() = default;

QBAnyStroke::QBAnyStroke (QBInstrumentSound* sound, QBSwar* swar, const RWCString& name, std::int32_t emphasis,
                          std::int32_t pitchOffset)
    : emphasis_ (emphasis),
      pitchOffset_ (pitchOffset),
      swar_ (swar),
      sound_ (sound)
{
    setStrokeName (name);
}

QBAnyStroke::QBAnyStroke (const QBAnyStroke& other)
    : RWCollectable (other),
      emphasis_ (other.emphasis_),
      pitchOffset_ (other.pitchOffset_),
      swar_ (other.swar_),
      strokeName_ (other.strokeName_),
      sound_ (other.sound_)
{
    // A name the other stroke owns is copied, so this stroke never points into the other stroke's
    // ownName_; an interned name is shared as it is.
    if (other.ownName_)
    {
        ownName_ = std::make_unique<RWCollectableString> (*other.ownName_);
        strokeName_ = ownName_.get();
    }
}

QBAnyStroke::~QBAnyStroke() = default;

RW_DEFINE_COLLECTABLE (QBAnyStroke, classID)

void QBAnyStroke::setStrokeName (const RWCString& name)
{
    // The catalogue is reached through sound, instrument and current catalogue. Any null link on
    // that path makes the stroke keep its own copy, and an interned name releases any own copy.
    QBInstrument* instrument = sound_ == nullptr ? nullptr : sound_->getInstrument();
    QBFactory* catalogue = instrument == nullptr ? nullptr : instrument->getCurrentCatalogue();
    if (catalogue != nullptr)
    {
        strokeName_ = catalogue->getSymbols().intern (strokeNameKind, RWCollectableString (name));
        ownName_.reset();
        return;
    }
    ownName_ = std::make_unique<RWCollectableString> (name);
    strokeName_ = ownName_.get();
}

bool QBAnyStroke::equals (const QBAnyStroke* other) const
{
    if (other == this)
        return true;
    if (other == nullptr)
        return false;
    // Names compare by text when both exist; when either is null, they match only if both are
    // null. Sound and swar compare by pointer.
    const bool sameName = (strokeName_ == nullptr || other->strokeName_ == nullptr)
                              ? strokeName_ == other->strokeName_
                              : static_cast<const RWCString&> (*strokeName_) == *other->strokeName_;
    return sound_ == other->sound_ && pitchOffset_ == other->pitchOffset_ && sameName && swar_ == other->swar_
           && emphasis_ == other->emphasis_;
}

RWCString QBAnyStroke::getText() const
{
    return sound_ == nullptr ? RWCString() : sound_->getDisplayText (swar_);
}

void QBAnyStroke::relinkSound (const QBInstrument* instrument)
{
    // Looks for the instrument's sound of the same name, and else its "Main" sound. With no
    // instrument, or neither found, the sound becomes null, and play then emits nothing.
    QBInstrumentSound* found = nullptr;
    if (instrument != nullptr)
    {
        if (sound_ != nullptr)
            found = instrument->findSound (sound_->getName());
        if (found == nullptr)
            found = instrument->findSound ("Main");
    }
    sound_ = found;
}

void QBAnyStroke::saveGuts (RWvostream& stream) const
{
    // The order is sound, pitch offset, name, swar, emphasis; restoreGuts reads the values back in
    // exactly this order.
    RWCollectable::saveGuts (stream);
    rwWriteObject (stream, sound_);
    stream << pitchOffset_;
    rwWriteObject (stream, strokeName_);
    rwWriteObject (stream, swar_);
    stream << emphasis_;
}

void QBAnyStroke::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    sound_ = rwReadAs<QBInstrumentSound> (stream);
    stream >> pitchOffset_;
    RWCollectableString* name = rwReadAs<RWCollectableString> (stream);
    QBSwar* swar = rwReadAs<QBSwar> (stream);
    stream >> emphasis_;

    strokeName_ = nullptr;
    ownName_.reset();
    if (name != nullptr)
    {
        // The catalogue's symbols take charge of the string read (it may be shared by other strokes of the
        // file); the stroke refers to the interned one.
        QBFactory* catalogue = sound_ == nullptr || sound_->getInstrument() == nullptr
                                   ? nullptr
                                   : sound_->getInstrument()->getCurrentCatalogue();
        if (catalogue != nullptr)
            catalogue->getSymbols().add (strokeNameKind, name);
        else
            QBUnownedObjects::keepIfUnclaimed (name); // no symbols to take it: kept until unload
        setStrokeName (*name);
    }
    // The swar read is swapped for the swar manager's canonical one, since equals compares swars
    // by pointer.
    swar_ = swar == nullptr ? nullptr : QBSwarManager::instance().canonicalSwar (swar);

    // For file versions comparing below "HV306": the emphasis is rescaled. A non-zero pitch offset
    // is clamped to -30..30 for fixed-key instruments and set to 0 in every other case, including
    // a stroke with no sound.
    if (QBCompositionsMgr::instance().getFileVersion().compareTo ("HV306") < 0)
    {
        emphasis_ = convertedEmphasis (emphasis_);
        if (pitchOffset_ != 0)
        {
            const QBInstrument* instrument = sound_ == nullptr ? nullptr : sound_->getInstrument();
            if (instrument != nullptr && instrument->hasFixedKeys())
                pitchOffset_ = std::clamp<std::int32_t> (pitchOffset_, -30, 30);
            else
                pitchOffset_ = 0;
        }
    }
}

void QBAnyStroke::relink (QBFactory* catalogue)
{
    if (catalogue == nullptr)
        return;
    // The name is interned again in the target catalogue even when no sound can follow it there.
    const RWCString name = strokeName_ == nullptr ? RWCString() : RWCString (*strokeName_);
    strokeName_ = catalogue->getSymbols().intern (strokeNameKind, RWCollectableString (name));
    ownName_.reset();

    QBInstrument* target = catalogue->getInstrument();
    if (target == nullptr || sound_ == nullptr)
        return;
    const RWCString soundName = sound_->getName();
    QBInstrumentPart* part = nullptr;
    // The part is searched in this order: the target's part named like the sound's part, else its
    // default part, else its first part. A sound of the same name in that part wins outright.
    if (sound_->getPart() != nullptr)
        part = target->findPart (sound_->getPart()->getName());
    if (part == nullptr)
        part = target->getDefaultPart();
    if (part == nullptr && ! target->getParts().isEmpty())
        part = static_cast<QBInstrumentPart*> (target->getParts().at (0));

    if (part != nullptr)
    {
        if (QBInstrumentSound* same = part->findSound (soundName))
        {
            sound_ = same;
            return;
        }
    }
    // For fixed-key instruments: the sound of the first stroke in element 0 of the item named
    // after the sound under the first root folder. It is taken only if that sound already belongs
    // to this catalogue.
    if (target->hasFixedKeys())
    {
        const QBRootFolder* root = catalogue->firstRootFolder();
        QBRhythmicItem* item = root == nullptr ? nullptr : catalogue->findItem (root->getPath() + soundName);
        QBMultiStroke* strokes = item == nullptr ? nullptr : item->getElementStrokes (0);
        const QBAnyStroke* first = strokes == nullptr ? nullptr : strokes->firstStroke (true);
        QBInstrumentSound* itsSound = first == nullptr ? nullptr : first->getSound();
        const QBInstrument* itsInstrument = itsSound == nullptr ? nullptr : itsSound->getInstrument();
        if (itsInstrument != nullptr && itsInstrument->getCurrentCatalogue() == catalogue)
        {
            sound_ = itsSound;
            return;
        }
    }
    if (part != nullptr && ! part->getSounds().isEmpty())
        sound_ = static_cast<QBInstrumentSound*> (part->getSounds().at (0));
    else
        sound_ = nullptr;
}

std::int32_t QBAnyStroke::strokeTick (const GTFraction& length, const GTFraction& p, const GTFraction& d)
{
    // With 480 ticks per beat and offset 0: length 4, p 1/4 and d 0 give 480 * 4 * 1/4 = 480. Then
    // 480/4 = 120 and 4 * 120 = 480, so the result is always a multiple of 4.
    const GTFraction ticksPerBeat (QBPreferences::getTicksPerBeat(), 1);
    const GTFraction at =
        GTFraction (QBPreferences::getTickOffset(), 1) + ticksPerBeat * length * p + ticksPerBeat * length * d;
    return 4 * (at / GTFraction (4, 1)).intValue();
}

std::int32_t QBAnyStroke::velocityFor (std::int32_t emphasis)
{
    // The sum is taken in 64 bits, then clamped to 0..127. With base velocity 100: emphasis 5
    // gives 120, 10 gives 140 cut to 127, and -30 gives -20 raised to 0.
    const std::int64_t v = static_cast<std::int64_t> (QBPreferences::instance().getBaseVelocity())
                           + 4 * static_cast<std::int64_t> (emphasis);
    return static_cast<std::int32_t> (std::clamp<std::int64_t> (v, 0, 127));
}

std::int32_t QBAnyStroke::channelFor (const QBInstrumentTrack& track, bool meend, bool& altFound) const
{
    const QBInstrument* instrument = sound_ == nullptr ? nullptr : sound_->getInstrument();
    const QBInstrumentPart* part = sound_ == nullptr ? nullptr : sound_->getPart();
    std::int32_t c = track.getChannel();
    altFound = false;
    const bool fixedKeys = instrument != nullptr && instrument->hasFixedKeys();
    const bool degreeKeyed = instrument != nullptr && instrument->isDegreeKeyed();
    // The search over the whole instrument runs only when all of these hold: no fixed keys, no
    // degree keys, a track not keyed from swars, and an alt channel that differs from the main
    // one. If any part is an alternate part, a meend stroke whose own part is not alternate stays
    // on the main channel; every other stroke takes the alt channel.
    if (! (fixedKeys || track.isKeyFromSwar() || degreeKeyed || track.getAltChannel() == track.getChannel())
        && instrument != nullptr)
    {
        for (const RWCollectable* member : instrument->getParts())
        {
            if (isAltPart (static_cast<const QBInstrumentPart*> (member)))
            {
                altFound = true;
                c = (meend && ! isAltPart (part)) ? track.getChannel() : track.getAltChannel();
                break;
            }
        }
    }
    // Outside that search, a stroke of an alternate part still takes the alt channel.
    if (! altFound && isAltPart (part) && track.getAltChannel() != c)
        c = track.getAltChannel();
    return c;
}

void QBAnyStroke::play (QBInstrumentTrack* track, const GTFraction& length, const GTFraction& p, const GTFraction&,
                        const GTFraction& d, bool meend, int, int) const
{
    // A stroke whose sound was lost (relinkSound found none) has nothing to play.
    if (track == nullptr || sound_ == nullptr)
        return;
    const std::int32_t t = strokeTick (length, p, d);
    const std::int32_t v = velocityFor (emphasis_);

    bool altFound = false;
    std::int32_t c = channelFor (*track, meend, altFound);

    QBMIDIPatch* patch = track->getPatch();
    std::int32_t note = 0;
    std::int32_t previous = -1;
    // Keying from swars uses the main channel and the global last key shared by all sounds: swar
    // index 60 gives key 37, and any index up to 23 gives 0.
    if (track->isKeyFromSwar())
    {
        // A stroke without a note has no key here: it plays nothing and leaves the last key alone.
        if (swar_ == nullptr)
            return;
        c = track->getChannel();
        note = std::max<std::int32_t> (0, static_cast<std::int32_t> (swar_->getIndex()) - 23);
        previous = QBPlaybackMgr::lastKey;
        QBPlaybackMgr::lastKey = note;
    }
    else
    {
        // Otherwise the sound maps swar, transposition and patch to its key. It then stores that
        // key as its last note and returns the one before.
        note = sound_->midiKey (swar_, track->getTransposition(), patch);
        // The sound needs a note to find its key and has none: nothing to play, the last note kept.
        if (note == QBInstrumentSound::noKey)
            return;
        previous = sound_->exchangeLastNote (note);
        if (altFound)
            sound_->exchangeLastChannel (c);
    }

    // On a patch that bends pitch, the channel's pitch offset is set to 0 at the stroke's tick,
    // before the note.
    if (patch != nullptr && ! patch->noPitchBend)
        track->sendPitchOffset (static_cast<std::uint32_t> (t), c, 0);
    // The previous key, if there is one, gets a velocity-0 event at the same tick.
    if (previous >= 0)
        track->addEvent (t, 0x90, previous, 0);
    // A "Mute" stroke strikes nothing. It clears the sound's last note, so the sound's next stroke
    // has no previous note to end.
    if (strokeName_ != nullptr && *strokeName_ == "Mute")
    {
        sound_->setLastNote (-1);
        return;
    }
    track->addEvent (t, 0x90 + c, note, v);
}
