/*
 * The process-wide compositions manager, built lazily as a function-local static. It holds four
 * composition slots and five view slots, both RWOrdered lists pre-filled with nulls, plus an owned
 * preview composition, the current item and alias (neither owned) and the file version tag.
 * setCurrentItem records the item and, through its catalogue's instrument track, may pick the
 * alias; newPreviewComposition and buildViewLayouts then work from that item and alias. At
 * destruction, filled slots from 1 on are written to their own files when the data root exists,
 * and then everything owned is deleted; reset deletes the same way without saving and refills the
 * empty slots.
 */
#include "compositions/QBCompositionsMgr.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "catalogue/QBFactory.h"
#include "catalogue/QBFolder.h"
#include "components/QBComponentsMgr.h"
#include "compositions/QBComposition.h"
#include "fraction/GTFractionError.h"
#include "instruments/QBInstrument.h"
#include "instruments/QBInstrumentAlias.h"
#include "log/ZYLog.h"
#include "paths/NativePath.h"
#include "persist/QBClassRegistration.h"
#include "persist/QBFileReplace.h"
#include "playback/QBPlaybackMgr.h"
#include "rhythm/QBRhythmicSequence.h"
#include "settings/QBPreferences.h"
#include "rhythm/QBSequencedItem.h"
#include "rw/RWObjectIO.h"
#include "rw/RWpostream.h"
#include "tracks/QBInstrumentTrack.h"
#include "views/QBViewElement.h"
#include "views/QBViewLayout.h"
#include "views/QBViewLayouts.h"

QBCompositionsMgr& QBCompositionsMgr::instance()
{
    // Whatever this manager's destructor uses must exist before it: touch it here, ahead of the static.
    QBRegisterEngineClasses();   // the save at unload writes persistent objects
    QBPreferences::instance();   // the save at unload goes below the data root
    QBComponentsMgr::instance(); // compositions refer to instruments and catalogue items
    // Destroyed after main returns in reverse order of construction, so the singletons touched
    // above are still alive while the destructor saves.
    static QBCompositionsMgr manager;
    return manager;
}

QBCompositionsMgr::QBCompositionsMgr()
{
    // The null entries make every index below the slot counts valid for at(), and let
    // saveComposition and getViewLayouts check indexes against entries().
    addEmptySlots();
}

void QBCompositionsMgr::addEmptySlots()
{
    for (std::size_t i = 0; i < compositionSlotCount; ++i)
        compositionSlots_.insert (nullptr);
    for (std::size_t i = 0; i < viewSlotCount; ++i)
        viewSlots_.insert (nullptr);
}

QBCompositionsMgr::~QBCompositionsMgr()
{
    // Write only into a data root that exists; without one the files would land in the host's working
    // folder.
    try
    {
        if (QBPreferences::instance().dataRootExists())
            saveCompositionSlots();
    }
    catch (const std::exception& error)
    {
        zyLog ("compositions", std::string ("compositions were not saved: ") + error.what());
    }
    // Runs whether or not the save succeeded, because a std::exception from saving is logged and
    // swallowed so the destructor does not throw at unload.
    deleteOwned();
}

void QBCompositionsMgr::deleteOwned() noexcept
{
    preview_.reset();
    // clearAndDestroy also empties the lists, so a manager that is used again needs addEmptySlots,
    // as reset does.
    compositionSlots_.clearAndDestroy();
    viewSlots_.clearAndDestroy();
}

void QBCompositionsMgr::reset()
{
    deleteOwned();
    addEmptySlots();
    // These are not owned, so they are only forgotten, never deleted.
    currentItem_ = nullptr;
    currentAlias_ = nullptr;
    setFileVersion (RWCString());
}

void QBCompositionsMgr::saveCompositionSlots()
{
    // Slot 0 is never saved here. The empty name makes each composition go to its own file path;
    // one without a path makes saveComposition return false and is skipped.
    for (std::size_t slot = 1; slot < compositionSlots_.entries(); ++slot)
        if (compositionSlots_.at (slot) != nullptr)
            saveComposition (RWCString(), static_cast<int> (slot));
}

bool QBCompositionsMgr::saveComposition (const RWCString& name, int slot)
{
    // Checked before the cast so that a negative slot does not wrap to a huge unsigned index.
    if (slot < 0 || static_cast<std::size_t> (slot) >= compositionSlots_.entries())
        return false;
    auto* composition = static_cast<QBComposition*> (compositionSlots_.at (static_cast<std::size_t> (slot)));
    if (composition == nullptr)
        return false;
    // The name "Song" becomes "Song.krc", while "a.KRC.bak" keeps its name because the uppercase
    // test only looks for ".KRC" anywhere in the name.
    RWCString fileName = name.isNull() ? composition->getFilePath() : name;
    if (fileName.isNull())
        return false;
    RWCString upper = fileName;
    upper.toUpper();
    if (! upper.contains (".KRC"))
        fileName.append (".krc");
    // Set before the track checks and the write, so the new path stays even when the function
    // later returns false.
    composition->setFilePath (fileName);

    const RWOrdered& tracks = composition->getTracks();
    if (! composition->isPreview() && ! tracks.isEmpty())
    {
        // With tracks using 3 and 6 beats, every track is cut to 6; with only 2-beat tracks, every
        // track is cut to 4. The tracks are changed in place before they are written.
        std::uint32_t beats = 4;
        for (RWCollectable* track : tracks)
            beats = std::max (beats, static_cast<QBTrack*> (track)->getUsedBeats());
        for (RWCollectable* track : tracks)
            static_cast<QBTrack*> (track)->truncateToBeats (beats);
    }
    if (composition->isPreview())
    {
        if (tracks.entries() < 3)
            return false;
        for (std::size_t i = 0; i < 3; ++i)
        {
            const auto* track = dynamic_cast<const QBInstrumentTrack*> (tracks.at (i));
            if (track == nullptr || track->getSequence() == nullptr)
                return false;
        }
    }

    const std::string path = toNativePath (fileName.str());
    try
    {
        // The callback writes the whole composition as one persistent object. Exceptions other
        // than std::runtime_error are not caught here and reach the caller.
        QBReplaceFile (path, [composition] (RWpostream& stream) {
            rwWriteObject (stream, static_cast<const RWCollectable*> (composition));
        });
    }
    catch (const std::runtime_error& error)
    {
        zyLog ("compositions", std::string ("composition not saved: ") + error.what());
        return false;
    }
    return true;
}

void QBCompositionsMgr::selectInstrument (const RWCString& aliasName)
{
    QBPlaybackMgr::instance();
    const QBComponentsMgr& components = QBComponentsMgr::instance();
    if (components.instrumentForAlias (aliasName) != nullptr)
        currentAlias_ = components.findAlias (aliasName);
}

void QBCompositionsMgr::setCurrentItem (QBRhythmicItem* item)
{
    QBPlaybackMgr::instance();
    // Stored even when null, so a null item clears the current item but keeps the current alias.
    currentItem_ = item;
    if (item == nullptr)
        return;
    // A break anywhere in the chain from item to catalogue to instrument to track leaves the
    // current alias unchanged.
    const QBFactory* catalogue = item->getFactory();
    const QBInstrument* instrument = catalogue == nullptr ? nullptr : catalogue->getInstrument();
    const QBInstrumentTrack* track = instrument == nullptr ? nullptr : instrument->getInstrumentTrack();
    if (track != nullptr)
        selectInstrument (track->getName());
}

RWCString QBCompositionsMgr::getCurrentAliasName() const
{
    return currentAlias_ == nullptr ? RWCString() : RWCString (currentAlias_->getName());
}

QBInstrumentTrack* QBCompositionsMgr::newPreviewComposition (QBRhythmicItem* item)
{
    // Done first, so every failure path ends with no preview; a track pointer answered by an
    // earlier call belongs to the deleted composition and is no longer valid.
    preview_.reset();
    auto* sequence = dynamic_cast<QBRhythmicSequence*> (item);
    if (sequence == nullptr)
        return nullptr;
    try
    {
        // make_unique assigns preview_ only after the constructor returns, so a GTFractionError
        // from a zero tempo leaves preview_ empty.
        preview_ = std::make_unique<QBComposition> (getCurrentAliasName(), sequence, sequence->getTempo(),
                                                    sequence->getCurrentLength(), 3);
    }
    catch (const GTFractionError& error)
    {
        zyLog ("compositions", std::string ("the item cannot be previewed: ") + error.what());
        return nullptr;
    }
    preview_->setPreview (true);
    // The cast relies on the composition constructor putting the instrument track that renders the
    // item at index 0.
    return static_cast<QBInstrumentTrack*> (preview_->getTrack (0));
}

void QBCompositionsMgr::buildViewLayouts (int index, int width)
{
    if (index < 0 || index > 1)
        return;
    // The old layouts are deleted before any check, so slot 0, a missing item or a failed build
    // all leave the slot empty.
    delete viewSlots_.at (static_cast<std::size_t> (index));
    viewSlots_.at (static_cast<std::size_t> (index)) = nullptr;
    auto* sequence = dynamic_cast<QBRhythmicSequence*> (currentItem_);
    if (index == 0 || sequence == nullptr)
        return;

    const std::int32_t margin = QBPreferences::getPitchRowHeight();
    try
    {
        // For example, at 60 pixels per beat a WrapAt of 4 gives 240; a width of 500 less two
        // 10-pixel margins then gives a view scale of 480/240, which reduces to 2.
        const std::int32_t naturalWidth =
            (sequence->getWrapAt() * GTFraction (QBPreferences::getPixelsPerBeat(), 1)).intValue();
        // A natural width of 0 would make fromSigned throw for a zero denominator, and a width of
        // 2 × margin or less would give a scale of zero or below.
        if (naturalWidth <= 0 || width <= 2 * margin)
        {
            zyLog ("compositions", "no view of the item at width " + std::to_string (width));
            return;
        }
        sequence->setViewScale (GTFraction::fromSigned (width - 2 * margin, naturalWidth));

        auto layout = std::make_unique<QBViewLayout>();
        GTFraction position;
        // position accumulates element fractions, so each element starts where the previous one
        // ends; fractions 1/2 and 1/4 give starts 0 and 1/2.
        for (std::size_t i = 0; i < sequence->elementCount(); ++i)
        {
            auto element = std::make_unique<QBViewElement> (*sequence, i, position);
            element->setLabel (sequence->getElementLabel (i));
            // Released only after the append returns, so if append throws, the unique_ptr still
            // deletes the element.
            layout->appendElement (element.get());
            element.release();
            position += sequence->getElement (i)->getFraction();
        }
        auto layouts = std::make_unique<QBViewLayouts>();
        layouts->appendLayout (layout.get());
        layout.release();
        // Stored only once the whole build has succeeded; a GTFractionError partway through leaves
        // slot 1 empty, and the unique_ptrs free the partial layouts.
        viewSlots_.at (1) = layouts.release();
    }
    catch (const GTFractionError& error)
    {
        zyLog ("compositions", std::string ("no view of the item: ") + error.what());
    }
}

const QBViewLayouts* QBCompositionsMgr::getViewLayouts (int index) const
{
    if (index < 0 || static_cast<std::size_t> (index) >= viewSlotCount)
    {
        zyLog ("compositions", "no view slot " + std::to_string (index));
        return nullptr;
    }
    return static_cast<const QBViewLayouts*> (viewSlots_.at (static_cast<std::size_t> (index)));
}

RWCString QBCompositionsMgr::getFolderListText (const RWCString& aliasName) const
{
    const QBInstrument* instrument = QBComponentsMgr::instance().instrumentForAlias (aliasName);
    if (instrument == nullptr)
        return RWCString();
    return instrument->getFolderListText (nullptr, GTFraction (0, 1));
}

RWCString QBCompositionsMgr::getSubFolderListText (const RWCString& aliasName, const QBFolder* folder) const
{
    // Without a folder the instrument would answer its root folders: a walk down the tree would never end.
    const QBInstrument* instrument = QBComponentsMgr::instance().instrumentForAlias (aliasName);
    if (instrument == nullptr || folder == nullptr)
        return RWCString();
    return instrument->getFolderListText (folder, GTFraction (0, 1));
}

RWCString QBCompositionsMgr::getItemListText (const RWCString& aliasName, const QBFolder* folder) const
{
    const QBInstrument* instrument = QBComponentsMgr::instance().instrumentForAlias (aliasName);
    if (instrument == nullptr || folder == nullptr)
        return RWCString();
    return instrument->getItemListText (folder);
}

void QBCompositionsMgr::setFileVersion (const RWCString& tag)
{
    // fileVersion_ is an RWCollectableString and is assigned through its RWCString base.
    static_cast<RWCString&> (fileVersion_) = tag;
}

RWCString QBCompositionsMgr::getFileVersion() const
{
    return fileVersion_;
}
