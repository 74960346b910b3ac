/*
 * Implements the catalogue item base: identity by full name, the stored item part, and do-nothing
 * defaults for the element queries. The full name is the folder's path plus the name, and it
 * drives compareTo, isEqual and hash alike, so sets of items find an item through that name.
 * Reading the item part inserts the item into its folder's items. The destructor drops the list of
 * user sequences, which are not owned, and has QBCatalogueIdentity forget the item.
 */
#include "rhythm/QBRhythmicItem.h"

#include "catalogue/QBCatalogueIdentity.h"
#include "catalogue/QBFactory.h"
#include "catalogue/QBFolder.h"
#include "instruments/QBInstrument.h"
#include "rhythm/QBRhythmicSequence.h"
#include "settings/QBPreferences.h"
#include "rw/RWObjectIO.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

// A new item is named "Item" until setName or a read replaces it.
QBRhythmicItem::QBRhythmicItem() : name_ ("Item") {}

QBRhythmicItem::QBRhythmicItem (const QBRhythmicItem& other)
    : RWCollectable (other),
      number_ (other.number_),
      name_ (other.getName()),
      description_ (other.description_),
      folder_ (other.folder_)
{
}

QBRhythmicItem::~QBRhythmicItem()
{
    // Cleared rather than destroyed, because the listed users are sequences this item does not
    // own.
    users_.clear();
    QBCatalogueIdentity::forget (this);
}

int QBRhythmicItem::compareTo (const RWCollectable* other) const
{
    const auto* item = dynamic_cast<const QBRhythmicItem*> (other);
    // When compared against a non-item, the base collectable order decides.
    if (item == nullptr)
        return RWCollectable::compareTo (other);
    // Two items with one name in different folders are ordered by their folder paths.
    return getFullName().compareTo (item->getFullName());
}

unsigned QBRhythmicItem::hash() const
{
    // The full name, as equality: items of one name in many folders spread over the buckets. Its bytes are
    // hashed where they are, the folder's path and then the name, without joining them.
    RWCStringHash h;
    if (folder_ != nullptr)
        folder_->addPathTo (h);
    h.add (name_);
    return h.value();
}

bool QBRhythmicItem::isEqual (const RWCollectable* other) const
{
    const auto* item = dynamic_cast<const QBRhythmicItem*> (other);
    return item != nullptr && getFullName() == item->getFullName();
}

void QBRhythmicItem::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    stream << static_cast<const RWCollectable*> (folder_);
    // Whatever number_ holds, a 0 is written, so after a save and reload of this item the number
    // is 0.
    stream << static_cast<int> (0);
    stream << name_ << description_ << versionTag_;
}

void QBRhythmicItem::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    folder_ = rwReadAs<QBFolder> (stream);
    int number = 0;
    stream >> number;
    number_ = number;
    stream >> name_ >> description_;
    // The name and description are read before the insert, because the folder's item set hashes
    // the item by its full name.
    if (folder_ != nullptr)
        folder_->getItems().insert (this);
    stream >> versionTag_;
    static_cast<RWCString&> (versionTag_) = "HV3000";
}

RWCString QBRhythmicItem::getFullName() const
{
    // An item without a folder has its bare name as its full name.
    if (folder_ == nullptr)
        return getName();
    return folder_->getPath() + getName();
}

RWCString QBRhythmicItem::getName() const
{
    return name_;
}

bool QBRhythmicItem::isSequence() const
{
    return false;
}

bool QBRhythmicItem::usesItem (const QBRhythmicItem*) const
{
    return false;
}

void QBRhythmicItem::refresh (int) {}

QBRhythmicItem* QBRhythmicItem::getElementItem (unsigned) const
{
    return nullptr;
}

RWCString QBRhythmicItem::getElementName (unsigned) const
{
    return RWCString();
}

int QBRhythmicItem::getKindCode() const
{
    return 0;
}

bool QBRhythmicItem::hasSameRhythm (const QBRhythmicItem*) const
{
    return false;
}

int QBRhythmicItem::getLoopRangeNumber3 (unsigned) const
{
    return 0;
}

int QBRhythmicItem::getLoopRangeNumber1 (unsigned) const
{
    return 0;
}

QBMultiStroke* QBRhythmicItem::getElementStrokes (int)
{
    return nullptr;
}

RWCString QBRhythmicItem::getElementMarks (unsigned) const
{
    return RWCString();
}

bool QBRhythmicItem::initAfterLoad()
{
    return true;
}

RWCString QBRhythmicItem::getElementGlyphs (unsigned) const
{
    return RWCString();
}

void QBRhythmicItem::setInstrument (QBInstrument*) {}

QBSpecificSequence* QBRhythmicItem::getElementOverride (unsigned) const
{
    return nullptr;
}

void QBRhythmicItem::addUser (QBRhythmicSequence* sequence)
{
    // Appends with no check for an existing entry; one sequence playing this item from three
    // elements is listed three times.
    users_.insert (sequence);
}

void QBRhythmicItem::removeUser (const QBRhythmicSequence* sequence)
{
    // By identity: the sequences' own equality is their full name.
    for (std::size_t i = 0; i < users_.entries(); ++i)
        if (users_.at (i) == sequence)
        {
            users_.removeAt (i);
            return;
        }
}

RWCString QBRhythmicItem::getStoragePath() const
{
    const auto* sequence = dynamic_cast<const QBRhythmicSequence*> (this);
    // The cast and isSequence must both agree; a sequence subclass that reports isSequence false
    // gets no path.
    if (sequence == nullptr || ! isSequence())
        return RWCString();
    const RWCString binaryName = sequence->getBinaryName();
    if (binaryName.isNull())
        return RWCString();
    const QBFactory* catalogue = getFactory();
    const QBInstrument* instrument = catalogue == nullptr ? nullptr : catalogue->getInstrument();
    const QBPreferences& preferences = QBPreferences::instance();
    // The temporary folder is chosen only when there is a catalogue whose instrument has an
    // instrument track; otherwise the binaries folder is used.
    const RWCString folder = instrument != nullptr && instrument->getInstrumentTrack() != nullptr
                                 ? preferences.getTempFolder()
                                 : preferences.getBinariesFolder();
    return folder + QBPreferences::getPathSeparator() + binaryName;
}

void QBRhythmicItem::setDescriptionText (const RWCString& text)
{
    // Assigns through the string base so the collectable field object itself stays in place.
    static_cast<RWCString&> (description_) = text;
}

QBFactory* QBRhythmicItem::getFactory() const
{
    // Null when the item has no folder, or when its folder has no catalogue.
    return folder_ == nullptr ? nullptr : folder_->getCatalogue();
}

void QBRhythmicItem::setName (const RWCString& name)
{
    // The hashed full name changes here, so any set holding the item must have removed it before
    // this call.
    static_cast<RWCString&> (name_) = name;
}
