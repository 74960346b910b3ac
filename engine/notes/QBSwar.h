#pragma once
// A note: one semitone of the engine's fixed range of 132 (eleven octaves of twelve).
// Every note in use is one of the canonical objects of QBSwarManager; objects refer to notes
// by pointer, and readers replace a stored note by its canonical one (canonicalSwar).

#include <cstdint>

#include "rw/RWCString.h"
#include "rw/RWCollectable.h"
#include "rw/RWDefineCollectable.h"

class QBSwar : public RWCollectable
{
public:
    static constexpr RWClassID classID = 160;

    // Every field zero or false (the factory's create function).
    QBSwar() = default;
    QBSwar (std::uint32_t index, std::int16_t degree, std::int16_t octave, bool komal, bool tivra);
    QBSwar (const QBSwar&) = default;
    QBSwar& operator= (const QBSwar&) = default;
    ~QBSwar() override;

    RW_DECLARE_COLLECTABLE
    // While a catalogue older than "HV300" is being read, the older eleven-field layout;
    // otherwise index, degree, octave, komal, tivra.
    void restoreGuts (RWvistream& stream) override;
    void saveGuts (RWvostream& stream) const override;

    bool isKomal() const { return komal_; }
    bool isTivra() const { return tivra_; }
    // -5..5; 0 is the middle octave.
    std::int16_t getOctave() const { return octave_; }
    // 1..12, counted from Sa.
    std::int16_t getDegree() const { return degree_; }
    // 0..131; 60 is Sa of the middle octave.
    std::uint32_t getIndex() const { return index_; }

    // style true: Hindustani, false: Carnatic.
    RWCString getName (bool style) const;
    // style true: the Devanagari font spelling, false: the Carnatic code.
    RWCString getGlyphs (bool style) const;
    // style true: the Hindustani name, with " (komal)" or " (tivra)" for those notes;
    // style false: getName(false).
    RWCString getDisplayName (bool style) const;

private:
    // Reads an object frame of the older layout that nothing uses.
    static void skipStoredObject (RWvistream& stream);

    bool komal_ = false;
    bool tivra_ = false;
    std::int16_t octave_ = 0;
    std::int16_t degree_ = 0;
    std::uint32_t index_ = 0;
};
