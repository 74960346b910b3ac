#include "catalogue/QBSubFolder.h"

#include <vector>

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
    QBFolder::restoreGuts (stream);
}

RWCString QBSubFolder::getPath() const
{
    // Collect the names up to the first folder that is not a sub-folder (a root, or none), then join them
    // from the top down.
    std::vector<const QBSubFolder*> chain { this };
    const QBFolder* top = parent_;
    while (top != nullptr && static_cast<int> (chain.size()) < maxDepth)
    {
        const auto* sub = dynamic_cast<const QBSubFolder*> (top);
        if (sub == nullptr)
            break;
        chain.push_back (sub);
        top = sub->parent_;
    }
    RWCString path;
    if (top != nullptr && dynamic_cast<const QBSubFolder*> (top) == nullptr)
        path = top->getPath();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        path += (*it)->name_ + "\\";
    return path;
}

RWCString QBSubFolder::getName() const
{
    return name_;
}

bool QBSubFolder::isRoot() const
{
    return false;
}
