/*
 * Reads and writes a raag's properties and swaps every loaded note for the note manager's
 * canonical one. Writing uses one layout. Reading takes its layout from the tag of the catalogue
 * being read. It reads the two extra lists of older catalogues into scratch lists and drops them.
 * Only after every field is read does it canonicalise the notes and, for older catalogues, lift
 * the line notes.
 */
#include "raag/QBRaagProperties.h"

#include "notes/QBSwar.h"
#include "notes/QBSwarManager.h"
#include "persist/QBCatalogueTag.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

namespace
{

// Line notes of older catalogues sit two octaves lower still.
constexpr std::uint32_t pre300LineShift = 24;

// Replaces every note of the list by its canonical note. Null elements stay null.
void canonicalise (RWOrdered& list, QBSwarManager& swars)
{
    for (std::size_t i = 0; i < list.entries(); ++i)
    {
        QBSwar* loaded = rwCheckedCast<QBSwar> (list[i]);
        // The loaded note is handed to the manager, and the slot then holds the manager's
        // canonical note instead.
        if (loaded != nullptr)
            list[i] = swars.canonicalSwar (loaded);
    }
}

// Moves every note of the list up; a note past the table becomes null.
void shiftUp (RWOrdered& list, QBSwarManager& swars, std::uint32_t by)
{
    for (std::size_t i = 0; i < list.entries(); ++i)
    {
        const auto* note = static_cast<const QBSwar*> (list[i]);
        if (note != nullptr)
            list[i] = swars.swarAt (note->getIndex() + by);
    }
}

QBSwar* readNote (RWvistream& stream, QBSwarManager& swars)
{
    QBSwar* loaded = rwReadAs<QBSwar> (stream);
    // When nothing is read the note stays null; otherwise the manager's canonical note replaces
    // the loaded one.
    return loaded != nullptr ? swars.canonicalSwar (loaded) : nullptr;
}

} // namespace

QBRaagProperties::QBRaagProperties() = default;

QBRaagProperties::QBRaagProperties (const QBRaagProperties& other)
    : RWCollectable (other),
      name_ (other.name_),
      value2_ (other.value2_),
      value1_ (other.value1_),
      note2_ (other.note2_),
      note1_ (other.note1_),
      value3_ (other.value3_),
      ascending_ (other.ascending_),
      descending_ (other.descending_),
      flags_ (other.flags_)
{
}

QBRaagProperties::~QBRaagProperties()
{
    ascending_.clear();
    descending_.clear();
}

RW_DEFINE_COLLECTABLE (QBRaagProperties, classID)

void QBRaagProperties::saveGuts (RWvostream& stream) const
{
    RWCollectable::saveGuts (stream);
    stream << static_cast<unsigned int> (value1_);
    rwWriteObject (stream, &name_);
    rwWriteObject (stream, note1_);
    stream << static_cast<unsigned int> (value2_);
    stream << static_cast<unsigned int> (value3_);
    rwWriteObject (stream, note2_);
    rwWriteObject (stream, &ascending_);
    rwWriteObject (stream, &descending_);
    // Each flag goes out as an int, 1 or 0, in index order.
    for (bool flag : flags_)
        stream << static_cast<int> (flag ? 1 : 0);
}

void QBRaagProperties::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    RWCString tag;
    if (! QBRestoringCatalogueTag (tag))
        throw RWReadError ("raag properties found outside a catalogue");
    // Tags compare as text, so any tag ordering before "HV300" selects the older layout.
    const bool pre300 = tag.compareTo ("HV300") < 0;
    QBSwarManager& swars = QBSwarManager::instance();

    unsigned int value = 0;
    stream >> value;
    value1_ = value;
    rwReadInto (stream, name_);
    note1_ = readNote (stream, swars);
    stream >> value;
    value2_ = value;
    stream >> value;
    value3_ = value;
    note2_ = readNote (stream, swars);

    rwReadInto (stream, ascending_);
    rwReadInto (stream, descending_);
    // Older catalogues store two more lines, which are read and dropped.
    RWOrdered scratch1;
    RWOrdered scratch2;
    // These two lists sit between the descending line and the flags, so they must be read here for
    // the flags to line up.
    if (pre300)
    {
        rwReadInto (stream, scratch1);
        rwReadInto (stream, scratch2);
    }
    for (bool& flag : flags_)
    {
        int stored = 0;
        stream >> stored;
        // Any nonzero int reads back as true.
        flag = stored != 0;
    }

    canonicalise (ascending_, swars);
    canonicalise (descending_, swars);
    // The notes of the dropped lines still go to the note manager, which owns loaded notes.
    canonicalise (scratch1, swars);
    canonicalise (scratch2, swars);
    // Clearing removes only the pointers, so the canonical notes held by the manager survive.
    scratch1.clear();
    scratch2.clear();

    // Only the two lines are shifted here; note 1 and note 2 are left as canonicalised.
    if (pre300)
    {
        shiftUp (ascending_, swars, pre300LineShift);
        shiftUp (descending_, swars, pre300LineShift);
    }
}
