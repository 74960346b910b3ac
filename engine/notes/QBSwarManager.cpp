/*
 * Builds and owns the process-wide note table: twelve degree names, the komal and tivra
 * qualifiers, and 132 canonical notes, all created once by buildTables. A reader passes each
 * loaded note to canonicalSwar, which maps the stored index (shifted for pre-HV300 catalogues) to
 * its canonical note. The manager takes over the loaded object, keeping the first one per index in
 * loadedSwars_ and later ones in kept_. owned_ makes sure each object is taken only once.
 * unloadAll and the destructor delete what was taken.
 */
#include "notes/QBSwarManager.h"

#include <cstdint>
#include <string>

#include "notes/QBSwar.h"
#include "notes/QBSwarAlias.h"
#include "persist/QBCatalogueTag.h"
#include "persist/QBClassRegistration.h"
#include "rw/RWBoundsError.h"
#include "rw/RWReadTable.h"

namespace
{

struct DegreeNames
{
    const char* letter;
    const char* hindustaniName;
    const char* devanagariSpelling;
    const char* carnaticName;
    const char* carnaticCode;
    const char* western;
    const char* solfege;
};

// Row d-1: degree d. The Devanagari spellings are the codes of a Devanagari notation font.
constexpr DegreeNames degreeNames[12] = {
    { "s", "Sa", "saa", "Sa", "s", "C", "Do" },  { "r", "Re", "ro", "Ra", "r", "D", "Re" },
    { "r", "Re", "ro", "Ri", "k", "D", "Re" },   { "g", "Ga", "ga", "Gi", "ki", "E", "Mi" },
    { "g", "Ga", "ga", "Gu", "ku", "E", "Mi" },  { "m", "Ma", "ma", "Ma", "m", "F", "Fa" },
    { "m", "Ma", "ma", "Mi", "mi", "G", "Sol" }, { "p", "Pa", "p", "Pa", "p", "G", "Sol" },
    { "d", "Dha", "Qa", "Da", "t", "A", "La" },  { "d", "Dha", "Qa", "Di", "ti", "A", "La" },
    { "n", "Ni", "naI", "Ni", "ni", "B", "Si" }, { "n", "Ni", "naI", "Nu", "V", "B", "Si" },
};

// The middle Sa.
constexpr int middleSa = 60;
// Older catalogues count notes from three octaves higher up.
constexpr std::uint32_t pre300Shift = 36;

} // namespace

QBSwarManager& QBSwarManager::instance()
{
    // Whatever this manager's destructor uses must exist before it: touch it here, ahead of the static.
    QBRegisterEngineClasses();
    static QBSwarManager manager;
    return manager;
}

QBSwarManager::QBSwarManager()
{
    // One null slot per index is put in before any file is read, so canonicalSwar can index slots
    // 0..131 directly.
    for (int i = 0; i < count_; ++i)
        loadedSwars_.insert (nullptr);
    buildTables();
}

QBSwarManager::~QBSwarManager()
{
    // The canonical notes are destroyed first, then the loaded and kept objects through unloadAll,
    // and the names last.
    swars_.clearAndDestroy();
    unloadAll();
    aliases_.clearAndDestroy();
    westernNames_.clearAndDestroy();
    solfegeNames_.clearAndDestroy();
}

void QBSwarManager::unloadAll()
{
    // Deleting an empty slot does nothing. Each slot is reset to null so that a later
    // canonicalSwar can fill it again.
    for (std::size_t slot = 0; slot < loadedSwars_.entries(); ++slot)
    {
        delete loadedSwars_[slot];
        loadedSwars_[slot] = nullptr;
    }
    kept_.clear();
    // owned_ is cleared along with kept_, so addresses that new objects reuse later are taken
    // again rather than skipped.
    owned_.clear();
}

void QBSwarManager::buildTables()
{
    // The constructor calls this first. Any later call returns at once, because swars_ already
    // holds 132 notes.
    if (swars_.entries() != 0)
        return;
    flatSign_ = RWCollectableString ("b");
    sharpSign_ = RWCollectableString ("#");
    komalAlias_ = std::make_unique<QBSwarAlias> ("-", "komal", "kaomala", "", "");
    tivraAlias_ = std::make_unique<QBSwarAlias> ("+", "tivra", "tIva`", "", "");
    // Null entries are inserted first so that the elements can then be assigned by index.
    for (int d = 0; d < 12; ++d)
    {
        aliases_.insert (nullptr);
        westernNames_.insert (nullptr);
        solfegeNames_.insert (nullptr);
    }
    for (std::size_t d = 0; d < 12; ++d)
    {
        const DegreeNames& row = degreeNames[d];
        aliases_[d] = new QBSwarAlias (row.letter, row.hindustaniName, row.devanagariSpelling, row.carnaticName,
                                       row.carnaticCode);
        westernNames_[d] = new RWCollectableString (row.western);
        solfegeNames_[d] = new RWCollectableString (row.solfege);
    }
    for (int i = 0; i < count_; ++i)
        swars_.insert (nullptr);
    // For example, i = 0 gives degree 1 of octave -5. i = 60 gives degree 1 of octave 0, the
    // middle Sa. i = 61 gives degree 2, komal, of octave 0. i = 131 gives degree 12 of octave 5.
    for (int i = 0; i < count_; ++i)
    {
        const auto degree = static_cast<std::int16_t> (i % 12 + 1);
        const auto octave = static_cast<std::int16_t> (i / 12 - 5);
        const bool komal = degree == 2 || degree == 4 || degree == 9 || degree == 11;
        const bool tivra = degree == 7;
        swars_[static_cast<std::size_t> (i)] =
            new QBSwar (static_cast<std::uint32_t> (i), degree, octave, komal, tivra);
    }
}

QBSwar* QBSwarManager::swarAt (std::uint32_t index) const
{
    // Checking the real entry count as well makes a call before the table is built return null.
    if (index >= static_cast<std::uint32_t> (count_) || index >= swars_.entries())
        return nullptr;
    return static_cast<QBSwar*> (swars_[index]);
}

// For example, degree 1 of octave 0 is 1 + 0 + 59 = 60, the middle Sa. Degree 12 of octave 4 is 12
// + 48 + 59 = 119.
QBSwar* QBSwarManager::swarFor (int degree, int octave) const
{
    if (octave < -5 || octave > 4)
        return nullptr;
    // Taken as unsigned: a negative sum lands far past the table.
    const auto index = static_cast<std::uint32_t> (static_cast<std::int64_t> (degree) + 12 * octave + 59);
    return swarAt (index);
}

int QBSwarManager::relativeIndex (const QBSwar* swar) const
{
    // The note must not be null. For example, index 48 gives -12, one octave below the middle Sa.
    return static_cast<int> (swar->getIndex()) - middleSa;
}

QBSwar* QBSwarManager::canonicalSwar (QBSwar* loaded)
{
    if (loaded == nullptr)
        return nullptr;
    // Wide enough that no stored index wraps round into the table.
    std::uint64_t index = loaded->getIndex();
    // For example, an older catalogue's stored 24 becomes 60, the middle Sa. A stored 96 becomes
    // 132 and throws below.
    if (QBRestoringPre300Catalogue())
        index += pre300Shift;
    if (index >= static_cast<std::uint64_t> (count_))
        throw RWBoundsError ("note index " + std::to_string (index) + " is outside the " + std::to_string (count_)
                             + " notes");
    const auto slot = static_cast<std::size_t> (index);
    auto* canonical = static_cast<QBSwar*> (swars_[slot]);
    // If the stream's note is the canonical object itself, nothing is taken. Otherwise the first
    // loaded note of an index fills its empty slot, and later ones go to kept_.
    if (loaded != canonical)
        takeLoaded (loaded, loadedSwars_[slot] == nullptr, static_cast<std::uint32_t> (slot));
    return canonical;
}

void QBSwarManager::takeLoaded (QBSwar* loaded, bool intoSlot, std::uint32_t slot)
{
    // A stream may reference the same loaded note more than once. Each reference after the first
    // returns here.
    if (owned_.count (loaded) != 0)
        return;
    // A canonical note is never a loaded one, whatever index it is taken for.
    const std::uint32_t own = loaded->getIndex();
    if (own < swars_.entries() && swars_[own] == loaded)
        return;
    // After it is adopted, the object goes into owned_, so no later call takes it a second time.
    rwAdopt (loaded);
    owned_.insert (loaded);
    if (intoSlot)
        loadedSwars_[slot] = loaded;
    else
        kept_.emplace_back (loaded);
}

void QBSwarManager::keepDropped (RWCollectable* dropped)
{
    // A null object is ignored, and so is one the manager already owns. A dropped object always
    // goes to kept_ and never into a slot.
    if (dropped == nullptr || owned_.count (dropped) != 0)
        return;
    rwAdopt (dropped);
    owned_.insert (dropped);
    kept_.emplace_back (dropped);
}

const QBSwarAlias* QBSwarManager::aliasFor (int degree) const
{
    // Degree d is element d - 1. The entry check also returns null before buildTables has filled
    // aliases_.
    if (degree < 1 || degree > 12 || static_cast<std::size_t> (degree) > aliases_.entries())
        return nullptr;
    return static_cast<const QBSwarAlias*> (aliases_[static_cast<std::size_t> (degree - 1)]);
}
