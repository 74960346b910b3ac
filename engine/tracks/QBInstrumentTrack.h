#pragma once
// The track that sounds: it binds a rhythmic sequence of the library to the instrument whose catalogue
// holds it and to the MIDI patch that plays it, and sends the notes, cell markers, pitch offsets and
// glides of a render into the plug-in's MIDI pattern sequence.
//
// Every controller and pitch-wheel event is built for MIDI channel 1 whatever channel the track holds;
// the channel arguments are carried but not applied.
//
// A render walks the sequence cycle by cycle (the sequence emits its notes, cell markers and glides
// through this track), adds the expression ramps of each cycle, and last sets the loop length.

#include <array>
#include <cstdint>

#include "rw/RWCString.h"
#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWOrdered.h"
#include "tracks/QBTrack.h"

class QBFolder;
class QBMIDIPatch;
class QBRhythmicSequence;
class ZYMidiSequence;

class QBInstrumentTrack : public QBTrack
{
public:
    static constexpr RWClassID classID = 315;

    // The table's defaults: no sequence, no instrument (owned once set), no output.
    QBInstrumentTrack();
    // The preview track of a composition: level from the engine's settings, the sequence and its folder,
    // the instrument of the sequence's catalogue (not owned), the transposition and patch of the sound set
    // named `name`, channel 0, alternate channel 1 when the track uses one.
    QBInstrumentTrack (const RWCString& name, QBComposition* owner, QBRhythmicSequence* sequence);
    // The track part copied; the own fields take the defaults.
    QBInstrumentTrack (const QBInstrumentTrack& other);
    QBInstrumentTrack& operator= (const QBInstrumentTrack&) = delete;
    // Lets go of the instrument (see releaseInstrument).
    ~QBInstrumentTrack() override;

    RW_DECLARE_COLLECTABLE
    // After the track's fields: instrument, item folder, sequence (references); bank, sub-bank, program,
    // channel; label; from "HV312" (of the owner's file) the twelve sound settings and value D. Reading
    // points the instrument back at this track and takes key-from-swar from the patch. The track owns a
    // restored instrument unless another track of the same read took it first (the instrument is claimed
    // before it is kept: an instrument another owner of the file has claimed fails the read); a channel is
    // kept to 0..15.
    void saveGuts (RWvostream& stream) const override;
    void restoreGuts (RWvistream& stream) override;

    QBInstrument* getInstrument() const override;
    // The patch's sound-bank file followed by the text; "" without a patch.
    RWCString getSoundBankText (const RWCString& text) const override;
    // The beats the sequence uses up to its last element that is not the catalogue's rest item, plus 2;
    // 0 without a sequence or when only rests are left. The sequence is not changed.
    std::uint32_t getUsedBeats() override;
    // Cuts the sequence to `beats` when the track owns it (a catalogue's item is never changed): the
    // track never owns one, so nothing happens.
    void truncateToBeats (std::uint32_t beats) override;

    // Renders `cycles` cycles of the sequence at speed numerator/denominator (1/1 for the preview) into
    // the output: the events of each cycle in order, the expression ramps of a cycle after its notes,
    // then the loop length. Last notes and the registry's last key start cleared. 0.
    int render (std::int32_t speedNumerator, std::uint32_t speedDenominator, int cycles);

    // Event output. Each does nothing (addEvent answers false) without an output.
    // Status 0 with data 1 0: a cell marker for element data 2; otherwise a note event. True.
    bool addEvent (std::int32_t tick, std::int32_t status, std::int32_t data1, std::int32_t data2);
    // Controller 11 with the value cut to 7 bits.
    void sendExpression (std::uint32_t tick, std::int32_t channel, std::int32_t value);
    // Pitch wheel trunc(f x 8192) + 8192, clamped to 0..16383.
    void sendPitchBend (std::uint32_t tick, std::int32_t channel, const GTFraction& f);
    // Pitch offset := eighths; then the bend eighths / 8.
    void sendPitchOffset (std::uint32_t tick, std::int32_t channel, std::int32_t eighths);
    // Controller 11 from value `from` at the start to `to` at the end, as many steps as the values differ
    // but at most one per 4 ticks, the first 4 ticks after the start's block; `to` is sent only when a step
    // lands on the end's block. Both values are held to 0..127, so a ramp has at most 127 steps.
    void rampExpression (std::uint32_t start, std::uint32_t end, std::int32_t from, std::int32_t to,
                         std::int32_t channel);
    // The ramps between the expression points (QBSequencedPoint) of one cycle of `length` beats at cycle
    // position `position` and speed `speed`, starting from value 127 at the first point.
    void renderExpressionCurves (const RWOrdered& points, const GTFraction& length, const GTFraction& position,
                                 const GTFraction& speed);
    // One glide from start to end of `amount` eighths of the pitch-wheel swing along the curve text
    // ("pos:val;" pairs, positions 0..400, values in percent); the pitch offset then holds the glide's end.
    // The pairs are read as the glide reaches them: at a pair that cannot be read the bends already sent
    // stay, "Meend ERROR!" is logged and the pitch offset is left.
    void renderMeend (std::uint32_t start, std::uint32_t end, std::int32_t amount, std::int32_t channel,
                      const RWCString& curve);

    // The patch of the track's key triple; when none, the patch resolved from the track's name.
    QBMIDIPatch* getPatch();
    // The key triple and key-from-swar of the sound set named `name`, else of the registry's second entry
    // (label emptied). True.
    bool resolvePatchByName (const RWCString& name);
    // As resolvePatchByName, with "Tanpura (low range)" for a drone instrument.
    bool resolvePatch (const RWCString& displayName);

    ZYMidiSequence* getOutput() const { return output_; }
    void setOutput (ZYMidiSequence* output) { output_ = output; }
    QBRhythmicSequence* getSequence() const { return sequence_; }
    QBFolder* getItemFolder() const { return itemFolder_; }
    // The instrument, owned by the track or not; another one held before is let go of first.
    void setInstrument (QBInstrument* instrument, bool owns);
    bool ownsInstrument() const { return ownsInstrument_; }

    std::int16_t getBank() const { return bank_; }
    std::int16_t getSubBank() const { return subBank_; }
    std::int16_t getProgram() const { return program_; }
    void setPatchKeys (std::int16_t bank, std::int16_t subBank, std::int16_t program);
    std::int16_t getChannel() const { return channel_; }
    void setChannel (std::int16_t channel) { channel_ = channel; }
    std::int16_t getAltChannel() const { return altChannel_; }
    void setAltChannel (std::int16_t channel) { altChannel_ = channel; }
    bool isKeyFromSwar() const { return keyFromSwar_; }
    void setKeyFromSwar (bool flag) { keyFromSwar_ = flag; }
    RWCollectableString getLabel() const { return label_; }
    // Eighths of the pitch-wheel swing.
    std::int32_t getPitchOffset() const { return pitchOffset_; }
    void setPitchOffset (std::int32_t eighths) { pitchOffset_ = eighths; }
    const std::array<float, 12>& getSoundSettings() const { return soundSettings_; }
    std::int32_t getValueD() const { return valueD_; }
    void setSoundSettings (const std::array<float, 12>& settings) { soundSettings_ = settings; }
    void setValueD (std::int32_t value) { valueD_ = value; }
    void setLabel (const RWCString& label) { label_ = label; }

private:
    // Tracks of one read may play one instrument: the first owns it, the last is the one the instrument
    // points back at. Letting go of it, the owner deletes it (telling the track it points back at, if
    // another, that it is gone); a track it points back at takes that pointer with it; any other track
    // leaves the instrument alone, as it may be gone already.
    void releaseInstrument() noexcept;

    QBRhythmicSequence* sequence_ = nullptr;
    std::int32_t spare_ = 0;
    QBFolder* itemFolder_ = nullptr;
    std::int16_t bank_ = 0;
    std::int16_t subBank_ = 0;
    std::int16_t program_ = 0;
    std::int16_t channel_ = 0;
    RWCollectableString label_;
    bool ownsInstrument_ = true;
    bool keyFromSwar_ = false;
    std::int16_t altChannel_ = 0;
    // Attack, decay, sustain, fade, release, pitch main semitone and cent, pitch alternate semitone and
    // cent, then three more.
    std::array<float, 12> soundSettings_ {
        0.001f, 0.001f, 1.0f, 0.0f, 0.01f, 0.5f, 0.5f, 0.5f, 0.5f, 0.9f, 0.5f, 8.0f
    };
    std::int32_t valueD_ = 0;
    std::int32_t pitchOffset_ = 0;
    ZYMidiSequence* output_ = nullptr;
    QBInstrument* instrument_ = nullptr;
    // Whether the instrument points back at this track (set by restoreGuts).
    bool pointedBack_ = false;
};
