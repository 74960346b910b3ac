#pragma once
// The raag (melodic mode) of a catalogue's root folder: a name, two single notes, three
// numbers, the notes of its ascending and descending lines and nine flags. Stored, copied
// and read back; nothing interprets it. The notes are canonical notes of QBSwarManager and
// are never owned.

#include <array>
#include <cstdint>

#include "rw/RWCollectableString.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWOrdered.h"

class QBSwar;

class QBRaagProperties : public RWCollectable
{
public:
    static constexpr RWClassID classID = 164;
    static constexpr std::size_t flagCount = 9;

    QBRaagProperties();
    // Shares the notes: new lists holding the same canonical notes.
    QBRaagProperties (const QBRaagProperties& other);
    QBRaagProperties& operator= (const QBRaagProperties&) = delete;
    // Empties the lists; deletes no note.
    ~QBRaagProperties() override;

    RW_DECLARE_COLLECTABLE
    // Read only inside a catalogue read (the catalogue's tag decides the layout; a frame met
    // anywhere else fails the read). Older catalogues (before "HV300") store two further
    // lists and count notes from lower down: note 1 and note 2 end 36 above their stored
    // index, the line notes 60 above (a line note past the table becomes a null element).
    // A note that lands past the table otherwise fails the read.
    void restoreGuts (RWvistream& stream) override;
    // value 1, name, note 1, value 2, value 3, note 2, ascending, descending, nine flags.
    void saveGuts (RWvostream& stream) const override;

    RWCollectableString getName() const { return name_; }
    std::uint32_t getValue1() const { return value1_; }
    std::uint32_t getValue2() const { return value2_; }
    std::uint32_t getValue3() const { return value3_; }
    QBSwar* getNote1() const { return note1_; }
    QBSwar* getNote2() const { return note2_; }
    // Elements are QBSwar*, possibly null.
    const RWOrdered& getAscending() const { return ascending_; }
    const RWOrdered& getDescending() const { return descending_; }
    // i: 1..9.
    bool getFlag (std::size_t i) const { return i >= 1 && i <= flagCount && flags_[i - 1]; }

private:
    RWCollectableString name_ { "New Raag" };
    std::uint32_t value2_ = 0;
    std::uint32_t value1_ = 0;
    QBSwar* note2_ = nullptr;
    QBSwar* note1_ = nullptr;
    std::uint32_t value3_ = 0;
    RWOrdered ascending_;
    RWOrdered descending_;
    std::array<bool, flagCount> flags_ {};
};
