#pragma once
// The process-wide manager through which the plug-in side works with the library: the current item, the
// preview composition, the view layouts, the composition slots saved at unload, the tempo classes, and the
// version tag of the engine file being read.

#include <cstddef>
#include <memory>

#include "fraction/GTFraction.h"
#include "rw/RWCString.h"
#include "rw/RWCollectableString.h"
#include "rw/RWOrdered.h"

class QBComposition;
class QBFolder;
class QBInstrumentAlias;
class QBInstrumentTrack;
class QBRhythmicItem;
class QBViewLayouts;

class QBCompositionsMgr
{
public:
    // Built on first call; destroyed at unload in reverse order of creation, saving its filled
    // composition slots first.
    static QBCompositionsMgr& instance();

    QBCompositionsMgr (const QBCompositionsMgr&) = delete;
    QBCompositionsMgr& operator= (const QBCompositionsMgr&) = delete;

    // The version tag of the engine file being read, or of the last one read (it is not reset after a
    // read); empty before any file has been read. Set by the readers of top-level objects when they
    // read their tag; readers compare it with the version gates (RWCString::compareTo).
    void setFileVersion (const RWCString& tag);
    RWCString getFileVersion() const;

    // Writes the composition of slot `slot` as a composition file named `name` (an engine path), or, for
    // an empty name, at the composition's own file path; ".krc" is appended unless the name holds ".KRC"
    // in any case. The name becomes the composition's file path. A composition that is not a preview
    // first has its tracks cut to the longest one's beats (at least 4); a preview is written only with at
    // least three tracks, the first three each rendering an item. True when the file was written; false
    // for a slot outside 0..3 or empty, no name, a preview not written, or a file that could not be
    // written (with a diagnostic line; the old file is then left as it was).
    bool saveComposition (const RWCString& name, int slot);

    // Makes the alias of that display name the current one when a loaded instrument answers to it
    // (QBComponentsMgr::instrumentForAlias); otherwise the current alias stays as it was. Creates the sound
    // registry on first use.
    void selectInstrument (const RWCString& aliasName);
    // The item the user picked (null allowed; not owned). When the instrument of the item's catalogue has
    // an instrument track, the alias named like that track becomes the current one. Creates the sound
    // registry on first use.
    void setCurrentItem (QBRhythmicItem* item);
    // The current alias's display name; empty when there is none.
    RWCString getCurrentAliasName() const;

    // Deletes the previous preview composition and builds a "Current Item" composition of the item (a
    // sequence) for the current alias, 3 cycles long, marked as a preview; answers its first track, the
    // one that renders the item. Null, with no preview left, for a null item, an item that is not a
    // sequence or an item that cannot be previewed (a tempo of 0).
    QBInstrumentTrack* newPreviewComposition (QBRhythmicItem* item);

    // Rebuilds the layouts of view slot `index` for a pane `width` pixels wide; only slot 1, the current
    // item's view, is ever built. Slot 0 is only emptied; other indexes do nothing. Slot 1 gets one layout
    // of the current item's elements when the item is a sequence, after its view scale has been set so
    // that WrapAt beats fill the width less the two 10-pixel margins; it stays empty when there is no such
    // item, when the width is 20 or less, when WrapAt is under 1/60 of a beat or when a value does not fit.
    void buildViewLayouts (int index, int width);
    // The layouts of view slot `index`, or null; null with a diagnostic for an index outside 0..4. Valid
    // until the next build of that slot.
    const QBViewLayouts* getViewLayouts (int index) const;

    // The list texts of the catalogues of the instrument that answers to the alias name
    // (QBComponentsMgr::instrumentForAlias); empty when no loaded instrument answers. The root folders of
    // every catalogue; the sub-folders of `folder`; the items of `folder`.
    RWCString getFolderListText (const RWCString& aliasName) const;
    RWCString getSubFolderListText (const RWCString& aliasName, const QBFolder* folder) const;
    RWCString getItemListText (const RWCString& aliasName, const QBFolder* folder) const;

    // Back to the state of a new manager, as after an unload of the library and a fresh start: deletes
    // the preview composition, the compositions of the slots (unsaved) and the view layouts, and forgets
    // the current item and alias and the file version. The plug-in never calls it: it is for tests and
    // fuzz harnesses that load many libraries in one process.
    void reset();

private:
    QBCompositionsMgr();
    virtual ~QBCompositionsMgr();

    // Writes every filled composition slot from 1 on as a composition file at its own path.
    void saveCompositionSlots();

    // Tests fill the composition slots, which no operation of the plug-in fills.
    friend class QBCompositionsMgrTestAccess;

    static constexpr std::size_t compositionSlotCount = 4;
    static constexpr std::size_t viewSlotCount = 5;

    // Deletes the preview composition, the compositions of the slots and the layouts of the view slots.
    void deleteOwned() noexcept;
    // The empty composition and view slots of a new manager.
    void addEmptySlots();

    RWOrdered compositionSlots_;                // QBComposition or null, owned; compositionSlotCount entries
    RWOrdered viewSlots_;                       // QBViewLayouts or null, owned; viewSlotCount entries (only 1 is built)
    QBRhythmicItem* currentItem_ = nullptr;     // not owned
    QBInstrumentAlias* currentAlias_ = nullptr; // not owned; one of QBComponentsMgr's built-in aliases
    RWCollectableString fileVersion_;
    std::unique_ptr<QBComposition> preview_;
};
