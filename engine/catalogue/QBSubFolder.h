#pragma once
// A named folder under a parent folder (a sub-folder or a root folder).

#include "catalogue/QBFolder.h"
#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"

class QBSubFolder : public QBFolder
{
public:
    static constexpr RWClassID classID = 116;

    // Named "Folder", no parent.
    QBSubFolder();
    // Named `name` under `parent`, in the parent's catalogue (none for a null parent).
    QBSubFolder (const RWCString& name, QBFolder* parent);
    // The name and the parent; empty sets.
    QBSubFolder (const QBSubFolder& other);

    RW_DECLARE_COLLECTABLE
    // name (in place), parent (reference), then the folder part.
    void saveGuts (RWvostream& stream) const override;
    void restoreGuts (RWvistream& stream) override;

    // The parent's path, the name and a backslash. A chain of parents longer than maxDepth is cut there.
    RWCString getPath() const override;
    void addPathTo (RWCStringHash& hash) const override;
    RWCString getName() const override;
    bool isRoot() const override;
    const QBSubFolder* asSubFolder() const override { return this; }

    QBFolder* getParent() const { return parent_; }

private:
    // This folder and the sub-folders above it, nearest first, up to the first folder that is not a
    // sub-folder (left in `top`: a root, or null) or maxDepth folders in all.
    struct Chain
    {
        const QBSubFolder* folders[maxDepth];
        int length = 0;
        const QBFolder* top = nullptr;
    };
    void chainUp (Chain& chain) const;

    RWCollectableString name_;
    QBFolder* parent_ = nullptr;
};
