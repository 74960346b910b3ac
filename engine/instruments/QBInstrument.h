#pragma once
// An instrument: a name, its parts (each holding sounds) and the library catalogues that came with it.
// The kind of instrument (its class, see QBInstrumentKinds.h) decides how a sound becomes a MIDI key.

#include <cstdint>

#include "fraction/GTFraction.h"
#include "rw/RWCollectable.h"
#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWOrdered.h"

class QBFactory;
class QBFolder;
class QBInstrumentPart;
class QBInstrumentSound;
class QBInstrumentTrack;

class QBInstrument : public RWCollectable
{
public:
    static constexpr RWClassID classID = 301;

    QBInstrument();
    // Copies the name, degreeKeyed and noteNameStyle, and every part (each copy owned by the new
    // instrument); no catalogues, no current catalogue, no instrument track.
    QBInstrument (const QBInstrument& other);
    QBInstrument& operator= (const QBInstrument&) = delete;
    // Destroys the catalogues, then the parts.
    ~QBInstrument() override;

    RW_DECLARE_COLLECTABLE
    // name, parts, has-catalogue flag, noteNameStyle, then the current catalogue's container without a
    // frame of its own. Only the current catalogue is written.
    void saveGuts (RWvostream& stream) const override;
    // name, parts, flag, noteNameStyle from "HV308" (file version), then, with the flag, a new catalogue
    // read as the current one; degreeKeyed from the name. Every part's instrument is this instrument.
    void restoreGuts (RWvistream& stream) override;

    // Makes f this instrument's current catalogue (f's owner, container named like the instrument) and
    // runs f's post-load pass; its result. f must not be null.
    virtual bool attachFactory (QBFactory* f);
    // A copy of the same class, or null for the kinds that have none.
    virtual QBInstrument* cloneInstrument() const;
    // Fixed-key instruments play each sound's own key whatever the note.
    virtual bool hasFixedKeys() const;
    virtual bool isDrone() const;
    // The part strokes of old files play when they name no part, or null.
    virtual QBInstrumentPart* getDefaultPart() const;

    RWCollectableString getName() const { return name_; }
    void setName (const RWCString& name);

    // The first part named exactly `name`, else null.
    QBInstrumentPart* findPart (const RWCString& name) const;
    // The first sound named exactly `name`, looking through the parts in order, else null.
    QBInstrumentSound* findSound (const RWCString& name) const;
    // Appends a part and makes this instrument its owner.
    void addPart (QBInstrumentPart* part);
    const RWOrdered& getParts() const { return parts_; }

    // The last note of every part and sound becomes -1.
    void resetLastNotes();
    // True when a part sends its notes to the track's alternate channel.
    bool usesAltChannel() const;

    // Takes the current catalogue of `other` (an instrument of the same name read later) as this
    // instrument's current catalogue, relinking its items to this instrument, and deletes `other` with
    // its parts and sounds. False (other deleted too) when other has no catalogue. Does nothing and
    // answers false for null or this instrument itself.
    bool mergeCatalogue (QBInstrument* other);

    // The folder list text of the folder's own catalogue; for no folder, the concatenated folder list
    // texts of every catalogue in order.
    RWCollectableString getFolderListText (const QBFolder* folder, const GTFraction& tempo) const;
    // The item list text of the folder's catalogue, or the concatenation over the catalogues for none.
    RWCollectableString getItemListText (const QBFolder* folder) const;

    QBFactory* getCurrentCatalogue() const { return currentCatalogue_; }
    const RWOrdered& getCatalogues() const { return catalogues_; }
    QBInstrumentTrack* getInstrumentTrack() const { return instrumentTrack_; }
    void setInstrumentTrack (QBInstrumentTrack* track) { instrumentTrack_ = track; }
    bool isDegreeKeyed() const { return degreeKeyed_; }
    std::int32_t getNoteNameStyle() const { return noteNameStyle_; }
    void setNoteNameStyle (std::int32_t style) { noteNameStyle_ = style; }

private:
    QBFactory* currentCatalogue_ = nullptr;
    RWCollectableString name_;
    RWOrdered parts_;
    RWOrdered catalogues_;
    QBInstrumentTrack* instrumentTrack_ = nullptr;
    bool degreeKeyed_ = false;
    std::int32_t noteNameStyle_ = 1;
};
