// Rendering one cycle of a sequence into an instrument track: per element a cell marker, then a spoken
// syllable (the "Bols" and "Konnakol" sound sets), a play window of a sub-sequence across a run of
// elements, or the element's own strokes and glide; at the end of the cycle the notes still sounding on
// a fixed-key instrument are switched off.

#include "compositions/QBComposition.h"
#include "instruments/QBInstrument.h"
#include "instruments/QBInstrumentPart.h"
#include "ornaments/QBSpecificSequence.h"
#include "playback/QBMIDIPatch.h"
#include "playback/QBPlaybackMgr.h"
#include "rhythm/QBRhythmicSequence.h"
#include "rhythm/QBSequencedItem.h"
#include "settings/QBPreferences.h"
#include "tracks/QBInstrumentTrack.h"

namespace
{

constexpr std::int32_t noteOn = 144;

// The tick of position `at` (cycle position plus a share) of a sequence `length` beats long.
std::int32_t tickAt (const GTFraction& length, const GTFraction& at)
{
    const GTFraction ticks = GTFraction::fromSigned (QBPreferences::getTickOffset(), 1)
                             + GTFraction (QBPreferences::getTicksPerBeat(), 1) * length * at;
    return ticks.intValue();
}

// The position of the track in its composition's tracks, -1 when it is not there.
int trackIndexOf (const QBInstrumentTrack* track)
{
    const QBComposition* owner = track->getOwner();
    if (owner == nullptr)
        return -1;
    const RWOrdered& tracks = owner->getTracks();
    for (std::size_t i = 0; i < tracks.entries(); ++i)
        if (tracks.at (i) == track)
            return static_cast<int> (i);
    return -1;
}

// A play window w (R x 100000 + U x 100, truncated) as the shares R..U of the sub-sequence.
void windowBounds (std::int32_t w, GTFraction& from, GTFraction& to)
{
    from = GTFraction::fromSigned (w / 1000, 100);
    to = GTFraction::fromSigned (w % 1000, 100);
}

bool positive (const GTFraction& f)
{
    return ! (GTFraction() >= f);
}

} // namespace

GTFraction QBRhythmicSequence::render (QBInstrumentTrack* track, const GTFraction& cyclePosition,
                                       const GTFraction& speed)
{
    GTFraction pos;
    if (track == nullptr)
        return pos;
    bool prevGlide = false;
    const QBMIDIPatch* patch = track->getPatch();
    const RWCString patchName = patch == nullptr ? RWCString() : RWCString (patch->getName());
    const bool syllables = patchName == RWCString ("Bols") || patchName == RWCString ("Konnakol");
    const int trackIndex = trackIndexOf (track);
    const GTFraction length = getCurrentLength();
    const std::size_t n = elementCount();

    std::size_t i = 0;
    while (i < n)
    {
        const QBSequencedItem* element = getElement (i);
        QBRhythmicItem* item = element->getItem();
        const std::int32_t tick = tickAt (length, cyclePosition + pos);
        track->addEvent (tick, 0, 0, static_cast<std::int32_t> (i));

        if (syllables)
        {
            int previous = -1;
            const int key = QBPlaybackMgr::instance().keyForSyllable (
                RWCollectableString (patchName), RWCollectableString (getElementName (i)), &previous);
            if (key >= 0)
            {
                if (previous >= 0)
                    track->addEvent (tick, noteOn, previous, 0);
                track->addEvent (tick, noteOn, key, 120);
            }
            pos += element->getFraction() / speed;
            ++i;
            continue;
        }

        // An element whose item went missing plays nothing but keeps its place.
        auto* sub = item != nullptr && item->isSequence() ? dynamic_cast<QBRhythmicSequence*> (item) : nullptr;
        const GTFraction none = GTFraction::fromSigned (-1, 1);
        const GTFraction window = sub == nullptr ? none : sub->getPlayWindow (false);
        if (! window.isEqual (&none))
        {
            GTFraction from;
            GTFraction to;
            windowBounds (window.intValue(), from, to);
            GTFraction start = pos;
            pos += element->getFraction() / speed;
            // The elements after it that do not start their item continue the run and get no marker.
            std::size_t j = i + 1;
            while (j < n && getElement (j)->getIndex() != 0)
            {
                pos += getElement (j)->getFraction() / speed;
                ++j;
            }
            GTFraction span = pos - start;
            QBRhythmicSequence* link = sub->getLinkedSequence();
            if (link == nullptr)
            {
                renderWindow (track, trackIndex, cyclePosition, sub, span, from, to, start, speed, true);
            }
            else if (link == sub)
            {
                renderWindow (track, trackIndex, cyclePosition, sub, span, from, to, start, speed, false);
            }
            else
            {
                // The window keeps the density of the whole sub-sequence; the linked sequence fills the rest.
                renderWindow (track, trackIndex, cyclePosition, sub, span, from, to, start, speed, false);
                const GTFraction width = to - from;
                start += span * width;
                span = span * (GTFraction (1, 1) - width);
                if (positive (span))
                {
                    const std::int32_t linked = link->getPlayWindow (false).intValue();
                    GTFraction linkFrom (0, 1);
                    GTFraction linkTo (1, 1);
                    if (linked != -1)
                        windowBounds (linked, linkFrom, linkTo);
                    renderWindow (track, trackIndex, cyclePosition, link, span, linkFrom, linkTo, start, speed, true);
                }
            }
            i = j;
            continue;
        }

        if (sub != nullptr && ! sub->getStoragePath().isNull())
            renderWindow (track, trackIndex, cyclePosition, sub, element->getFraction() / speed, GTFraction (0, 1),
                          GTFraction (1, 1), pos, speed, true);
        else if (item != nullptr)
            element->schedule (track, length, cyclePosition, speed, pos, static_cast<unsigned> (i), trackIndex,
                               ! prevGlide, true);
        pos += element->getFraction() / speed;
        const QBSpecificSequence* override = getElementOverride (static_cast<unsigned> (i));
        prevGlide = override != nullptr && override->hasMeend() && ! override->getStrikeNext();
        ++i;
    }

    // The notes still sounding on an instrument of fixed keys end with the cycle.
    const QBInstrument* instrument = track->getInstrument();
    if (positive (pos) && instrument != nullptr && (instrument->hasFixedKeys() || instrument->isDegreeKeyed()))
    {
        const std::int32_t tick = tickAt (length, cyclePosition + pos);
        const RWOrdered& parts = instrument->getParts();
        for (std::size_t p = 0; p < parts.entries(); ++p)
        {
            const auto* part = static_cast<const QBInstrumentPart*> (parts.at (p));
            if (part != nullptr && part->getLastNote() >= 0)
                track->addEvent (tick, noteOn, part->getLastNote(), 0);
        }
    }
    return pos;
}

void QBRhythmicSequence::renderWindow (QBInstrumentTrack* track, int trackIndex, const GTFraction& cyclePosition,
                                       const QBRhythmicSequence* sub, const GTFraction& span, const GTFraction& from,
                                       const GTFraction& to, GTFraction start, const GTFraction& speed,
                                       bool spread) const
{
    if (sub == nullptr || ! sub->getStoragePath().isNull())
        return;
    const GTFraction width = to - from;
    GTFraction q;
    for (std::size_t j = 0; j < sub->elementCount(); ++j)
    {
        const QBSequencedItem* x = sub->getElement (j);
        if (q >= from && ! (q >= to))
        {
            x->schedule (track, getCurrentLength(), cyclePosition, speed, start, static_cast<unsigned> (j), trackIndex,
                         true, false);
            start += spread ? x->getFraction() * span / width : x->getFraction() * span;
        }
        q += x->getFraction();
    }
}
