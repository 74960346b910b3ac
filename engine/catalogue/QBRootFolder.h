#pragma once
// A top folder of a catalogue. In a multi-root catalogue it has a name that starts its folders' paths,
// its own rest item and the raag properties of its items.

#include "catalogue/QBFolder.h"
#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"

class QBRaagProperties;
class QBRhythmicItem;

class QBRootFolder : public QBFolder
{
public:
    static constexpr RWClassID classID = 110;

    // Named "Root".
    QBRootFolder();
    explicit QBRootFolder (const RWCString& name);
    // The name and a copy of the raag properties; no rest item; empty sets.
    QBRootFolder (const QBRootFolder& other);
    // Deletes the raag properties.
    ~QBRootFolder() override;

    RW_DECLARE_COLLECTABLE
    // name (in place), the folder part, then, only in a multi-root catalogue, raagProperties and restItem
    // (references). A writer asks its own catalogue, a reader the catalogue being restored.
    void saveGuts (RWvostream& stream) const override;
    void restoreGuts (RWvistream& stream) override;

    // "" in a single-root catalogue, else the name followed by ':'.
    RWCString getPath() const override;
    void addPathTo (RWCStringHash& hash) const override;
    // "" in a single-root catalogue, else the name.
    RWCString getName() const override;
    bool isRoot() const override;

    // The stored name, whatever the kind of catalogue.
    RWCString getRootName() const { return name_; }
    QBRhythmicItem* getRestItem() const { return restItem_; }
    void setRestItem (QBRhythmicItem* item) { restItem_ = item; }
    QBRaagProperties* getRaagProperties() const { return raagProperties_; }

private:
    bool inSingleRootCatalogue() const;

    RWCollectableString name_;
    QBRhythmicItem* restItem_ = nullptr;
    QBRaagProperties* raagProperties_ = nullptr;
};
