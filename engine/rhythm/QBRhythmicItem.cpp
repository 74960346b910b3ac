#include "rhythm/QBRhythmicItem.h"

#include "catalogue/QBCatalogueIdentity.h"
#include "catalogue/QBFolder.h"
#include "rw/RWObjectIO.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

QBRhythmicItem::QBRhythmicItem() : name_("Item") {}

QBRhythmicItem::QBRhythmicItem(const QBRhythmicItem& other)
    : RWCollectable(other),
      number_(other.number_),
      name_(other.getName()),
      description_(other.description_),
      folder_(other.folder_) {}

QBRhythmicItem::~QBRhythmicItem() {
    QBCatalogueIdentity::forget(this);
}

int QBRhythmicItem::compareTo(const RWCollectable* other) const {
    const auto* item = dynamic_cast<const QBRhythmicItem*>(other);
    if (item == nullptr)
        return RWCollectable::compareTo(other);
    return getFullName().compareTo(item->getFullName());
}

unsigned QBRhythmicItem::hash() const {
    return getName().hash();
}

bool QBRhythmicItem::isEqual(const RWCollectable* other) const {
    const auto* item = dynamic_cast<const QBRhythmicItem*>(other);
    return item != nullptr && getFullName() == item->getFullName();
}

void QBRhythmicItem::saveGuts(RWvostream& stream) const {
    RWCollectable::saveGuts(stream);
    stream << static_cast<const RWCollectable*>(folder_);
    stream << static_cast<int>(0);
    stream << name_ << description_ << versionTag_;
}

void QBRhythmicItem::restoreGuts(RWvistream& stream) {
    RWCollectable::restoreGuts(stream);
    folder_ = rwReadAs<QBFolder>(stream);
    int number = 0;
    stream >> number;
    number_ = number;
    stream >> name_ >> description_;
    if (folder_ != nullptr)
        folder_->getItems().insert(this);
    stream >> versionTag_;
    static_cast<RWCString&>(versionTag_) = "HV3000";
}

RWCString QBRhythmicItem::getFullName() const {
    if (folder_ == nullptr)
        return getName();
    return folder_->getPath() + getName();
}

RWCString QBRhythmicItem::getName() const {
    return name_;
}

bool QBRhythmicItem::isSequence() const {
    return false;
}

bool QBRhythmicItem::initAfterLoad() {
    return true;
}

void QBRhythmicItem::setInstrument(QBInstrument*) {}

QBFactory* QBRhythmicItem::getFactory() const {
    return folder_ == nullptr ? nullptr : folder_->getCatalogue();
}

void QBRhythmicItem::setName(const RWCString& name) {
    static_cast<RWCString&>(name_) = name;
}

QBMultiStroke* QBRhythmicItem::getElementStrokes(int) {
    return nullptr;
}
