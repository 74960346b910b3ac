/*
 * Builds sound-set patches and streams them: saveGuts and restoreGuts handle the same fields in
 * the same order, each short and int at its stored width, and each text as a stored object except
 * plainName.
 */
#include "playback/QBMIDIPatch.h"

#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

namespace
{

// Flags are stored as ints; any value but 0 reads as true, so a stored 2 comes back true.
bool readFlag (RWvistream& stream)
{
    int stored = 0;
    stream >> stored;
    return stored != 0;
}

} // namespace

QBMIDIPatch::QBMIDIPatch() = default;

QBMIDIPatch::QBMIDIPatch (const RWCString& name_, std::int16_t bank_, std::int16_t subBank_, std::int16_t program_,
                          std::int16_t listIndex_, const RWCString& dlsFile_, const RWCString& text1_,
                          const RWCString& text2_, const RWCString& text3_, std::int32_t mainOctave_, bool noPitchBend_)
    : name (name_),
      noPitchBend (noPitchBend_),
      bank (bank_),
      subBank (subBank_),
      program (program_),
      transposition (0),
      dlsFile (dlsFile_),
      mainOctave (mainOctave_),
      keyFromSwar (false),
      noPitchBendCopy (noPitchBend_),
      listIndex (listIndex_),
      text1 (text1_),
      text2 (text2_),
      text3 (text3_),
      plainName (name_)
{
}

QBMIDIPatch::~QBMIDIPatch() = default;

RW_DEFINE_COLLECTABLE (QBMIDIPatch, classID)

void QBMIDIPatch::saveGuts (RWvostream& stream) const
{
    // The base part goes first, as restoreGuts expects.
    RWCollectable::saveGuts (stream);
    stream << static_cast<short> (bank);
    stream << static_cast<short> (subBank);
    stream << static_cast<short> (program);
    rwWriteObject (stream, &name);
    stream << static_cast<int> (noPitchBend ? 1 : 0);
    // plainName is a plain string, so saveOn writes it rather than writing it as an object.
    plainName.saveOn (stream);
    stream << static_cast<short> (transposition);
    rwWriteObject (stream, &dlsFile);
    stream << static_cast<int> (mainOctave);
    stream << static_cast<int> (keyFromSwar ? 1 : 0);
    stream << static_cast<int> (noPitchBendCopy ? 1 : 0);
    stream << static_cast<short> (listIndex);
    rwWriteObject (stream, &text1);
    rwWriteObject (stream, &text2);
    rwWriteObject (stream, &text3);
}

void QBMIDIPatch::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    short value = 0;
    // One short serves every short field; each value is assigned to its fixed-width member after
    // it is read.
    stream >> value;
    bank = value;
    stream >> value;
    subBank = value;
    stream >> value;
    program = value;
    rwReadInto (stream, name);
    noPitchBend = readFlag (stream);
    plainName.restoreFrom (stream);
    stream >> value;
    transposition = value;
    rwReadInto (stream, dlsFile);
    // mainOctave is stored as an int, so it needs its own int rather than the short.
    int octave = 0;
    stream >> octave;
    mainOctave = octave;
    keyFromSwar = readFlag (stream);
    noPitchBendCopy = readFlag (stream);
    stream >> value;
    listIndex = value;
    rwReadInto (stream, text1);
    rwReadInto (stream, text2);
    rwReadInto (stream, text3);
}
