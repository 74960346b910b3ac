#include "catalogue/QBSubFolder.h"

#include <string>

#include "persist/QBUnownedObjects.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

QBSubFolder::QBSubFolder() : name_ ("Folder") {}

QBSubFolder::QBSubFolder (const RWCString& name, QBFolder* parent) : name_ (name), parent_ (parent)
{
    setCatalogue (parent == nullptr ? nullptr : parent->getCatalogue());
}

QBSubFolder::QBSubFolder (const QBSubFolder& other) : QBFolder (other), name_ (other.name_), parent_ (other.parent_) {}

RW_DEFINE_COLLECTABLE (QBSubFolder, classID)

void QBSubFolder::saveGuts (RWvostream& stream) const
{
    stream << name_;
    stream << static_cast<const RWCollectable*> (parent_);
    QBFolder::saveGuts (stream);
}

void QBSubFolder::restoreGuts (RWvistream& stream)
{
    stream >> name_;
    parent_ = rwReadAs<QBFolder> (stream);
    // The catalogue's folder sets own the folders; a parent that they do not hold is kept for the folder.
    QBUnownedObjects::keepIfUnclaimed (parent_);
    QBFolder::restoreGuts (stream);
}

void QBSubFolder::chainUp (Chain& chain) const
{
    chain.folders[0] = this;
    chain.length = 1;
    const QBFolder* top = parent_;
    while (top != nullptr && chain.length < maxDepth)
    {
        const QBSubFolder* sub = top->asSubFolder();
        if (sub == nullptr)
            break;
        chain.folders[chain.length++] = sub;
        top = sub->parent_;
    }
    // A chain cut at maxDepth starts at its last sub-folder.
    chain.top = top != nullptr && top->asSubFolder() == nullptr ? top : nullptr;
}

RWCString QBSubFolder::getPath() const
{
    // The names up to the first folder that is not a sub-folder (a root, or none), joined from the top
    // down.
    Chain chain;
    chainUp (chain);
    std::string path;
    if (chain.top != nullptr)
        path = chain.top->getPath().str();
    for (int i = chain.length; i-- > 0;)
    {
        path += chain.folders[i]->name_.str();
        path += '\\';
    }
    return path;
}

void QBSubFolder::addPathTo (RWCStringHash& hash) const
{
    // The bytes getPath joins, in the same order.
    Chain chain;
    chainUp (chain);
    if (chain.top != nullptr)
        chain.top->addPathTo (hash);
    for (int i = chain.length; i-- > 0;)
    {
        hash.add (chain.folders[i]->name_);
        hash.add ("\\", 1);
    }
}

RWCString QBSubFolder::getName() const
{
    return name_;
}

bool QBSubFolder::isRoot() const
{
    return false;
}
