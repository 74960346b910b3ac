/*
 * Holds an element's simultaneous strokes in one RWSet, with a side record of which members are
 * legacy QBStroke objects owned by the strokes manager rather than QBAnyStroke objects owned here.
 * Changes go through insertMember and forgetMembers so the set and the record stay in step. The
 * rebuilding walks (convertStrokes, relink and the end of restoreGuts) copy the members and the
 * record, forget both, and reinsert member by member in the old order. Reading needs a catalogue
 * tag, adopts the any-strokes and records the legacy ones.
 */
#include "strokes/QBMultiStroke.h"

#include "fraction/GTFraction.h"
#include "instruments/QBInstrumentPart.h"
#include "instruments/QBInstrumentSound.h"
#include "persist/QBCatalogueTag.h"
#include "persist/QBOwnedMembers.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWReadError.h"
#include "rw/RWReadTable.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"
#include "strokes/QBAnyStroke.h"
#include "strokes/QBStroke.h"
#include "strokes/QBStrokesManager.h"
#include "strokes/QBTunedStroke.h"
#include "tracks/QBInstrumentTrack.h"

QBMultiStroke::QBMultiStroke() = default;

QBMultiStroke::QBMultiStroke (const QBMultiStroke& other) : RWCollectable (other)
{
    for (RWCollectable* member : other.strokes_)
    {
        if (other.isLegacy (member))
            insertMember (member, true);
        else
            insertMember (new QBAnyStroke (*static_cast<const QBAnyStroke*> (member)), false);
    }
}

QBMultiStroke::~QBMultiStroke()
{
    clearStrokes();
}

RW_DEFINE_COLLECTABLE (QBMultiStroke, classID)

bool QBMultiStroke::insertMember (RWCollectable* member, bool legacy)
{
    // When the set already holds an equal member, insert hands back that member instead of this
    // one; the new member is then neither in the set nor recorded as legacy.
    if (member == nullptr || strokes_.insert (member) != member)
        return false;
    if (legacy)
        legacy_.insert (member);
    return true;
}

void QBMultiStroke::forgetMembers()
{
    strokes_.clear();
    legacy_.clear();
}

void QBMultiStroke::clearStrokes()
{
    // The members are copied first and deleted before forgetMembers runs, so isLegacy still sees
    // the record while deciding what to delete.
    const std::vector<RWCollectable*> members (strokes_.begin(), strokes_.end());
    for (RWCollectable* member : members)
        if (! isLegacy (member))
            delete member;
    forgetMembers();
}

std::vector<QBAnyStroke*> QBMultiStroke::anyStrokes() const
{
    std::vector<QBAnyStroke*> strokes;
    for (RWCollectable* member : strokes_)
        if (! isLegacy (member))
            strokes.push_back (static_cast<QBAnyStroke*> (member));
    return strokes;
}

std::size_t QBMultiStroke::addUnlessEqual (QBAnyStroke* stroke)
{
    // A null stroke leaves the set unchanged and returns the current count.
    if (stroke == nullptr)
        return entries();
    for (const QBAnyStroke* present : anyStrokes())
    {
        if (present->equals (stroke))
        {
            // An equal stroke is already present: the newcomer is deleted unless it is that very
            // object, and the count stays the same.
            if (present != stroke)
                delete stroke;
            return entries();
        }
    }
    insertMember (stroke, false);
    return entries();
}

bool QBMultiStroke::hasSeveral() const
{
    // Counts legacy members as well as any-strokes.
    return entries() > 1;
}

QBAnyStroke* QBMultiStroke::firstStroke (bool includeAlternate) const
{
    for (QBAnyStroke* stroke : anyStrokes())
    {
        if (includeAlternate)
            return stroke;
        const QBInstrumentSound* sound = stroke->getSound();
        const QBInstrumentPart* part = sound == nullptr ? nullptr : sound->getPart();
        // A stroke with no sound, or a sound with no part, counts as playing on the main channel.
        if (part == nullptr || part->getAltChannel() == 0)
            return stroke;
    }
    return nullptr;
}

QBSwar* QBMultiStroke::firstSwar (bool includeAlternate) const
{
    const QBAnyStroke* stroke = firstStroke (includeAlternate);
    return stroke == nullptr ? nullptr : stroke->getSwar();
}

void QBMultiStroke::play (QBInstrumentTrack* track, const GTFraction& length, const GTFraction& p,
                          const GTFraction& speed, const GTFraction& d, bool meend, int elementIndex,
                          int trackIndex) const
{
    if (track == nullptr)
        return;
    for (const QBAnyStroke* stroke : anyStrokes())
    {
        stroke->play (track, length, p, speed, d, meend, elementIndex, trackIndex);
        // A track keyed from the notes sounds one note per element.
        if (track->isKeyFromSwar())
            break;
    }
}

bool QBMultiStroke::convertStrokes (QBInstrument* instrument)
{
    const std::vector<RWCollectable*> members (strokes_.begin(), strokes_.end());
    // The record is copied before forgetMembers clears it, since the loop needs to know each
    // member's kind.
    const std::unordered_set<const RWCollectable*> legacy = legacy_;
    forgetMembers();
    for (RWCollectable* member : members)
    {
        if (legacy.count (member) == 0)
        {
            insertMember (member, false);
            continue;
        }
        // Legacy strokes belong to the strokes manager: only their conversion enters the set.
        QBAnyStroke* converted = static_cast<const QBStroke*> (member)->toAnyStroke (instrument);
        // A null conversion drops the legacy member; a conversion equal to an any-stroke already
        // reinserted is deleted by addUnlessEqual.
        if (converted != nullptr)
            addUnlessEqual (converted);
    }
    return true;
}

void QBMultiStroke::relink (QBFactory* catalogue)
{
    const std::vector<RWCollectable*> members (strokes_.begin(), strokes_.end());
    const std::unordered_set<const RWCollectable*> legacy = legacy_;
    forgetMembers();
    for (RWCollectable* member : members)
    {
        if (legacy.count (member) != 0)
        {
            insertMember (member, true);
            continue;
        }
        auto* stroke = static_cast<QBAnyStroke*> (member);
        // The copy keeps the sound, note and symbol, takes the relink, and then replaces the
        // original in the same place in the order.
        auto* relinked = new QBAnyStroke (*stroke);
        relinked->relink (catalogue);
        delete stroke;
        insertMember (relinked, false);
    }
}

void QBMultiStroke::relinkSounds (const QBInstrument* instrument)
{
    for (QBAnyStroke* stroke : anyStrokes())
        stroke->relinkSound (instrument);
}

RWCString QBMultiStroke::getStrokesText() const
{
    RWCString text;
    for (const QBAnyStroke* stroke : anyStrokes())
    {
        const RWCString strokeText = stroke->getText();
        // For example, with text " B [E:0, P:0]" and piece " A [E:0, P:0]", the text compares
        // above the piece, so the piece goes after it. The first piece always goes in front of the
        // empty text.
        const RWCString piece = " " + strokeText + " [E:" + RWCString (std::to_string (stroke->getEmphasis()).c_str())
                                + ", P:" + RWCString (std::to_string (stroke->getPitchOffset()).c_str()) + "]";
        if (text.compareTo (piece) <= 0)
            text = piece + text;
        else
            text = text + piece;
    }
    return text;
}

void QBMultiStroke::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    // Legacy members are written as well, as part of the one set object.
    stream << static_cast<const RWCollectable&> (strokes_);
}

void QBMultiStroke::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    RWCString tag;
    // The tag is also used below to decide whether legacy strokes are swapped for tuned strokes.
    if (! QBRestoringCatalogueTag (tag))
        throw RWReadError ("stroke set found outside a catalogue");
    clearStrokes();
    // The read table in force around this set's read, used to check that the set still exists
    // after a failure.
    RWReadTable* outer = RWReadTable::current();
    // Its address taken now: after a failed read this set may be gone, and nothing of it may be touched.
    const RWCollectable* const set = &strokes_;
    try
    {
        rwReadIntoSameClass (stream, strokes_);
    }
    catch (...)
    {
        // A catalogue among the members that took this set and then failed has deleted it already.
        if (outer == nullptr || outer->holds (set))
            strokes_.clear();
        throw;
    }

    // Any-strokes become this set's own; legacy strokes stay with the strokes manager, which claimed them
    // when they were read.
    const std::vector<RWCollectable*> members (strokes_.begin(), strokes_.end());
    // Emptied so each member re-enters through insertMember, which records its kind.
    strokes_.clear();
    // When a member fails, the members not yet taken are left to the failed read.
    for (RWCollectable* member : members)
    {
        if (dynamic_cast<QBAnyStroke*> (member) != nullptr)
        {
            // Only any-strokes are adopted by this set; legacy strokes were already taken by the
            // strokes manager.
            rwAdopt (member);
            insertMember (member, false);
        }
        else if (dynamic_cast<QBStroke*> (member) != nullptr)
        {
            insertMember (member, true);
        }
        else
        {
            // A member of any other class fails the read.
            rwFailWrongClass (member, typeid (QBAnyStroke));
        }
    }

    // The tags compare as text; for example "HV306" compares at or above "HV300" and returns here,
    // while "HV299" goes on to the swap.
    if (tag.compareTo ("HV300") >= 0)
        return;
    // Older catalogues: each audible legacy stroke becomes the registered tuned stroke of its values.
    QBStrokesManager& manager = QBStrokesManager::instance();
    const std::vector<RWCollectable*> read (strokes_.begin(), strokes_.end());
    const std::unordered_set<const RWCollectable*> legacy = legacy_;
    forgetMembers();
    for (RWCollectable* member : read)
    {
        if (legacy.count (member) == 0)
        {
            insertMember (member, false);
            continue;
        }
        auto* stroke = static_cast<QBStroke*> (member);
        RWCollectable* kept = stroke;
        if (stroke->isAudible())
        {
            const auto* tuned = dynamic_cast<const QBTunedStroke*> (stroke);
            QBStroke* registered =
                manager.getTunedStroke (stroke->getName(), stroke->getEmphasis(), stroke->getPitchOffset(),
                                        tuned == nullptr ? nullptr : tuned->getSwar());
            // When getTunedStroke finds nothing (for example when no tuned sound has that name),
            // the stroke read from the file stays. When the name is the silent stroke's, the
            // silent stroke takes its place.
            if (registered != nullptr)
                kept = registered;
        }
        // Recorded as legacy either way, since registered strokes also belong to the manager.
        insertMember (kept, true);
    }
}
