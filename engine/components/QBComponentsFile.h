#pragma once
// The top-level object of a component file (".hvb" in the data root's "Bases" folder): the version tag
// and one instrument, with its parts, sounds and the library catalogue that came with it.

#include <memory>

#include "rw/RWCollectable.h"
#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"

class QBFactory;
class QBInstrument;

class QBComponentsFile : public RWCollectable
{
public:
    static constexpr RWClassID classID = 318;
    // The tag writers write and the newest one readers take.
    static constexpr const char* currentTag = "HV312";

    // fileName "ComponentsFile.hvb", no root, no catalogue.
    QBComponentsFile();
    // Copies the three fields as they are (the instrument and catalogue are shared, not copied).
    QBComponentsFile (const QBComponentsFile& other);
    QBComponentsFile& operator= (const QBComponentsFile&) = delete;
    // Deletes an instrument this file has read and nobody has taken (see takeRoot); never the root.
    ~QBComponentsFile() override;

    RW_DECLARE_COLLECTABLE
    // The tag "HV312" in place; the catalogue becomes the root's current one (the one the instrument
    // writes); the root instrument through a pointer.
    void saveGuts (RWvostream& stream) const override;
    // The tag in place, which becomes the file version of the read (QBCompositionsMgr::setFileVersion).
    // Only for a tag at or below "HV312" (compared as text): the root instrument (it must be one) and its
    // current catalogue. A newer file leaves root and catalogue as they were and its rest unread.
    // The instrument read is claimed by this file (no other object of the file may own it) and held
    // until someone takes it.
    void restoreGuts (RWvistream& stream) override;

    // The instrument read by restoreGuts, handed to the caller; null when there is none or it has been
    // taken. The root stays set.
    QBInstrument* takeRoot();

    // A copy of fileName.
    RWCollectableString getName() const { return fileName_; }
    void setFileName (const RWCString& name);
    QBInstrument* getRoot() const { return root_; }
    void setRoot (QBInstrument* root) { root_ = root; }
    QBFactory* getCatalogue() const { return catalogue_; }
    void setCatalogue (QBFactory* catalogue) { catalogue_ = catalogue; }

private:
    RWCollectableString fileName_ { "ComponentsFile.hvb" }; // not stored
    QBInstrument* root_ = nullptr;                          // not owned
    mutable QBFactory* catalogue_ = nullptr;                // not owned; saving sets it
    std::unique_ptr<QBInstrument> unclaimedRoot_;           // read here and not taken yet
};
