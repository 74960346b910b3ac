#pragma once
// One sound set of the sound registry: its display name, the three shorts that identify it
// (bank, sub-bank, program), its sound-bank file and the flags and offsets that shape how
// its notes are computed. The fields are read directly by the tracks that play it.

#include <cstdint>

#include "rw/RWCString.h"
#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"

class QBMIDIPatch : public RWCollectable
{
public:
    static constexpr RWClassID classID = 200;

    QBMIDIPatch();
    // A row of the built-in table: plainName := name, noPitchBendCopy := noPitchBend,
    // transposition 0, keyFromSwar false.
    QBMIDIPatch (const RWCString& name, std::int16_t bank, std::int16_t subBank, std::int16_t program,
                 std::int16_t listIndex, const RWCString& dlsFile, const RWCString& text1, const RWCString& text2,
                 const RWCString& text3, std::int32_t mainOctave, bool noPitchBend);
    QBMIDIPatch (const QBMIDIPatch&) = default;
    // Every field; assigning a patch to itself changes nothing.
    QBMIDIPatch& operator= (const QBMIDIPatch&) = default;
    ~QBMIDIPatch() override;

    RW_DECLARE_COLLECTABLE
    // bank, subBank, program, name, noPitchBend, plainName, transposition, dlsFile,
    // mainOctave, keyFromSwar, noPitchBendCopy, listIndex, text1..3. A stored flag is true
    // when not 0.
    void restoreGuts (RWvistream& stream) override;
    void saveGuts (RWvostream& stream) const override;

    RWCollectableString getName() const { return name; }
    RWCollectableString getDlsFile() const { return dlsFile; }

    // Display name; the key of look-ups by name.
    RWCollectableString name;
    // When false, a stroke resets the track's pitch offset before every note.
    bool noPitchBend = true;
    std::int16_t bank = 108;
    std::int16_t subBank = 0;
    std::int16_t program = 0;
    // Semitones the track adds to its keys.
    std::int16_t transposition = 0;
    // Sound-bank file name, such as "Tabla.dls".
    RWCollectableString dlsFile;
    // Octaves added to the keys of the sounds of a part named "Main".
    std::int32_t mainOctave = 0;
    // Strokes play at their note's table index minus 23 instead of their sound's key.
    bool keyFromSwar = false;
    // Stored only.
    bool noPitchBendCopy = false;
    std::int16_t listIndex = -1;
    RWCollectableString text1;
    RWCollectableString text2;
    RWCollectableString text3;
    RWCString plainName;
};
