#include "catalogue/QBContainer.h"

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "catalogue/QBFactory.h"
#include "catalogue/QBFolder.h"
#include "catalogue/QBFont.h"
#include "catalogue/QBRootFolder.h"
#include "catalogue/QBSubFolder.h"
#include "persist/QBOwnedMembers.h"
#include "persist/QBReadingContext.h"
#include "persist/QBUnownedObjects.h"
#include "rhythm/QBRhythmicItem.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWReadError.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

QBContainer::QBContainer() = default;

QBContainer::QBContainer (const QBContainer& other)
    : RWCollectable (other),
      name_ (other.name_),
      singleRoot_ (other.singleRoot_),
      owner_ (other.owner_),
      rootFolders_ (other.rootFolders_),
      subFolders_ (other.subFolders_),
      items_ (other.items_),
      ownsMembers_ (false)
{
}

QBContainer::~QBContainer()
{
    if (ownsMembers_)
    {
        reset();
        deleteRetiredRoots();
    }
}

RW_DEFINE_COLLECTABLE (QBContainer, classID)

void QBContainer::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    stream << static_cast<int> (singleRoot_);
    stream << name_ << rootFolders_ << subFolders_ << items_;
    stream << static_cast<const RWCollectable*> (restItem_);
    stream << spareList_;
}

void QBContainer::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    // What the container held before is replaced.
    reset();
    if (! ownsMembers_)
    {
        rootFolders_.clear();
        subFolders_.clear();
        items_.clear();
    }
    ownsMembers_ = true;

    if (catalogueVersion().compareTo ("3.0") > 0)
        restoreCurrent (stream);
    else
        restoreLegacy (stream);
    refuseCycles();
}

void QBContainer::restoreCurrent (RWvistream& stream)
{
    int single = 1;
    stream >> single;
    singleRoot_ = single != 0 ? 1 : 0;
    stream >> name_;
    readFolderSets (stream);
    restItem_ = rwReadAs<QBRhythmicItem> (stream);
    QBReadOwnedMembers<RWCollectable> (stream, spareList_);
}

void QBContainer::restoreLegacy (RWvistream& stream)
{
    // The values this layout has and the current one does not are read and dropped. The objects among them
    // stay alive until the container is read, in case later data refers back to them; a new object in the
    // one pointer field is kept with the file's unowned objects unless an owner in the file takes it.
    RWCollectableInt skippedInt;
    QBFont skippedFonts[4];
    RWCollectableString skippedText;
    RWCollectableInt skippedInts[4];
    int skippedInt32 = 0;
    unsigned int skippedUnsigned = 0;

    stream >> skippedInt;
    stream >> skippedInt32 >> skippedInt32;
    stream >> name_;
    stream >> skippedUnsigned;
    for (QBFont& font : skippedFonts)
        stream >> font;
    stream >> skippedText;
    readFolderSets (stream);
    restItem_ = rwReadAs<QBRhythmicItem> (stream);
    stream >> skippedInts[0] >> skippedInts[1];
    stream >> skippedUnsigned >> skippedUnsigned;
    QBUnownedObjects::keepIfUnclaimed (rwReadObject (stream));
    stream >> skippedInts[2] >> skippedInts[3];
    stream >> skippedUnsigned;
    stream >> skippedInt32 >> skippedInt32 >> skippedInt32;
}

void QBContainer::readFolderSets (RWvistream& stream)
{
    QBReadOwnedMembers<QBRootFolder> (stream, rootFolders_);
    QBReadOwnedMembers<QBSubFolder> (stream, subFolders_);
    QBReadOwnedMembers<QBRhythmicItem> (stream, items_);
}

RWCString QBContainer::catalogueVersion() const
{
    if (owner_ != nullptr)
        return owner_->getVersion();
    if (const QBFactory* restoring = QBRestoringCatalogueSlot())
        return restoring->getVersion();
    return "HV312";
}

void QBContainer::refuseCycles() const
{
    // Up the parents, from every sub-folder and from the folder of every item (which may be a folder that
    // no folder set holds): every chain must end.
    std::unordered_set<const QBFolder*> chainsEnd;
    auto walkUp = [&chainsEnd] (const QBFolder* start) {
        std::unordered_set<const QBFolder*> seen;
        for (const QBFolder* folder = start; folder != nullptr && chainsEnd.count (folder) == 0;)
        {
            if (! seen.insert (folder).second)
                throw RWReadError ("the parents of folder " + std::string (folder->getName().data())
                                   + " lead back to it");
            const auto* sub = dynamic_cast<const QBSubFolder*> (folder);
            folder = sub == nullptr ? nullptr : sub->getParent();
        }
        chainsEnd.insert (seen.begin(), seen.end());
    };
    // The sets are checked as they are read, but a folder's sub-folders may still be being read when a
    // catalogue read inside them reaches that folder: every member is checked again here.
    for (RWCollectable* member : subFolders_)
        walkUp (rwCheckedCast<QBSubFolder> (member));
    for (RWCollectable* member : items_)
        walkUp (rwCheckedCast<QBRhythmicItem> (member)->getFolder());

    // Down the sub-folders: depth first, failing when a folder on the current way comes again.
    enum State
    {
        onTheWay = 1,
        done = 2
    };
    std::unordered_map<const QBFolder*, int> state;
    struct Step
    {
        const QBFolder* folder;
        std::vector<const QBFolder*> children;
        std::size_t next;
    };
    auto childrenOf = [] (const QBFolder* folder) {
        std::vector<const QBFolder*> children;
        for (RWCollectable* member : folder->getSubFolders())
            children.push_back (rwCheckedCast<QBSubFolder> (member));
        return children;
    };
    auto walkFrom = [&] (const QBFolder* start) {
        if (state[start] != 0)
            return;
        state[start] = onTheWay;
        std::vector<Step> way { Step { start, childrenOf (start), 0 } };
        while (! way.empty())
        {
            Step& step = way.back();
            if (step.next == step.children.size())
            {
                state[step.folder] = done;
                way.pop_back();
                continue;
            }
            const QBFolder* child = step.children[step.next++];
            int& childState = state[child];
            if (childState == onTheWay)
                throw RWReadError ("folder " + std::string (child->getName().data()) + " contains itself");
            if (childState == 0)
            {
                childState = onTheWay;
                way.push_back (Step { child, childrenOf (child), 0 });
            }
        }
    };
    for (RWCollectable* member : rootFolders_)
        walkFrom (rwCheckedCast<QBRootFolder> (member));
    for (RWCollectable* member : subFolders_)
        walkFrom (rwCheckedCast<QBSubFolder> (member));
}

void QBContainer::reset()
{
    {
        QBClearingScope clearing;
        if (ownsMembers_)
        {
            items_.clearAndDestroy();
            for (RWCollectable* root : rootFolders_)
                retiredRoots_.insert (root);
            rootFolders_.clear();
            subFolders_.clearAndDestroy();
        }
        else
        {
            items_.clear();
            rootFolders_.clear();
            subFolders_.clear();
        }
        static_cast<RWCString&> (name_) = "";
        singleRoot_ = 1;
        restItem_ = nullptr;
    }
    if (ownsMembers_)
        spareList_.clearAndDestroy();
    else
        spareList_.clear();
}

void QBContainer::deleteRetiredRoots()
{
    retiredRoots_.clearAndDestroy();
}

void QBContainer::setName (const RWCString& name)
{
    static_cast<RWCString&> (name_) = name;
}

QBRootFolder* QBContainer::addRootFolder (QBRootFolder* root)
{
    root->setCatalogue (owner_);
    return static_cast<QBRootFolder*> (rootFolders_.insert (root));
}
