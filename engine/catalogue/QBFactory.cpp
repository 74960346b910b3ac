/*
 * Serves one catalogue whose stored part is the container_ it owns and names itself owner of, so
 * the container asks this factory for its version. Lookups go through the container's sets: items
 * and sub-folders by key objects built from their full names and paths, root folders by root name
 * or, with a single root, the first one found. Folder paths are found or made one component at a
 * time, and items are moved within this catalogue or copied into another under a free name. After
 * a read, postLoad must initialise every item before legacy joins are converted, and the list
 * texts give one entry per root folder, sub-folder or item.
 */
#include "catalogue/QBFactory.h"

#include <cstdio>
#include <memory>
#include <unordered_set>
#include <vector>

#include "catalogue/QBFolder.h"
#include "catalogue/QBFolderKey.h"
#include "catalogue/QBItemKey.h"
#include "catalogue/QBKeyText.h"
#include "catalogue/QBListText.h"
#include "catalogue/QBRootFolder.h"
#include "catalogue/QBSubFolder.h"
#include "rhythm/QBRhythmicItem.h"
#include "rhythm/QBRhythmicSequence.h"
#include "rhythm/QBSequencedItem.h"
#include "settings/QBPreferences.h"

namespace
{

// The components of the text of a path after its root part, split at backslashes (runs of backslashes
// count as one separator).
std::vector<RWCString> pathComponents (const RWCString& text)
{
    std::vector<RWCString> components;
    std::size_t start = 0;
    // The test is <= so that the text after the last backslash is also read. For example,
    // "a\\\\b\\" (length 5) gives "a" and "b": the empty run between the two backslashes and the
    // empty end after the final one are skipped.
    while (start <= text.length())
    {
        const std::ptrdiff_t slash = text.index ("\\", start);
        const std::size_t stop = slash < 0 ? text.length() : static_cast<std::size_t> (slash);
        if (stop > start)
            components.push_back (text.subString (start, stop - start));
        start = stop + 1;
    }
    return components;
}

} // namespace

QBFactory::QBFactory (QBInstrument* owner) : version_ ("HV312"), instrument_ (owner)
{
    // With this owner set, the container's catalogueVersion asks this factory rather than falling
    // back on its own default.
    container_.setOwner (this);
}

QBFactory::~QBFactory()
{
    // Deletes the container's members while this factory is still whole; the container's own
    // destructor later deletes the root folders that reset let go of.
    container_.reset();
}

void QBFactory::setVersion (const RWCString& version)
{
    static_cast<RWCString&> (version_) = version;
}

QBRhythmicItem* QBFactory::findItem (const RWCString& fullName) const
{
    const QBItemKey key (fullName);
    // The set is searched with a key object made from the full name, so no item has to be built
    // for the lookup.
    return static_cast<QBRhythmicItem*> (container_.getItems().find (&key));
}

QBSubFolder* QBFactory::findSubFolder (const RWCString& path) const
{
    const QBFolderKey key (path);
    return static_cast<QBSubFolder*> (container_.getSubFolders().find (&key));
}

QBRootFolder* QBFactory::findRootFolder (const RWCString& path) const
{
    const RWCString rootName = stringBeforeColon (path);
    const bool single = container_.isSingleRoot();
    // With a single root, the first root folder met answers whatever root name the path gives;
    // otherwise only a root whose getRootName equals the text before the colon matches.
    for (RWCollectable* member : container_.getRootFolders())
    {
        auto* root = static_cast<QBRootFolder*> (member);
        if (single || root->getRootName() == rootName)
            return root;
    }
    return nullptr;
}

QBRootFolder* QBFactory::firstRootFolder() const
{
    const RWSet& roots = container_.getRootFolders();
    // Null for an empty set; otherwise the first root in the set's own iteration order.
    return roots.begin() == roots.end() ? nullptr : static_cast<QBRootFolder*> (*roots.begin());
}

QBSubFolder* QBFactory::createSubFolder (const RWCString& name, QBFolder* parent)
{
    if (parent == nullptr)
        return nullptr;
    auto folder = std::make_unique<QBSubFolder> (name, parent);
    // The container's set is asked first so that a duplicate path is caught before the parent
    // lists the folder; in that case the unique_ptr deletes the new folder when it goes out of
    // scope.
    RWCollectable* placed = container_.getSubFolders().insert (folder.get());
    if (placed != folder.get())
        return static_cast<QBSubFolder*> (placed); // a sub-folder of that path is there already
    parent->getSubFolders().insert (folder.get());
    // Ownership passes to the container only after both sets hold the folder.
    return folder.release();
}

QBFolder* QBFactory::findOrCreateFolderPath (const RWCString& path)
{
    QBFolder* current = findRootFolder (path);
    if (current == nullptr)
        return nullptr;
    const RWCString rootName = stringBeforeColon (path);
    RWCString accumulated;
    // Keys grow one component at a time, each with a trailing backslash. For root "Drums" and
    // components "Rock" and "Fast", the keys are "Drums:Rock\\" and then "Drums:Rock\\Fast\\".
    // With no components, the root folder itself is returned.
    for (const RWCString& component : pathComponents (stringAfterColon (path)))
    {
        accumulated += component + "\\";
        const RWCString key = rootName.isNull() ? accumulated : rootName + ":" + accumulated;
        QBFolder* folder = findSubFolder (key);
        if (folder == nullptr)
            folder = createSubFolder (component, current);
        current = folder;
    }
    return current;
}

RWCollectableString QBFactory::uniqueCopyName (const RWCString& name, const QBFolder* folder) const
{
    const RWCString path = folder == nullptr ? RWCString() : folder->getPath();
    // A name is free only when neither an item nor a sub-folder of that name sits in the folder; a
    // null folder checks at the top, with an empty path.
    auto isFree = [&] (const RWCString& candidate) {
        return findItem (path + candidate) == nullptr && findSubFolder (path + candidate + "\\") == nullptr;
    };
    if (isFree (name))
        return name;
    RWCString candidate = "Copy of " + name;
    // For a taken "Beat", the candidates are "Copy of Beat", then "Copy(1) of Beat", "Copy(2) of
    // Beat" and so on, until one is free.
    for (unsigned long long n = 1; ! isFree (candidate); ++n)
    {
        char prefix[48];
        std::snprintf (prefix, sizeof prefix, "Copy(%llu) of ", n);
        candidate = prefix + name;
    }
    return candidate;
}

QBRhythmicItem* QBFactory::moveOrCopyItem (QBRhythmicItem* item, QBFolder* target, const RWCString& name)
{
    if (item == nullptr || target == nullptr || target->getCatalogue() == nullptr)
        return nullptr;
    QBFactory* const destination = target->getCatalogue();
    const RWCString fullName = target->getPath() + name;

    if (destination == this)
    {
        // A move onto an item that already has the target full name is refused with null.
        if (findItem (fullName) != nullptr)
            return nullptr;
        // The item leaves both sets before its folder and name change and is inserted again
        // afterwards, so each set holds it under its new full name.
        container_.getItems().remove (item);
        if (QBFolder* old = item->getFolder())
            old->getItems().remove (item);
        item->setFolder (target);
        item->setName (uniqueCopyName (name, target));
        target->getItems().insert (item);
        container_.getItems().insert (item);
        return item;
    }

    // Across catalogues, an item already at the target name is returned instead of making a copy.
    if (QBRhythmicItem* existing = destination->findItem (fullName))
        return existing;
    std::unique_ptr<QBRhythmicItem> copy (item->clone());
    if (! copy)
        return nullptr;
    copy->setFolder (target);
    copy->setName (destination->uniqueCopyName (name, target));
    destination->getContainer().getItems().insert (copy.get());
    target->getItems().insert (copy.get());
    QBRhythmicItem* placed = copy.release();
    // Runs only once the copy sits in both sets of the destination.
    placed->resolveAfterLoad();
    return placed;
}

bool QBFactory::postLoad()
{
    // The loops run over a fixed copy of the set's members. Every item is initialised before any
    // sequence converts its joins, and the first failure returns false with the later items left
    // uninitialised.
    const std::vector<RWCollectable*> items (container_.getItems().begin(), container_.getItems().end());
    for (RWCollectable* member : items)
        if (! static_cast<QBRhythmicItem*> (member)->initAfterLoad())
            return false;
    for (RWCollectable* member : items)
    {
        auto* item = static_cast<QBRhythmicItem*> (member);
        if (item->isSequence())
            if (auto* sequence = dynamic_cast<QBRhythmicSequence*> (item))
                sequence->convertLegacyJoins();
    }
    return true;
}

QBRhythmicItem* QBFactory::getRestItem (const QBFolder* folder) const
{
    if (container_.isSingleRoot())
        return container_.getRestItem();
    // The walk up the parents is bounded at maxDepth + 1 steps, so a chain that is too deep or
    // that never reaches a root answers null.
    for (int depth = 0; folder != nullptr && depth <= QBFolder::maxDepth; ++depth)
    {
        if (folder->isRoot())
        {
            const auto* root = dynamic_cast<const QBRootFolder*> (folder);
            return root == nullptr ? nullptr : root->getRestItem();
        }
        const auto* sub = dynamic_cast<const QBSubFolder*> (folder);
        folder = sub == nullptr ? nullptr : sub->getParent();
    }
    return nullptr;
}

void QBFactory::setInstrument (QBInstrument* instrument)
{
    // Items are switched before instrument_ changes.
    for (QBRhythmicItem* item : reachableItems())
        item->setInstrument (instrument);
    instrument_ = instrument;
}

std::vector<QBRhythmicItem*> QBFactory::reachableItems() const
{
    std::vector<QBRhythmicItem*> items;
    // One seen set serves both items and folders, so each is listed once even when it is reached
    // by several ways or by a loop. A null rest item fails the dynamic_cast and is skipped.
    std::unordered_set<const RWCollectable*> seen;
    std::vector<const QBFolder*> folders;
    auto addItem = [&] (RWCollectable* member) {
        if (auto* item = dynamic_cast<QBRhythmicItem*> (member); item != nullptr && seen.insert (item).second)
            items.push_back (item);
    };
    auto addFolder = [&] (RWCollectable* member) {
        if (const auto* folder = dynamic_cast<const QBFolder*> (member);
            folder != nullptr && seen.insert (folder).second)
            folders.push_back (folder);
    };

    for (RWCollectable* member : container_.getItems())
        addItem (member);
    addItem (container_.getRestItem());
    for (RWCollectable* member : container_.getSpareList())
        addItem (member);
    for (RWCollectable* member : container_.getRootFolders())
        addFolder (member);
    for (RWCollectable* member : container_.getSubFolders())
        addFolder (member);
    // Every folder below those, and the items each lists.
    for (std::size_t f = 0; f < folders.size(); ++f)
    {
        if (const auto* root = dynamic_cast<const QBRootFolder*> (folders[f]))
            addItem (root->getRestItem());
        for (RWCollectable* member : folders[f]->getItems())
            addItem (member);
        for (RWCollectable* member : folders[f]->getSubFolders())
            addFolder (member);
    }
    // Every item an element plays, however deep.
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        const auto* sequence = items[i]->isSequence() ? dynamic_cast<const QBRhythmicSequence*> (items[i]) : nullptr;
        for (std::size_t e = 0; sequence != nullptr && e < sequence->elementCount(); ++e)
            addItem (sequence->getElement (e)->getItem());
    }
    return items;
}

RWCollectableString QBFactory::folderListText (const QBFolder* folder, const GTFraction& tempo) const
{
    RWCollectableString text;
    if (folder == nullptr)
    {
        const bool single = container_.isSingleRoot();
        for (RWCollectable* member : container_.getRootFolders())
        {
            const auto* root = static_cast<const QBRootFolder*> (member);
            text += QBListText::entry (single ? RWCString ("Root") : root->getRootName(), QBListText::folderType, root);
        }
        return text;
    }

    // A tempo of 0/1 lists every sub-folder. Any other tempo lists a sub-folder only when one of
    // its own items is a sequence with a "Practice Cycle" tag whose tempo-class range includes the
    // tempo's class.
    const bool everyFolder = tempo.getNumerator() == 0 && tempo.getDenominator() == 1;
    const int tempoClass = everyFolder ? 0 : QBPreferences::instance().getTempoClass (tempo);
    for (RWCollectable* member : folder->getSubFolders())
    {
        const auto* sub = static_cast<const QBSubFolder*> (member);
        bool listed = everyFolder;
        for (auto it = sub->getItems().begin(); ! listed && it != sub->getItems().end(); ++it)
        {
            const auto* item = static_cast<const QBRhythmicItem*> (*it);
            if (! item->isSequence())
                continue;
            const auto* sequence = dynamic_cast<const QBRhythmicSequence*> (item);
            listed = sequence != nullptr && sequence->getTempoClassLow() <= static_cast<std::uint32_t> (tempoClass)
                     && static_cast<std::uint32_t> (tempoClass) <= sequence->getTempoClassHigh()
                     && sequence->findTag ("Practice Cycle") != nullptr;
        }
        if (listed)
            text += QBListText::entry (sub->getName(), QBListText::folderType, sub);
    }
    return text;
}

RWCollectableString QBFactory::itemListText (const QBFolder* folder) const
{
    RWCollectableString text;
    if (folder == nullptr)
        return text;
    // Sequences get their own entry type; any other item's type depends on whether the catalogue
    // has a single root.
    const int otherType = container_.isSingleRoot() ? QBListText::singleRootItemType : QBListText::multiRootItemType;
    for (RWCollectable* member : folder->getItems())
    {
        const auto* item = static_cast<const QBRhythmicItem*> (member);
        text += QBListText::entry (item->getName(), item->isSequence() ? QBListText::sequenceType : otherType, item);
    }
    return text;
}
