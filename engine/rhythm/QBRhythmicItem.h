#pragma once
// The base of everything a catalogue holds (cycles, patterns, melodic and joined strokes): a named,
// persistent object that lives in one folder of one catalogue.
//
// Item sets hash an item by its name and decide order and equality on its full name (folder path + name),
// so that a QBItemKey probe built from a full name finds the item.

#include <cstdint>

#include "rw/RWCollectable.h"
#include "rw/RWCollectableString.h"

class QBFactory;
class QBFolder;
class QBInstrument;
class QBMultiStroke;

class QBRhythmicItem : public RWCollectable {
public:
    QBRhythmicItem();
    // number and folder copied; the name taken through getName; the description copied; the version tag
    // empty.
    QBRhythmicItem(const QBRhythmicItem& other);
    QBRhythmicItem& operator=(const QBRhythmicItem&) = delete;
    ~QBRhythmicItem() override;

    // The item key: hash of getName, order and equality of getFullName. Another item or key only.
    int compareTo(const RWCollectable* other) const override;
    unsigned hash() const override;
    bool isEqual(const RWCollectable* other) const override;

    // folder (reference), an int (always 0 when written), name, description, versionTag (in place).
    // Reading puts the item into its folder's items and replaces the version tag by "HV3000".
    void saveGuts(RWvostream& stream) const override;
    void restoreGuts(RWvistream& stream) override;

    // The folder's path followed by the name.
    virtual RWCString getFullName() const;
    virtual RWCString getName() const;
    virtual bool isSequence() const;
    // A copy of this item for another catalogue.
    virtual QBRhythmicItem* clone() const = 0;
    // Moves the references of a copy that entered another catalogue into that catalogue.
    virtual void resolveAfterLoad() = 0;
    // Completes the loading once the catalogue is attached; false when the item cannot.
    virtual bool initAfterLoad();
    // Re-points what the item plays to another instrument.
    virtual void setInstrument(QBInstrument* instrument);
    // The strokes the item plays for its element `index` (an item without elements ignores the index);
    // none here.
    virtual QBMultiStroke* getElementStrokes(int index);

    // The catalogue of the item's folder, or null.
    QBFactory* getFactory() const;
    QBFolder* getFolder() const { return folder_; }
    void setFolder(QBFolder* folder) { folder_ = folder; }
    // Renames the item. An item in a hashed set must leave it before it is renamed.
    void setName(const RWCString& name);
    std::int32_t getNumber() const { return number_; }
    RWCollectableString getDescription() const { return description_; }
    RWCollectableString getVersionTag() const { return versionTag_; }

private:
    std::int32_t number_ = 0;
    RWCollectableString name_;
    RWCollectableString description_;
    RWCollectableString versionTag_;
    QBFolder* folder_ = nullptr;
};
