#pragma once
// The stored part of a catalogue: its name, whether it has a single root, its folders and its items.
// The container owns its sub-folders, its items, the objects of its spare list and, once they are placed
// in it (by a read or by addRootFolder), its root folders.

#include <cstdint>

#include "rw/RWCollectable.h"
#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWOrdered.h"
#include "rw/RWSet.h"

class QBFactory;
class QBRhythmicItem;
class QBRootFolder;

class QBContainer : public RWCollectable
{
public:
    static constexpr RWClassID classID = 150;

    QBContainer();
    // The name, singleRoot and owner; the same members in the three sets (shared, not owned by the copy);
    // an empty spare list and no rest item.
    QBContainer (const QBContainer& other);
    QBContainer& operator= (const QBContainer&) = delete;
    // A container that owns its members deletes them (reset), and the root folders reset let go of.
    ~QBContainer() override;

    RW_DECLARE_COLLECTABLE
    // Current layout: singleRoot, name, rootFolders, subFolders, items, restItem, spareList.
    void saveGuts (RWvostream& stream) const override;
    // The current layout when the catalogue's version is above "3.0", else the legacy layout. A folder
    // tree with a cycle fails the read.
    void restoreGuts (RWvistream& stream) override;

    // Raises the clearing flag, deletes the items, lets go of the root folders, deletes the sub-folders,
    // resets name, singleRoot and restItem, lowers the flag and deletes the spare list's objects.
    void reset();

    RWCollectableString getName() const { return name_; }
    void setName (const RWCString& name);
    bool isSingleRoot() const { return singleRoot_ != 0; }
    // Only while the catalogue has no root folders: their paths depend on it.
    void setSingleRoot (bool single) { singleRoot_ = single ? 1 : 0; }
    QBFactory* getOwner() const { return owner_; }
    void setOwner (QBFactory* owner) { owner_ = owner; }
    QBRhythmicItem* getRestItem() const { return restItem_; }
    void setRestItem (QBRhythmicItem* item) { restItem_ = item; }
    const RWOrdered& getSpareList() const { return spareList_; }

    // Places a root folder in the catalogue (the container owns it from then on) and returns it. When a
    // root folder with the same path is there already, that one is returned and `root` stays the caller's.
    // Choose single or multiple roots first: a root's path depends on it.
    QBRootFolder* addRootFolder (QBRootFolder* root);
    const RWSet& getRootFolders() const { return rootFolders_; }
    // Every sub-folder of the catalogue, at any depth (owned).
    RWSet& getSubFolders() { return subFolders_; }
    const RWSet& getSubFolders() const { return subFolders_; }
    // Every item of the catalogue (owned).
    RWSet& getItems() { return items_; }
    const RWSet& getItems() const { return items_; }

private:
    // The version tag of the catalogue this container belongs to or is being read into.
    RWCString catalogueVersion() const;
    void restoreCurrent (RWvistream& stream);
    void restoreLegacy (RWvistream& stream);
    void readFolderSets (RWvistream& stream);
    // Fails the read when following parents or sub-folders leads back to a folder already on the way.
    void refuseCycles() const;
    void deleteRetiredRoots();

    RWCollectableString name_;
    std::int32_t singleRoot_ = 1;
    QBFactory* owner_ = nullptr;
    QBRhythmicItem* restItem_ = nullptr;
    RWOrdered spareList_;
    RWSet rootFolders_;
    RWSet subFolders_;
    RWSet items_;

    // Whether this container deletes its members (false for a copy, which shares them).
    bool ownsMembers_ = true;
    // Root folders that reset let go of, deleted with the container.
    RWOrdered retiredRoots_;
};
