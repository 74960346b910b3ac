/*
 * Implements the instrument's ownership and persistence. Parts and catalogues live in two owned
 * ordered collections that the destructor frees, and every part that is copied or read is
 * re-pointed at this instrument. restoreGuts reads fields in the order saveGuts writes them; the
 * note name style is read only from file version HV308, and a freshly read catalogue is made
 * current while its contents are read. The lookups and list-text methods walk the collections in
 * insertion order and return the first match or a concatenation.
 */
#include "instruments/QBInstrument.h"

#include <memory>

#include "catalogue/QBFactory.h"
#include "catalogue/QBFolder.h"
#include "compositions/QBCompositionsMgr.h"
#include "instruments/QBInstrumentPart.h"
#include "instruments/QBInstrumentSound.h"
#include "log/ZYLog.h"
#include "persist/QBOwnedMembers.h"
#include "persist/QBReadingContext.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

namespace
{

// Instruments whose sounds are keyed by the degree of the note played.
bool isDegreeKeyedName (const RWCString& name)
{
    // Names shorter than five characters cannot carry one of the five-letter prefixes. For
    // example, "Ektar 2" matches on "Ektar", while "Ekta" is refused here.
    if (name.length() < 5)
        return false;
    const RWCString prefix = name.subString (0, 5);
    return prefix == "Duggi" || prefix == "Tumbi" || prefix == "Ektar";
}

} // namespace

QBInstrument::QBInstrument() = default;

QBInstrument::QBInstrument (const QBInstrument& other)
    : RWCollectable (other),
      name_ (other.name_),
      degreeKeyed_ (other.degreeKeyed_),
      noteNameStyle_ (other.noteNameStyle_)
{
    // Each part is deep-copied. The unique_ptr frees the copy if insert throws, and release hands
    // ownership to parts_ only after the insert has succeeded.
    for (RWCollectable* member : other.parts_)
    {
        auto part = std::make_unique<QBInstrumentPart> (*static_cast<const QBInstrumentPart*> (member));
        // The copied part still names the source instrument until it is re-pointed here.
        part->setInstrument (this);
        parts_.insert (part.get());
        part.release();
    }
}

QBInstrument::~QBInstrument()
{
    catalogues_.clearAndDestroy();
    parts_.clearAndDestroy();
}

RW_DEFINE_COLLECTABLE (QBInstrument, classID)

void QBInstrument::saveGuts (RWvostream& stream) const
{
    // The field order here must match restoreGuts exactly. The catalogue flag is written as the
    // int 1 or 0.
    RWCollectable::saveGuts (stream);
    stream << name_;
    stream << parts_;
    stream << static_cast<int> (currentCatalogue_ != nullptr ? 1 : 0);
    stream << static_cast<int> (noteNameStyle_);
    // The container bytes follow only when the flag just written is 1, and restoreGuts relies on
    // that flag to know whether to read them.
    if (currentCatalogue_ != nullptr)
        currentCatalogue_->getContainer().saveGuts (stream);
}

void QBInstrument::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    stream >> name_;
    // Existing parts are destroyed first, so a restore into a used instrument replaces its parts
    // rather than appending to them.
    parts_.clearAndDestroy();
    QBReadOwnedMembers<QBInstrumentPart> (stream, parts_);
    // Each part read from the stream carries its own stored instrument pointer, which may name a
    // different object. Any such part is logged and re-pointed here.
    for (RWCollectable* member : parts_)
    {
        auto* part = static_cast<QBInstrumentPart*> (member);
        if (part->getInstrument() != this)
        {
            zyLog ("instruments", std::string ("part ") + part->getName().data()
                                      + " names another instrument; now part of " + name_.data());
            part->setInstrument (this);
        }
    }

    int hasCatalogue = 0;
    stream >> hasCatalogue;
    // The version is compared as a string, so "HV310" >= "HV308" holds. Older files keep the
    // current noteNameStyle, which is 1 for a new instrument.
    const RWCString version = QBCompositionsMgr::instance().getFileVersion();
    if (version.compareTo ("HV308") >= 0)
    {
        int style = 0;
        stream >> style;
        noteNameStyle_ = style;
    }

    if (hasCatalogue != 0)
    {
        // The catalogue is built for this instrument and told the file version before its
        // container is read.
        auto catalogue = std::make_unique<QBFactory> (this);
        catalogue->setVersion (version);
        // The objects read inside the catalogue find it through this instrument as well.
        QBFactory* const previous = currentCatalogue_;
        currentCatalogue_ = catalogue.get();
        // If reading throws, the previous current catalogue is put back and the unique_ptr
        // destroys the half-read one. catalogues_ is touched only after success.
        try
        {
            QBRestoringCatalogueScope restoring (catalogue.get());
            catalogue->getContainer().restoreGuts (stream);
        }
        catch (...)
        {
            currentCatalogue_ = previous;
            throw;
        }
        catalogues_.insert (catalogue.get());
        catalogue.release();
    }

    // degreeKeyed is only ever set here, never cleared, so a true value copied or set earlier
    // survives a restore.
    if (isDegreeKeyedName (name_))
        degreeKeyed_ = true;
}

// f is appended to catalogues_, so this instrument destroys it later. The post-load result is
// returned as it is, and f stays attached even when that result is false.
bool QBInstrument::attachFactory (QBFactory* f)
{
    f->setOwner (this);
    f->getContainer().setName (name_);
    catalogues_.insert (f);
    currentCatalogue_ = f;
    return f->postLoad();
}

// The base kinds have no copy. Kinds that can be copied override this with their own copy
// constructor.
QBInstrument* QBInstrument::cloneInstrument() const
{
    return nullptr;
}

bool QBInstrument::hasFixedKeys() const
{
    return false;
}

bool QBInstrument::isDrone() const
{
    return false;
}

QBInstrumentPart* QBInstrument::getDefaultPart() const
{
    return nullptr;
}

void QBInstrument::setName (const RWCString& name)
{
    static_cast<RWCString&> (name_) = name;
}

QBInstrumentPart* QBInstrument::findPart (const RWCString& name) const
{
    for (RWCollectable* member : parts_)
    {
        auto* part = static_cast<QBInstrumentPart*> (member);
        if (part->getName() == name)
            return part;
    }
    return nullptr;
}

// When two parts hold a sound of the same name, the sound in the earlier part wins.
QBInstrumentSound* QBInstrument::findSound (const RWCString& name) const
{
    for (RWCollectable* member : parts_)
        if (QBInstrumentSound* sound = static_cast<QBInstrumentPart*> (member)->findSound (name))
            return sound;
    return nullptr;
}

// There is no check for an existing part of the same name, so findPart then returns whichever was
// added first.
void QBInstrument::addPart (QBInstrumentPart* part)
{
    part->setInstrument (this);
    parts_.insert (part);
}

void QBInstrument::resetLastNotes()
{
    for (RWCollectable* member : parts_)
        static_cast<QBInstrumentPart*> (member)->resetLastNotes();
}

bool QBInstrument::usesAltChannel() const
{
    for (RWCollectable* member : parts_)
        if (static_cast<const QBInstrumentPart*> (member)->getAltChannel() != 0)
            return true;
    return false;
}

// This guard stops a self-merge, which would delete this instrument.
bool QBInstrument::mergeCatalogue (QBInstrument* other)
{
    if (other == nullptr || other == this)
        return false;
    QBFactory* const f = other->currentCatalogue_;
    if (f == nullptr)
    {
        // other is deleted even on failure, so after any call with a non-null, distinct argument
        // the caller must not use it again.
        delete other;
        return false;
    }
    // This instrument's previous current catalogue stays in catalogues_; only the current pointer
    // moves to f.
    f->setInstrument (this);
    catalogues_.insert (f);
    currentCatalogue_ = f;
    // Only f changes hands; other's remaining catalogues, parts and sounds go with it.
    other->catalogues_.remove (f);
    // Clearing the pointer keeps other, during its deletion, from referring to f, which it no
    // longer holds.
    other->currentCatalogue_ = nullptr;
    delete other;
    return true;
}

// A folder whose catalogue is null gives an empty text rather than falling back to the list over
// all catalogues.
RWCollectableString QBInstrument::getFolderListText (const QBFolder* folder, const GTFraction& tempo) const
{
    if (folder != nullptr)
    {
        const QBFactory* catalogue = folder->getCatalogue();
        return catalogue == nullptr ? RWCollectableString() : catalogue->folderListText (folder, tempo);
    }
    RWCollectableString text;
    for (RWCollectable* member : catalogues_)
        text += static_cast<const QBFactory*> (member)->folderListText (nullptr, tempo);
    return text;
}

RWCollectableString QBInstrument::getItemListText (const QBFolder* folder) const
{
    if (folder != nullptr)
    {
        const QBFactory* catalogue = folder->getCatalogue();
        return catalogue == nullptr ? RWCollectableString() : catalogue->itemListText (folder);
    }
    RWCollectableString text;
    for (RWCollectable* member : catalogues_)
        text += static_cast<const QBFactory*> (member)->itemListText (nullptr);
    return text;
}
