#pragma once
// A folder of a catalogue: the items whose folder it is and its direct sub-folders. Neither set owns its
// members; the catalogue's container does.
//
// Folder sets hash a folder and decide order and equality on its path, so that a QBFolderKey probe built
// from a path finds the folder. Paths are catalogue keys, not file paths: a root folder's path is "" in a
// single-root catalogue and its name followed by ':' otherwise; a sub-folder's path is its parent's path,
// its name and a backslash. A folder in a hashed set must leave it before its path changes (renamed,
// moved, or a folder above it renamed or moved); so must the items below it.

#include "rw/RWCollectable.h"
#include "rw/RWCString.h"
#include "rw/RWSet.h"

class QBFactory;
class QBSubFolder;

class QBFolder : public RWCollectable
{
public:
    // Walks up or down the folder tree stop after this many steps, so that a damaged tree can neither
    // hang nor exhaust the stack.
    static constexpr int maxDepth = 256;

    // Takes the catalogue being restored, if any.
    QBFolder();
    // The same catalogue; empty sets.
    QBFolder (const QBFolder& other);
    QBFolder& operator= (const QBFolder&) = delete;
    ~QBFolder() override;

    // Hash, order and equality of getPath (another folder only).
    int compareTo (const RWCollectable* other) const override;
    unsigned hash() const override;
    bool isEqual (const RWCollectable* other) const override;

    // subFolders (in place). Reading takes the catalogue being restored and empties items.
    void saveGuts (RWvostream& stream) const override;
    void restoreGuts (RWvistream& stream) override;

    virtual RWCString getPath() const = 0;
    // Adds the bytes of getPath to `hash` (without building the path where a folder can).
    virtual void addPathTo (RWCStringHash& hash) const;
    virtual RWCString getName() const = 0;
    virtual bool isRoot() const = 0;
    // This folder as a sub-folder, or null when it is not one (as dynamic_cast would say, cheaper).
    virtual const QBSubFolder* asSubFolder() const { return nullptr; }

    QBFactory* getCatalogue() const { return catalogue_; }
    void setCatalogue (QBFactory* catalogue) { catalogue_ = catalogue; }
    // The items whose folder this is (not owned).
    RWSet& getItems() { return items_; }
    const RWSet& getItems() const { return items_; }
    // The direct sub-folders (not owned).
    RWSet& getSubFolders() { return subFolders_; }
    const RWSet& getSubFolders() const { return subFolders_; }

private:
    QBFactory* catalogue_ = nullptr;
    RWSet items_;
    RWSet subFolders_;
};
