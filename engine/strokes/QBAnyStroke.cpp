#include "strokes/QBAnyStroke.h"

#include "catalogue/QBFactory.h"
#include "instruments/QBInstrument.h"
#include "instruments/QBInstrumentSound.h"

QBAnyStroke::QBAnyStroke() = default;

QBAnyStroke::QBAnyStroke(QBInstrumentSound* sound, QBSwar* swar, const RWCString& name, std::int32_t emphasis,
                         std::int32_t pitchOffset)
    : emphasis_(emphasis), pitchOffset_(pitchOffset), swar_(swar), sound_(sound) {
    setStrokeName(name);
}

QBAnyStroke::QBAnyStroke(const QBAnyStroke& other)
    : RWCollectable(other),
      emphasis_(other.emphasis_),
      pitchOffset_(other.pitchOffset_),
      swar_(other.swar_),
      strokeName_(other.strokeName_),
      sound_(other.sound_) {
    if (other.ownName_) {
        ownName_ = std::make_unique<RWCollectableString>(*other.ownName_);
        strokeName_ = ownName_.get();
    }
}

QBAnyStroke::~QBAnyStroke() = default;

RWCollectable* QBAnyStroke::newSpecies() const {
    return new QBAnyStroke;
}

RWCollectable* QBAnyStroke::copy() const {
    return new QBAnyStroke(*this);
}

RWClassID QBAnyStroke::isA() const {
    return classID;
}

void QBAnyStroke::setStrokeName(const RWCString& name) {
    QBInstrument* instrument = sound_ == nullptr ? nullptr : sound_->getInstrument();
    QBFactory* catalogue = instrument == nullptr ? nullptr : instrument->getCurrentCatalogue();
    if (catalogue != nullptr) {
        strokeName_ = catalogue->getSymbols().intern(strokeNameKind, RWCollectableString(name));
        ownName_.reset();
        return;
    }
    ownName_ = std::make_unique<RWCollectableString>(name);
    strokeName_ = ownName_.get();
}

bool QBAnyStroke::equals(const QBAnyStroke* other) const {
    if (other == this)
        return true;
    if (other == nullptr)
        return false;
    const bool sameName = (strokeName_ == nullptr || other->strokeName_ == nullptr)
                              ? strokeName_ == other->strokeName_
                              : static_cast<const RWCString&>(*strokeName_) == *other->strokeName_;
    return sound_ == other->sound_ && pitchOffset_ == other->pitchOffset_ && sameName && swar_ == other->swar_ &&
           emphasis_ == other->emphasis_;
}

RWCString QBAnyStroke::getText() const {
    return sound_ == nullptr ? RWCString() : sound_->getDisplayText(swar_);
}

void QBAnyStroke::relinkSound(const QBInstrument* instrument) {
    QBInstrumentSound* found = nullptr;
    if (instrument != nullptr) {
        if (sound_ != nullptr)
            found = instrument->findSound(sound_->getName());
        if (found == nullptr)
            found = instrument->findSound("Main");
    }
    sound_ = found;
}
