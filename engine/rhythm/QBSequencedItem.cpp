/*
 * Represents one element of a sequence: the item it plays, which of that item's elements it plays
 * (the index), its share of the owning sequence, and an optional owned override. Building or
 * copying an element with both item and owner registers the owner as a user of the item, and
 * destruction unregisters it. The element is written and read as item, index, share, override.
 * computeTimes derives the element's beats from the item. schedule plays the strokes and the glide
 * into a track, and relink moves or copies the item into the owner's catalogue.
 */
#include "rhythm/QBSequencedItem.h"

#include <string>

#include "catalogue/QBFactory.h"
#include "catalogue/QBFolder.h"
#include "catalogue/QBKeyText.h"
#include "catalogue/QBSubFolder.h"
#include "persist/QBReadingContext.h"
#include "persist/QBUnownedObjects.h"
#include "playback/QBMIDIPatch.h"
#include "rhythm/QBRhythmicSequence.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWReadError.h"
#include "rw/RWReadTable.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"
#include "settings/QBPreferences.h"
#include "strokes/QBAnyStroke.h"
#include "tracks/QBInstrumentTrack.h"
#include "strokes/QBMultiStroke.h"
#include "ornaments/QBSpecificSequence.h"

QBSequencedItem::QBSequencedItem() = default;

QBSequencedItem::QBSequencedItem (QBRhythmicItem* item, unsigned index, const GTFraction& fraction,
                                  QBRhythmicSequence* owner)
    : fraction_ (fraction),
      index_ (static_cast<std::uint16_t> (index)),
      owner_ (owner),
      item_ (item)
{
    if (item_ != nullptr && owner_ != nullptr)
        item_->addUser (owner_);
}

QBSequencedItem::QBSequencedItem (const QBSequencedItem& other)
    : RWCollectable (other),
      fraction_ (other.fraction_),
      index_ (other.index_),
      duration_ (other.duration_),
      start_ (other.start_),
      owner_ (other.owner_),
      item_ (other.item_)
{
    // The copy counts as one more use by the same owner, which its own destructor gives back; the
    // override is deep-copied, not shared.
    if (item_ != nullptr && owner_ != nullptr)
        item_->addUser (owner_);
    if (other.override_ != nullptr)
        override_ = new QBSpecificSequence (*other.override_);
}

QBSequencedItem::~QBSequencedItem()
{
    delete override_;
    // A failed read deletes the objects it made in the order it made them: the item may be gone already.
    if (item_ != nullptr && owner_ != nullptr && ! QBIsClearing() && RWReadTable::current() == nullptr)
        item_->removeUser (owner_);
}

RW_DEFINE_COLLECTABLE (QBSequencedItem, classID)

void QBSequencedItem::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    // restoreGuts reads these four values back in this same order; the legacy join follows only in
    // old files.
    stream << static_cast<const RWCollectable*> (item_);
    stream << static_cast<unsigned short> (index_);
    stream << fraction_;
    stream << static_cast<const RWCollectable*> (override_);
}

void QBSequencedItem::restoreGuts (RWvistream& stream)
{
    // Reading needs the catalogue being restored, both for keeping unclaimed items and for the
    // version gate below.
    const QBFactory* catalogue = QBRestoringCatalogueSlot();
    if (catalogue == nullptr)
        throw RWReadError ("an element read outside a catalogue");
    RWCollectable::restoreGuts (stream);
    item_ = rwReadAs<QBRhythmicItem> (stream);
    if (item_ == nullptr)
        throw RWReadError ("an element without an item");
    // The catalogue's item set owns the items; one that it does not hold is kept for the element.
    QBUnownedObjects::keepIfUnclaimed (item_);
    unsigned short index = 0;
    stream >> index;
    index_ = index;
    stream >> fraction_;
    // Only the numerator is checked, so a share of 0 or below fails the read.
    if (fraction_.getNumerator() <= 0)
        throw RWReadError ("an element with a share of 0 or below");
    // Claimed before it is kept: an override that another owner of the file has claimed already fails the
    // read without this element deleting it as well.
    QBSpecificSequence* override = rwReadAs<QBSpecificSequence> (stream);
    rwAdopt (override);
    // Any override already held is deleted before the one just read replaces it.
    delete override_;
    override_ = override;
    // Only files of a multi-root container older than "HV300" carry the join object.
    if (! catalogue->getContainer().isSingleRoot() && catalogue->getVersion().compareTo ("HV300") < 0)
        legacyJoin_ = rwReadObject (stream);
}

void QBSequencedItem::setFraction (const GTFraction& fraction)
{
    fraction_ = fraction;
    // The owner's kept share sums are dropped so that sumFractions adds them up again.
    if (owner_ != nullptr)
        owner_->sharesChanged();
}

GTFraction QBSequencedItem::computeDuration() const
{
    const auto* sequence = dynamic_cast<const QBRhythmicSequence*> (item_);
    // An item that is not a sequence, or an index past its elements, gives 1 beat.
    if (sequence == nullptr || ! sequence->isSequence() || index_ >= sequence->elementCount())
        return GTFraction (1, 1);
    return sequence->getElement (index_)->getFraction() * sequence->getCurrentLength();
}

GTFraction QBSequencedItem::computeStart() const
{
    const auto* sequence = dynamic_cast<const QBRhythmicSequence*> (item_);
    if (sequence == nullptr || ! sequence->isSequence() || index_ >= sequence->elementCount())
        return GTFraction (1, 1);
    // A 1-based beat is computed from the item's sequence: with a current length of 16 and
    // preceding shares 1/4 + 1/4, the start is 1/2 × 16 + 1 = 9.
    return sequence->sumFractions (index_) * sequence->getCurrentLength() + GTFraction (1, 1);
}

void QBSequencedItem::computeTimes()
{
    duration_ = computeDuration();
    start_ = computeStart();
}

RWCString QBSequencedItem::getOverrideName() const
{
    return override_ == nullptr ? RWCString() : override_->getNameText();
}

RWCString QBSequencedItem::getOverrideLabel() const
{
    return override_ == nullptr ? RWCString() : override_->getLabelText();
}

RWCString QBSequencedItem::getOverrideText() const
{
    return override_ == nullptr ? RWCString() : override_->getElementText();
}

void QBSequencedItem::ensureOverride()
{
    // The override is created on demand from the item and index, for instance by setJoinAmount.
    if (override_ == nullptr)
        override_ = new QBSpecificSequence (item_, index_);
}

QBMultiStroke* QBSequencedItem::getStrokes() const
{
    // The override's strokes replace those of the item's element.
    if (override_ != nullptr)
        return override_->getStrokes();
    return item_ == nullptr ? nullptr : item_->getElementStrokes (static_cast<int> (index_));
}

bool QBSequencedItem::prepareStrokes (QBInstrument* instrument)
{
    return override_ == nullptr ? true : override_->convertStrokes (instrument);
}

void QBSequencedItem::setInstrument (QBInstrument* instrument)
{
    if (QBMultiStroke* strokes = getStrokes())
        strokes->relinkSounds (instrument);
}

void QBSequencedItem::setJoinAmount (int amount)
{
    ensureOverride();
    override_->setMeend (amount);
}

void QBSequencedItem::relink()
{
    if (item_ == nullptr || owner_ == nullptr)
        return;
    QBFactory* catalogue = owner_->getFactory();
    QBFactory* itemCatalogue = item_->getFactory();
    if (catalogue == nullptr || itemCatalogue == nullptr)
        return;
    // The item is looked for under the same folder path in the owner's catalogue.
    const RWCString path = item_->getFolder() == nullptr ? RWCString() : item_->getFolder()->getPath();
    QBFolder* target = catalogue->findSubFolder (path);
    if (target == nullptr && ! catalogue->getContainer().isSingleRoot())
    {
        const RWCString ownerName = owner_->getFullName();
        // In a multi-root container, when the part before the colon differs, the path moves under
        // the owner's root: owner "A:x" with path "B:y/z" gives "A:y/z".
        if (stringBeforeColon (ownerName) != stringBeforeColon (path))
        {
            const RWCString moved = stringBeforeColon (ownerName) + ":" + stringAfterColon (path);
            target = catalogue->findSubFolder (moved);
            if (target == nullptr)
                target = catalogue->findOrCreateFolderPath (moved);
        }
    }
    if (target == nullptr)
        target = catalogue->findOrCreateFolderPath (path);
    // If the item cannot be placed, the element item at the index is placed instead.
    QBRhythmicItem* placed = itemCatalogue->moveOrCopyItem (item_, target, item_->getName());
    if (placed == nullptr)
    {
        if (QBRhythmicItem* leaf = item_->getElementItem (index_))
            placed = itemCatalogue->moveOrCopyItem (leaf, target, leaf->getName());
    }
    item_ = placed;
    // When nothing could be placed, the element stays without an item and registers no user.
    if (item_ == nullptr)
        return;
    item_->addUser (owner_);
    // An item that is not a sequence has only element 0.
    if (! item_->isSequence())
        index_ = 0;
    if (override_ != nullptr)
        override_->relink (item_->getFactory());
}

RWCString QBSequencedItem::getLabel() const
{
    if (item_ == nullptr)
        return "<?>";
    const QBMultiStroke* strokes = getStrokes();
    const RWCString s = strokes == nullptr ? RWCString() : strokes->getStrokesText();
    const RWCString n = stringAfterColon (item_->getFullName());
    const RWCString t = getOverrideLabel();
    // The label has the form "<name>strokes override-label", with trailing blanks stripped. A
    // longer label is cut so that, with "...", it is exactly maxLabelLength long.
    RWCString label = "<" + n + ">";
    if (! s.isNull())
        label += s;
    label += " ";
    label += t;
    label = label.strip (RWCString::trailing);
    if (label.length() > maxLabelLength)
        label = label.subString (0, maxLabelLength - 3) + "...";
    return label;
}

void QBSequencedItem::schedule (QBInstrumentTrack* track, const GTFraction& L, const GTFraction& c, const GTFraction& v,
                                const GTFraction& p, unsigned m, int trackIndex, bool strike, bool glideAllowed) const
{
    if (track == nullptr || item_ == nullptr)
        return;
    // An owned element takes the override the owner reports for position m; otherwise it uses its
    // own.
    QBSpecificSequence* o = owner_ == nullptr ? override_ : owner_->getElementOverride (m);
    const QBMIDIPatch* patch = track->getPatch();
    // A glide needs permission from the caller, a patch that allows pitch bend, and an override
    // with a meend.
    const bool glide = glideAllowed && patch != nullptr && ! patch->noPitchBend && o != nullptr && o->hasMeend();
    if (strike)
    {
        if (QBMultiStroke* strokes = getStrokes())
            strokes->play (track, L, c, v, p, glide, m, trackIndex);
    }
    if (glide)
    {
        const GTFraction ticks (QBPreferences::getTicksPerBeat(), 1);
        const GTFraction offset (QBPreferences::getTickOffset(), 1);
        // For example, with ticks per beat 480, offset 0, L 16, c 0, p 1/4, share 1/8 and speed 1,
        // the glide runs from tick 1920 to tick 2880.
        const GTFraction start = offset + ticks * L * (c + p);
        const GTFraction end = offset + ticks * L * (c + p + fraction_ / v);
        track->renderMeend (start.intValue(), end.intValue(), o->getMeendAmount(), track->getChannel(), o->getCurve());
    }
}
