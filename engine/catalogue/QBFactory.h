#pragma once
// One catalogue: the folder tree and the rhythmic items of one instrument's library, with the symbol
// manager of their interned names. Answers look-ups by path and full name, places items under free names,
// runs the pass that completes items after loading, tells each folder's rest item, and composes the list
// texts the librarian shows.

#include <vector>

#include "catalogue/QBContainer.h"
#include "fraction/GTFraction.h"
#include "rw/RWCollectable.h"
#include "rw/RWCollectableString.h"
#include "symbols/QBSymbolManager.h"

class QBFolder;
class QBInstrument;
class QBRhythmicItem;
class QBRootFolder;
class QBSubFolder;

class QBFactory : public RWCollectable
{
public:
    // Version "HV312", the owner, no symbols, an empty container owned by this catalogue.
    explicit QBFactory (QBInstrument* owner = nullptr);
    QBFactory (const QBFactory&) = delete;
    QBFactory& operator= (const QBFactory&) = delete;
    // Resets the container (deleting its folders and items), then the symbols go.
    ~QBFactory() override;

    RWCollectableString getVersion() const { return version_; }
    void setVersion (const RWCString& version);
    QBInstrument* getInstrument() const { return instrument_; }
    // Makes `instrument` the owner without touching the items (see setInstrument).
    void setOwner (QBInstrument* instrument) { instrument_ = instrument; }
    QBSymbolManager& getSymbols() { return symbols_; }
    QBContainer& getContainer() { return container_; }
    const QBContainer& getContainer() const { return container_; }

    // The item whose full name is exactly `fullName`, else null.
    QBRhythmicItem* findItem (const RWCString& fullName) const;
    // The sub-folder whose path is exactly `path`, else null.
    QBSubFolder* findSubFolder (const RWCString& path) const;
    // Single-root: the first root folder. Multi-root: the first whose name is the text before the last
    // colon of `path` ("" without a colon). Null when there is none.
    QBRootFolder* findRootFolder (const RWCString& path) const;
    QBRootFolder* firstRootFolder() const;
    // A new sub-folder named `name` under `parent`, in the catalogue's and the parent's sub-folders.
    // Null for a null parent.
    QBSubFolder* createSubFolder (const RWCString& name, QBFolder* parent);
    // The folder at `path` ("Root:A\B\"), creating the missing sub-folders under the root the path names;
    // the root itself for a path without components. Null, creating nothing, when no root is found.
    QBFolder* findOrCreateFolderPath (const RWCString& path);
    // `name` when neither an item nor a sub-folder of that name is in the folder, else "Copy of " + name,
    // else "Copy(n) of " + name for n = 1, 2, ...
    RWCollectableString uniqueCopyName (const RWCString& name, const QBFolder* folder) const;
    // Places `item` into `target` under `name` (made unique). Within this catalogue the item moves and is
    // returned; null when the name is taken there. Into another catalogue a copy is placed and returned;
    // when the name is taken there, that catalogue's item is returned and nothing is copied.
    QBRhythmicItem* moveOrCopyItem (QBRhythmicItem* item, QBFolder* target, const RWCString& name);
    // initAfterLoad on every item (false at the first that fails), then convertLegacyJoins on every
    // sequence; true.
    bool postLoad();
    // The rest item of the catalogue (single root) or of the folder's root folder.
    QBRhythmicItem* getRestItem (const QBFolder* folder) const;
    // Re-points every item the catalogue can reach (see reachableItems) to `instrument`, which becomes the
    // owner.
    void setInstrument (QBInstrument* instrument);

    // The list texts: entries name + "[" + type + ":" + identity + "]" + "{" (see QBListText.h).
    // No folder: the root folders. Tempo 0/1: every direct sub-folder. Another tempo: the sub-folders that
    // hold a sequence tagged "Practice Cycle" offered at that tempo's class.
    RWCollectableString folderListText (const QBFolder* folder, const GTFraction& tempo) const;
    // The items of the folder ("" for no folder).
    RWCollectableString itemListText (const QBFolder* folder) const;

private:
    // The items of the catalogue and every item it can reach without holding it: the rest items, the
    // items of the spare list and of every folder below the catalogue's, and every item an element of
    // these plays, however deep (such items are kept with the file's unowned objects). Each once.
    std::vector<QBRhythmicItem*> reachableItems() const;

    RWCollectableString version_;
    QBInstrument* instrument_ = nullptr;
    QBSymbolManager symbols_;
    QBContainer container_;
};
