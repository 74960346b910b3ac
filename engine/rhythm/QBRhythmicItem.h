#pragma once
// The base of everything a catalogue holds (cycles, patterns, melodic and joined strokes): a named,
// persistent object that lives in one folder of one catalogue.
//
// Item sets hash an item and decide order and equality on its full name (folder path + name), so that a
// QBItemKey probe built from a full name finds the item. An item in a hashed set must leave it before its
// full name changes (renamed, moved to another folder, or a folder above it renamed or moved).

#include <cstdint>

#include "rw/RWCollectable.h"
#include "rw/RWCollectableString.h"
#include "rw/RWOrdered.h"

class QBFactory;
class QBFolder;
class QBInstrument;
class QBMultiStroke;
class QBRhythmicSequence;
class QBSpecificSequence;

class QBRhythmicItem : public RWCollectable
{
public:
    QBRhythmicItem();
    // number and folder copied; the name taken through getName; the description copied; the version tag
    // empty.
    QBRhythmicItem (const QBRhythmicItem& other);
    QBRhythmicItem& operator= (const QBRhythmicItem&) = delete;
    ~QBRhythmicItem() override;

    // The item key: hash, order and equality of getFullName. Another item or key only. The hash is taken
    // from the folder's path and the stored name: a class that changes getFullName or getName overrides
    // hash to match.
    int compareTo (const RWCollectable* other) const override;
    unsigned hash() const override;
    bool isEqual (const RWCollectable* other) const override;

    // folder (reference), an int (always 0 when written), name, description, versionTag (in place).
    // Reading puts the item into its folder's items and replaces the version tag by "HV3000".
    void saveGuts (RWvostream& stream) const override;
    void restoreGuts (RWvistream& stream) override;

    // The element queries below take the index of an element of this item; an item without elements of
    // its own (a stroke) ignores it. The answers of this base are those of an item that has nothing to
    // say: null, "" or 0.

    // Whether an element of this item refers to `item` (same full name).
    virtual bool usesItem (const QBRhythmicItem* item) const;
    // The folder's path followed by the name.
    virtual RWCString getFullName() const;
    virtual RWCString getName() const;
    virtual bool isSequence() const;
    virtual void refresh (int argument);
    // The leaf item (a stroke) that the element finally plays, or null.
    virtual QBRhythmicItem* getElementItem (unsigned index) const;
    virtual RWCString getElementName (unsigned index) const;
    // What kind of item this is, for lists: 2 joined stroke, 3/6 pattern, 4/7 cycle, 8 melodic stroke.
    virtual int getKindCode() const;
    // A copy of this item for another catalogue.
    virtual QBRhythmicItem* clone() const = 0;
    virtual bool hasSameRhythm (const QBRhythmicItem* other) const;
    // Moves the references of a copy that entered another catalogue into that catalogue.
    virtual void resolveAfterLoad() = 0;
    virtual int getLoopRangeNumber3 (unsigned index) const;
    virtual int getLoopRangeNumber1 (unsigned index) const;
    // The strokes the item plays for its element `index`, or null; the item keeps them.
    virtual QBMultiStroke* getElementStrokes (int index);
    // The notation-font codes drawn around the element's glyphs (octave dots, komal, tivra, meend).
    virtual RWCString getElementMarks (unsigned index) const;
    // Completes the loading once the catalogue is attached; false when the item cannot.
    virtual bool initAfterLoad();
    virtual RWCString getElementGlyphs (unsigned index) const;
    // Re-points what the item plays to another instrument.
    virtual void setInstrument (QBInstrument* instrument);
    // The override that the element carries (or that its item keeps for it), or null.
    virtual QBSpecificSequence* getElementOverride (unsigned index) const;

    // The catalogue of the item's folder, or null.
    QBFactory* getFactory() const;
    QBFolder* getFolder() const { return folder_; }
    void setFolder (QBFolder* folder) { folder_ = folder; }
    // Renames the item. An item in a hashed set must leave it before it is renamed or moved.
    void setName (const RWCString& name);
    std::int32_t getNumber() const { return number_; }
    RWCollectableString getDescription() const { return description_; }
    RWCollectableString getVersionTag() const { return versionTag_; }

    // The sequences with an element that refers to this item, once per element; not owned, not stored.
    // An element that moves to another item leaves its entry here.
    void addUser (QBRhythmicSequence* sequence);
    // Removes the first entry that is this very sequence, if any.
    void removeUser (const QBRhythmicSequence* sequence);
    const RWOrdered& getUsers() const { return users_; }

    // Empty unless the item is a sequence with a binary name: then the folder of binaries (or, when the
    // catalogue's instrument has an instrument track, the temporary folder of songs), a backslash and the
    // binary name. Only its emptiness is used: a sequence with a storage path plays nothing.
    RWCString getStoragePath() const;

protected:
    void setDescriptionText (const RWCString& text);

private:
    std::int32_t number_ = 0;
    RWCollectableString name_;
    RWCollectableString description_;
    RWCollectableString versionTag_;
    QBFolder* folder_ = nullptr;
    RWOrdered users_;
};
