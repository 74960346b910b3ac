#pragma once
// A composition: named tracks of rendered items with a control track, its tempo and length, loop ranges and
// a few stored settings. The preview of a library item is a "Current Item" composition whose one
// instrument track renders the item. Stored as the content of a ".krc" file.
//
// The composition owns its tracks, its loop ranges and its control track; each refers back to it as its
// owner, except the control track of a preview, which is a default track (no owner, no name, level 80).
// While a composition is read its file version holds the file's tag, which its tracks compare.

#include <cstddef>
#include <cstdint>

#include "fraction/GTFraction.h"
#include "rw/RWCString.h"
#include "rw/RWCollectable.h"
#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWOrdered.h"
#include "tracks/QBTrack.h"

class QBLoopRange;
class QBRhythmicSequence;

class QBComposition : public RWCollectable
{
public:
    static constexpr RWClassID classID = 313;
    // The tag writers write and the newest one readers take.
    static constexpr const char* currentTag = "HV313";
    // The name of a preview composition.
    static constexpr const char* currentItemName = "Current Item";

    // No tracks; values A..D 4, -1, 1, 3; tempo 120/1, fraction E 4/1, length 0/1; float F 0.9; fraction I
    // 1/1; legacy loop 0, 1/1, 1/1.
    QBComposition();
    // The "Current Item" composition that previews `item` (a sequence of a loaded catalogue) with the sound
    // set of the instrument alias `aliasName`: one instrument track, tempo `tempo` and length `length`
    // (the item's tempo and current length), value A the duration of `cycles` cycles in tenths of a second
    // (at least 1), a default control track. A tempo of 0 raises GTFractionError before anything is built.
    QBComposition (const RWCString& aliasName, QBRhythmicSequence* item, const GTFraction& tempo,
                   const GTFraction& length, int cycles = 3);
    QBComposition& operator= (const QBComposition&) = delete;
    // Deletes the tracks and the loop ranges.
    ~QBComposition() override;

    // copy(): every stored field; each track and loop range copied through its own copy(), owned by the copy.
    RW_DECLARE_COLLECTABLE
    // The tag "HV313", name, tracks, values D, A, B, C, control track, tempo, fraction E, length, legacy
    // loop switch, start and end, loop ranges, floats F and G, text H, fraction I.
    void saveGuts (RWvostream& stream) const override;
    // The fields in the order written, each gated on the version that introduced it. Older files have
    // their legacy loop turned into the first loop range. A file newer than "HV313" fails the read
    // (RWReadError). Every member of the tracks must be a track, of the loop ranges a loop range; nil
    // members are dropped. Ends with assignChannels and the file version "HV313". The compositions
    // manager's file version is the tag while the composition is read; a composition read inside another
    // file puts that file's tag back afterwards.
    void restoreGuts (RWvistream& stream) override;

    // Track i, or null past the end.
    QBTrack* getTrack (std::size_t i) const;
    const RWOrdered& getTracks() const { return tracks_; }
    // Appends a track the composition then owns.
    void addTrack (QBTrack* track);
    const RWOrdered& getLoopRanges() const { return loopRanges_; }
    // Appends a loop range the composition then owns.
    void addLoopRange (QBLoopRange* range);

    // The ticks of a position in beats counted from 1: (p - 1) x 480 truncated and rounded down to a
    // multiple of 4; 0 before the first beat.
    static std::int32_t beatsToTick (const GTFraction& position);
    // Every instrument track's alternate channel becomes its channel; then each track that needs a channel
    // of its own (QBTrack::usesAltChannel), in order, gets the first of 0..15, never 9, that no track
    // holds as channel or alternate channel (unchanged when there is none).
    void assignChannels();

    // The version tag of the file being read, "HV313" after a read; empty for a new composition.
    RWCString getFileVersion() const { return fileVersion_; }
    void setFileVersion (const RWCString& tag);
    RWCString getFilePath() const { return filePath_; }
    void setFilePath (const RWCString& path) { filePath_ = path; }
    bool isPreview() const { return preview_; }
    void setPreview (bool preview) { preview_ = preview; }

    RWCollectableString getName() const { return name_; }
    void setName (const RWCString& name);
    const QBTrack& getControlTrack() const { return controlTrack_; }
    const GTFraction& getTempo() const { return tempo_; }
    void setTempo (const GTFraction& tempo) { tempo_ = tempo; }
    const GTFraction& getLength() const { return length_; }
    void setLength (const GTFraction& length) { length_ = length; }
    std::int32_t getValueA() const { return valueA_; }
    std::int32_t getValueB() const { return valueB_; }
    std::int32_t getValueC() const { return valueC_; }
    std::int32_t getValueD() const { return valueD_; }
    void setValues (std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
    const GTFraction& getFractionE() const { return fractionE_; }
    float getFloatF() const { return floatF_; }
    float getFloatG() const { return floatG_; }
    void setFloats (float f, float g);
    RWCollectableString getTextH() const { return textH_; }
    void setTextH (const RWCString& text);
    const GTFraction& getFractionI() const { return fractionI_; }
    std::uint32_t getLegacyLoopSwitch() const { return legacyLoopSwitch_; }
    const GTFraction& getLegacyLoopStart() const { return legacyLoopStart_; }
    const GTFraction& getLegacyLoopEnd() const { return legacyLoopEnd_; }

private:
    QBComposition (const QBComposition& other);

    RWCollectableString name_;
    RWOrdered tracks_; // QBTrack, owned
    std::int32_t valueA_ = 4;
    std::int32_t valueB_ = -1;
    std::int32_t valueC_ = 1;
    std::int32_t valueD_ = 3;
    QBTrack controlTrack_;
    GTFraction tempo_ { 120, 1 };
    GTFraction fractionE_ { 4, 1 };
    GTFraction length_;
    RWCString filePath_;              // not stored
    bool preview_ = false;            // not stored
    RWCollectableString fileVersion_; // not stored
    std::uint32_t legacyLoopSwitch_ = 0;
    GTFraction legacyLoopStart_ { 1, 1 };
    GTFraction legacyLoopEnd_ { 1, 1 };
    RWOrdered loopRanges_; // QBLoopRange, owned
    float floatF_ = 0.9f;
    float floatG_ = 0.0f;
    RWCollectableString textH_;
    GTFraction fractionI_ { 1, 1 };
};
