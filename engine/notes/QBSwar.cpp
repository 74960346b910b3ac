/*
 * Reads, writes and names one note. saveGuts writes index, degree, octave, komal and tivra after
 * the base fields. restoreGuts reads either that layout or, while a pre-HV300 catalogue is being
 * read, the older one, where skipStoredObject reads past the unused object frames and gives any
 * object it creates to the note manager. The name getters look up the manager's alias for the
 * degree, and getDisplayName adds the komal or tivra qualifier to the Hindustani name.
 */
#include "notes/QBSwar.h"

#include <cstddef>

#include "notes/QBSwarAlias.h"
#include "notes/QBSwarManager.h"
#include "persist/QBCatalogueTag.h"
#include "rw/RWDefineCollectable.h"
#include "rw/RWObjectIO.h"
#include "rw/RWReadTable.h"
#include "rw/RWvistream.h"
#include "rw/RWvostream.h"

// An object made by this frame goes to the note manager, which keeps it alive: a later "@n"
// of the same stream may name it. A reference to an earlier object changes nothing.
void QBSwar::skipStoredObject (RWvistream& stream)
{
    // The read table records each object read in this stream. Its size before the read shows
    // whether rwReadObject made a new entry.
    RWReadTable* table = RWReadTable::current();
    const std::size_t before = table != nullptr ? table->entries() : 0;
    RWCollectable* obj = rwReadObject (stream);
    if (obj == nullptr)
        return;
    // The object was made here when there is no table to check, or when the table grew and its
    // first new entry is this object. Otherwise it is a reference back to an earlier object, and
    // it is left alone.
    const bool madeHere =
        table == nullptr || (table->entries() > before && table->at (static_cast<long long> (before)) == obj);
    if (madeHere)
        QBSwarManager::instance().keepDropped (obj);
}

QBSwar::QBSwar (std::uint32_t index, std::int16_t degree, std::int16_t octave, bool komal, bool tivra)
    : komal_ (komal),
      tivra_ (tivra),
      octave_ (octave),
      degree_ (degree),
      index_ (index)
{
}

QBSwar::~QBSwar() = default;

RW_DEFINE_COLLECTABLE (QBSwar, classID)

void QBSwar::saveGuts (RWvostream& stream) const
{
    // The order and stream types (unsigned int, short, int) must match the newer branch of
    // restoreGuts field for field.
    RWCollectable::saveGuts (stream);
    stream << static_cast<unsigned int> (index_);
    stream << static_cast<short> (degree_);
    stream << static_cast<short> (octave_);
    stream << static_cast<int> (komal_ ? 1 : 0);
    stream << static_cast<int> (tivra_ ? 1 : 0);
}

void QBSwar::restoreGuts (RWvistream& stream)
{
    RWCollectable::restoreGuts (stream);
    unsigned int index = 0;
    short degree = 0;
    short octave = 0;
    int komal = 0;
    int tivra = 0;
    // The older layout mixes five fields with six object frames. Each read must happen in the
    // stored order, or every later field is misread.
    if (QBRestoringPre300Catalogue())
    {
        skipStoredObject (stream);
        skipStoredObject (stream);
        stream >> komal;
        stream >> index;
        skipStoredObject (stream);
        stream >> degree;
        stream >> octave;
        skipStoredObject (stream);
        stream >> tivra;
        skipStoredObject (stream);
        skipStoredObject (stream);
    }
    else
    {
        stream >> index;
        stream >> degree;
        stream >> octave;
        stream >> komal;
        stream >> tivra;
    }
    // The fields are read into locals of the stream's types and then narrowed. Any nonzero komal
    // or tivra counts as set.
    index_ = index;
    degree_ = degree;
    octave_ = octave;
    komal_ = komal != 0;
    tivra_ = tivra != 0;
}

RWCString QBSwar::getName (bool style) const
{
    // A degree outside 1..12, such as the 0 of a default-constructed note, has no alias and gives
    // an empty name.
    const QBSwarAlias* alias = QBSwarManager::instance().aliasFor (degree_);
    if (alias == nullptr)
        return RWCString();
    return style ? alias->getHindustaniName() : alias->getCarnaticName();
}

RWCString QBSwar::getGlyphs (bool style) const
{
    const QBSwarAlias* alias = QBSwarManager::instance().aliasFor (degree_);
    if (alias == nullptr)
        return RWCString();
    return style ? alias->getDevanagariSpelling() : alias->getCarnaticCode();
}

RWCString QBSwar::getDisplayName (bool style) const
{
    // Komal is checked first, so a note with both flags shows only komal. For example, degree 2
    // with style true gives "Re (komal)".
    if (! style)
        return getName (false);
    const QBSwarManager& manager = QBSwarManager::instance();
    const QBSwarAlias* qualifier = nullptr;
    if (komal_)
        qualifier = manager.getKomalAlias();
    else if (tivra_)
        qualifier = manager.getTivraAlias();
    RWCString name = getName (true);
    if (qualifier == nullptr)
        return name;
    return name + " (" + qualifier->getHindustaniName() + ")";
}
