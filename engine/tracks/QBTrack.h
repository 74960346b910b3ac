#pragma once
// A track of a composition: a name, a level, a transposition, the composition that holds it, two lists
// of rendered events and a handful of stored settings. A composition's control track is a plain QBTrack;
// the tracks that sound are QBInstrumentTrack objects.
//
// Reading takes the version tag from the owner composition, which the stream holds before the track's
// newer fields; a track read without an owner takes the tag of the file being read.

#include <array>
#include <cstdint>

#include "fraction/GTFraction.h"
#include "rw/RWCollectable.h"
#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWOrdered.h"
#include "tracks/QBMIDITrack.h"

class QBComposition;
class QBInstrument;

class QBTrack : public RWCollectable
{
public:
    static constexpr RWClassID classID = 314;

    // One of the four stored settings records.
    struct SettingsRecord
    {
        std::int32_t a = 0;
        std::int32_t b = 0;
        std::int32_t c = 1;
        std::int32_t d = 0;
        bool operator== (const SettingsRecord&) const = default;
    };

    // Level 80, no owner, no name.
    QBTrack();
    // Level: the engine's default track level.
    QBTrack (QBComposition* owner, const RWCString& name);
    // Every field; the rendered lists with QBMIDITrack's copy; a copy of each extra object (the copy owns
    // its own); the same owner.
    QBTrack (const QBTrack& other);
    QBTrack& operator= (const QBTrack&) = delete;
    // Deletes the extra objects.
    ~QBTrack() override;

    RW_DECLARE_COLLECTABLE
    // name (in place), flag A, fraction (in place), flag B, record 4's d, transposition, owner
    // (reference), level, value C, alternate channel allowed, records 1 and 3 (c, b, d), record 4 (c, b),
    // record 2 (c, b, d), extra objects (in place). Reading gates value C ("HV304"), alternate channel
    // allowed ("HV308"), the records ("HV311") and the extra objects ("HV312") on the owner's version.
    void saveGuts (RWvostream& stream) const override;
    void restoreGuts (RWvistream& stream) override;

    // The instrument the track plays; none for a plain track.
    virtual QBInstrument* getInstrument() const;
    // Empties the first rendered-event list; 0. The arguments are not used.
    virtual int clearRendered (int first, int second);
    // The sound-bank file text followed by text; "" for a plain track.
    virtual RWCString getSoundBankText (const RWCString& text) const;
    // The beats the track's item uses; 0 for a plain track.
    virtual std::uint32_t getUsedBeats();
    // Cuts the track's item to that many beats; nothing for a plain track.
    virtual void truncateToBeats (std::uint32_t beats);
    // Replays both rendered lists at time t with the level's velocity offset and the transposition's
    // change since the last render; true when either list answered true.
    virtual bool replay (std::uint32_t t, QBMIDIEventReceiver& receiver);

    // Alternate channel allowed, an instrument, and an instrument part flagged for the alternate channel.
    bool usesAltChannel() const;

    // A copy of the name.
    RWCollectableString getName() const { return name_; }
    void setName (const RWCString& name) { name_ = name; }
    QBComposition* getOwner() const { return owner_; }
    void setOwner (QBComposition* owner) { owner_ = owner; }
    std::int32_t getLevel() const { return level_; }
    void setLevel (std::int32_t level) { level_ = level; }
    std::int32_t getTransposition() const { return transposition_; }
    void setTransposition (std::int32_t semitones) { transposition_ = semitones; }
    bool isAltChannelAllowed() const { return altChannelAllowed_; }
    void setAltChannelAllowed (bool allowed) { altChannelAllowed_ = allowed; }
    std::int32_t getValueC() const { return valueC_; }
    void setValueC (std::int32_t value) { valueC_ = value; }
    bool getFlagA() const { return flagA_; }
    void setFlagA (bool flag) { flagA_ = flag; }
    bool getFlagB() const { return flagB_; }
    void setFlagB (bool flag) { flagB_ = flag; }
    const GTFraction& getFraction() const { return fraction_; }
    void setFraction (const GTFraction& fraction) { fraction_ = fraction; }
    std::uint8_t getSpareByte() const { return spareByte_; }
    void setSpareByte (std::uint8_t value) { spareByte_ = value; }
    // Record i, 0..3 (record 1 is index 0).
    const SettingsRecord& getSettingsRecord (std::size_t i) const { return settings_.at (i); }
    SettingsRecord& settingsRecord (std::size_t i) { return settings_.at (i); }
    // The transposition as the last render took it (record 1's a).
    std::int32_t getRenderedTransposition() const { return settings_[0].a; }
    void setRenderedTransposition (std::int32_t semitones) { settings_[0].a = semitones; }

    QBMIDITrack& firstRendered() { return rendered1_; }
    QBMIDITrack& secondRendered() { return rendered2_; }
    const QBMIDITrack& firstRendered() const { return rendered1_; }
    const QBMIDITrack& secondRendered() const { return rendered2_; }
    // Owned objects of any class, stored from "HV312" on; nothing reads them.
    const RWOrdered& getExtraObjects() const { return extra_; }
    // Appends an object the track then owns.
    void addExtraObject (RWCollectable* object) { extra_.insert (object); }

protected:
    // The version tag the reader of a track compares: the owner's file version, or without an owner the
    // version of the file being read.
    RWCString restoringVersion() const;

private:
    QBMIDITrack rendered1_;
    QBMIDITrack rendered2_;
    RWOrdered extra_;
    bool flagA_ = false;
    bool flagB_ = false;
    GTFraction fraction_ { 4, 4 };
    std::int32_t transposition_ = 0;
    std::uint8_t spareByte_ = 0;
    QBComposition* owner_ = nullptr;
    RWCollectableString name_;
    std::int32_t level_ = 80;
    std::int32_t valueC_ = 0;
    bool altChannelAllowed_ = true;
    std::array<SettingsRecord, 4> settings_ {};
};
