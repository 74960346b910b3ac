/*
 * Keeps the table of sound sets that tracks play. The built-in rows come first, then the user
 * patches read from "Instruments.dat" under the data root. Each user patch either overwrites the
 * built-in entry with the same bank, sub-bank and program, or is added as a copy in name order.
 * Two dictionaries map Bols and Konnakol syllables to note keys. The single manager is built by
 * instance() once class registration and preferences exist. Its destructor writes the user patches
 * back, but only when loadUserPatches found the file absent or read it in full.
 */
#include "playback/QBPlaybackMgr.h"

#include <unistd.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unordered_set>

#include "files/ZYRegularFileStream.h"
#include "log/ZYLog.h"
#include "paths/NativePath.h"
#include "persist/QBClassRegistration.h"
#include "persist/QBFileReplace.h"
#include "playback/QBMIDIPatch.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWObjectIO.h"
#include "rw/RWOrdered.h"
#include "rw/RWReadError.h"
#include "rw/RWReadTable.h"
#include "rw/RWpistream.h"
#include "rw/RWpostream.h"
#include "settings/QBPreferences.h"

namespace
{

// The list of user patches as "Instruments.dat" holds it. Its members are checked while the file is
// still being read: a member of another class fails the read, which then frees only what nobody
// else has taken (an object of the file may have handed itself to another manager while it was read).
// Once checked, the members are the list's own: a read that fails after that (the list's closing
// brace missing) frees them with the list; a read that succeeds hands them on and empties the list.
class QBUserPatchList : public RWOrdered
{
public:
    QBUserPatchList() = default;
    QBUserPatchList (const QBUserPatchList&) = delete;
    QBUserPatchList& operator= (const QBUserPatchList&) = delete;
    // This deletes only members adopted by a read that then failed; a successful load clears the
    // list first, so nothing is deleted twice.
    ~QBUserPatchList() override { clearAndDestroy(); }

    void restoreGuts (RWvistream& stream) override
    {
        try
        {
            RWOrdered::restoreGuts (stream);
            std::unordered_set<const RWCollectable*> seen;
            for (RWCollectable* entry : *this)
            {
                // An entry that does not come back as a QBMIDIPatch ends the read here, before
                // anything is adopted.
                if (rwCheckedCast<QBMIDIPatch> (entry) == nullptr)
                    throw RWReadError ("an empty entry in the list of user patches");
                // Each entry must appear once, so that no patch is adopted twice.
                if (! seen.insert (entry).second)
                    throw RWReadError ("a user patch entered twice");
            }
            // Adoption waits until every entry has passed, so a failed check leaves every entry to
            // the failing read.
            for (RWCollectable* entry : *this)
                rwAdopt (entry);
        }
        catch (...)
        {
            // clear, not clearAndDestroy: the entries go with the failed read, and the destructor
            // must not find them again.
            clear();
            throw;
        }
    }
};

// Read and written under the data root, through userPatchesPath.
constexpr const char* userPatchesFile = "Instruments.dat";
// The tag this registry writes, and the newest it reads.
constexpr const char* userPatchesTag = "HV313";

// One built-in row, with its fields in the order addSoundSet takes them; bank and sub-bank are not
// stored, because addSoundSet fixes them.
struct SoundSetRow
{
    const char* name;
    const char* dlsFile;
    std::int16_t program;
    std::int16_t listIndex;
    bool noPitchBend;
    bool keyFromSwar;
    std::int16_t transposition;
    std::int32_t mainOctave;
};

// The built-in sound sets, all of bank 108 and sub-bank 0, in list order.
constexpr SoundSetRow builtInSoundSets[] = {
    { "Tanpura (low range)", "Tanpura-low.dls", 21, 62, false, false, 1, 0 },   // 0
    { "Tanpura (mid range)", "Tanpura-mid.dls", 22, 63, false, false, 6, 0 },   // 1
    { "Tanpura (high range)", "Tanpura-high.dls", 23, 64, false, false, 1, 0 }, // 2
    { "Manjeera", "Manjeera.dls", 3, 37, true, false, 1, 0 },                   // 3
    { "Tabla", "Tabla.dls", 0, 58, true, false, 2, 0 },                         // 4
    { "Pakhawaj", "Pakhawaj.dls", 1, 44, true, false, 4, 0 },                   // 5
    { "Dholak", "Dholak.dls", 2, 13, true, false, 7, 0 },                       // 6
    { "Tabla (low range)", "Tabla-low.dls", 4, 59, true, false, 7, 0 },         // 7
    { "Nagara", "Nagara.dls", 6, 42, true, false, 1, 0 },                       // 8
    { "Sitar", "Sitar.dls", 50, 54, false, false, 0, 1 },                       // 9
    { "Sarod", "Sarod.dls", 51, 52, false, false, 0, 1 },                       // 10
    { "Guitar", "Guitar.dls", 52, 22, false, false, 0, 0 },                     // 11
    { "Santoor", "Santoor.dls", 53, 49, false, false, 0, 1 },                   // 12
    { "Sarangi", "Sarangi.dls", 54, 50, false, false, 0, 1 },                   // 13
    { "Harmonium", "Harmonium.dls", 70, 25, false, false, 0, 0 },               // 14
    { "Bansuri", "Bansuri.dls", 71, 2, false, false, 0, 1 },                    // 15
    { "Bansuri (sharp)", "Bansuri-sharp.dls", 72, 3, false, false, 0, 1 },      // 16
    { "Bansuri (high range)", "Bansuri-high.dls", 73, 4, false, false, 0, 1 },  // 17
    { "Shehnai", "Shehnai.dls", 74, 53, false, false, 0, 1 },                   // 18
    { "Bols", "Bols.dls", 110, 8, true, true, 0, 0 },                           // 19
    { "Sargam", "Sargam.dls", 111, 51, true, true, 0, 0 },                      // 20
    { "Aahs", "Aahs.dls", 112, 51, false, false, 0, 1 },                        // 21
    { "Dhol", "Dhol.dls", 7, 12, true, false, 1, 0 },                           // 22
    { "Tudd", "Tudd.dls", 8, 67, true, false, 1, 0 },                           // 23
    { "Dimdi", "Dimdi.dls", 9, 14, true, false, 1, 0 },                         // 24
    { "Duff", "Duff.dls", 10, 16, true, false, 1, 0 },                          // 25
    { "Gunghroo", "Gunghroo.dls", 11, 23, true, false, 1, 0 },                  // 26
    { "Tumbak Nari", "Tumbak.dls", 12, 68, true, false, 1, 0 },                 // 27
    { "Stick Tambourines", "Tambourines.dls", 13, 60, true, false, 1, 0 },      // 28
    { "Duggis", "Duggis.dls", 14, 17, false, false, 0, 0 },                     // 29
    { "Naal", "Naal.dls", 15, 40, true, false, 10, 0 },                         // 30
    { "Chimta", "Chimta.dls", 16, 10, true, false, 1, 0 },                      // 31
    { "Israj", "Israj.dls", 55, 28, false, false, 0, 0 },                       // 32
    { "Banjo", "Banjo.dls", 56, 1, false, false, 0, 1 },                        // 33
    { "Tumbi", "Tumbi.dls", 57, 69, false, false, 0, 0 },                       // 34
    { "Harmonium 2", "Harmonium2.dls", 75, 26, false, false, 1, 1 },            // 35
    { "Mridangam", "Mridangam.dls", 17, 39, true, false, 3, 0 },                // 36
    { "Ghatam", "Ghatam.dls", 18, 20, true, false, 4, 0 },                      // 37
    { "Kanjeera", "Kanjeera.dls", 19, 29, true, false, 1, 0 },                  // 38
    { "Morsing", "Morsing.dls", 20, 38, true, false, 0, 0 },                    // 39
    { "Chende", "Chende.dls", 24, 9, true, false, 1, 0 },                       // 40
    { "Dollu", "Dollu.dls", 25, 15, true, false, 1, 0 },                        // 41
    { "Udukke", "Udukke.dls", 26, 71, true, false, 1, 0 },                      // 42
    { "Tavil", "Tavil.dls", 27, 65, true, false, 1, 0 },                        // 43
    { "Ghat Singhari", "GhatSinghari.dls", 28, 21, true, false, 1, 0 },         // 44
    { "Tamte", "Tamte.dls", 29, 61, true, false, 0, 0 },                        // 45
    { "Kappi Mridangam", "KappiMridangam.dls", 30, 30, true, false, 3, 0 },     // 46
    { "Veena", "Veena.dls", 58, 72, false, false, 0, 1 },                       // 47
    { "Nadaswaram", "Nadaswaram.dls", 76, 41, false, false, 0, 1 },             // 48
    { "Konnakol", "Konnakol.dls", 113, 34, true, true, 0, 0 },                  // 49
    { "Rabab", "Rabab.dls", 59, 47, false, false, 0, 1 },                       // 50
    { "Mandolin", "Mandolin.dls", 60, 35, false, false, 1, 0 },                 // 51
    { "Tenor Banjo", "Tenorbanjo.dls", 61, 66, false, false, 1, 0 },            // 52
    { "Ravanhattha", "Ravanhattha.dls", 62, 48, false, false, 1, 1 },           // 53
    { "Surbahar", "Surbahar.dls", 63, 55, false, false, 0, 1 },                 // 54
    { "Violin", "Violin.dls", 64, 73, false, false, 1, 1 },                     // 55
    { "Ektara", "Ektara.dls", 65, 19, false, false, 1, 0 },                     // 56
    { "Swarmandal", "Swarmandal.dls", 66, 57, false, false, 1, 0 },             // 57
    { "Khuang", "Khuang.dls", 31, 33, true, false, 1, 0 },                      // 58
    { "Halgi", "Halgi.dls", 32, 24, true, false, 1, 0 },                        // 59
    { "Pung", "Pung.dls", 33, 46, true, false, 1, 0 },                          // 60
    { "Manipuri Dhol", "Manipuridhol.dls", 34, 36, true, false, 1, 0 },         // 61
    { "Nishan", "Nishan.dls", 35, 43, true, false, 1, 0 },                      // 62
    { "Bihu Dhol", "Bihudhol.dls", 36, 7, true, false, 1, 0 },                  // 63
    { "Daphli", "Daphli.dls", 37, 11, true, false, 1, 0 },                      // 64
    { "Khartaal", "Khartaal.dls", 38, 31, true, false, 1, 0 },                  // 65
    { "Eddaka", "Eddaka.dls", 39, 18, true, false, 1, 0 },                      // 66
    { "Khol", "Khol.dls", 40, 32, true, false, 1, 0 },                          // 67
    { "Bells", "Bells.dls", 41, 6, false, false, 1, 0 },                        // 68
    { "Surnaii", "Surnaii.dls", 77, 56, false, false, 1, 0 },                   // 69
    { "Tutari", "Tutari.dls", 78, 70, false, false, 1, 0 },                     // 70
    { "Pepa", "Pepa.dls", 79, 45, false, false, 1, 0 },                         // 71
    { "Been", "Been.dls", 80, 5, false, false, 1, 0 },                          // 72
    { "Zuvidod", "Zuvidod.dls", 81, 0, false, false, 1, 0 },                    // 73
    { "Harmonium 3", "Harmonium3.dls", 83, 27, false, false, 1, 0 },            // 74
    { "Tabla (mid range)", "Tabla-mid.dls", 42, 59, true, false, 9, 0 },        // 75
    { "Bass Dholak", "BassDholak.dls", 43, 59, true, false, 1, 0 },             // 76
};

// Tabla bols, keys from 36 on in this order.
constexpr const char* bolSyllables[] = {
    "DHA", "TI", "RE", "KI", "TE", "TA",   "TAK", "DIN",  "RI",  "DHE", "NA",  "DHIN", "NE", "GA",
    "TIN", "TU", "GE", "KE", "DE", "DHET", "KAT", "DHIK", "TIK", "KRE", "TRE", "DHUM", "DI", "GI",
};

// Konnakol syllables, keys from 36 on in this order ("SHORT TA" keeps its blank).
constexpr const char* konnakolSyllables[] = {
    "DE",       "DEEM", "GU",  "GUM", "JA", "JANU",  "KA",   "KI",   "ME",  "TOM", "NAM", "NUM", "RI",
    "SHORT TA", "TA",   "TAM", "TE",  "KE", "DHEEM", "DHIT", "THAM", "DHA", "DI",  "GE",  "DA",  "GI",
};

// Syllable i gets key 36 + i. For Bols, "DHA" is 36 and "GI", the 28th, is 63; for Konnakol, "GI",
// the 26th, is 61.
constexpr int firstSyllableKey = 36;

// The key advances for every syllable, even a rejected one, so each syllable keeps the key of its
// position. When insertKeyAndValue answers null, the dictionary took neither object: a repeated
// syllable keeps its first key, and both new objects are deleted here.
template <std::size_t N>
void fillKeys (RWHashDictionary& keys, const char* const (&syllables)[N])
{
    int key = firstSyllableKey;
    for (const char* syllable : syllables)
    {
        auto* text = new RWCollectableString (syllable);
        auto* value = new RWCollectableInt (key++);
        if (keys.insertKeyAndValue (text, value) == nullptr)
        {
            delete text;
            delete value;
        }
    }
}

} // namespace

QBPlaybackMgr& QBPlaybackMgr::instance()
{
    // Whatever this manager's destructor uses must exist before it: touch it here, ahead of the static.
    QBRegisterEngineClasses();                              // the save at unload writes persistent objects
    QBPreferences& preferences = QBPreferences::instance(); // the save at unload goes to the data root
    // The data root is read once, when the manager is built; later changes to the preferences do
    // not move the file.
    static QBPlaybackMgr manager (preferences.getDataRoot());
    return manager;
}

// loadUserPatches must come after addBuiltInSoundSets, because user patches overwrite built-in
// entries or are inserted among them.
QBPlaybackMgr::QBPlaybackMgr (const RWCString& dataRoot) : dataRoot_ (dataRoot)
{
    // -1 until a syllable lookup succeeds; keyForSyllable hands this value out as the previous
    // key.
    lastKey = -1;
    addBuiltInSoundSets();
    buildBolTable();
    buildKonnakolTable();
    loadUserPatches();
}

QBPlaybackMgr::~QBPlaybackMgr()
{
    // Nothing is written when the file was unreadable, newer than this registry, or read only in
    // part. Nothing is written either when the data root is not an absolute path to an existing
    // folder.
    if (mayWriteBack_ && dataRootIsWritable())
    {
        try
        {
            saveUserPatches();
        }
        catch (const std::exception& error)
        {
            // The destructor runs at unload, so a failed save is logged rather than thrown out of
            // it.
            zyLog ("playback", std::string (userPatchesFile) + " was not saved: " + error.what());
        }
    }
    // patches_ holds the built-in patches and copies of user patches, never the objects of
    // userPatches_ themselves, so each clearAndDestroy deletes objects the other does not hold.
    patches_.clearAndDestroy();
    userPatches_.clearAndDestroy();
    bolKeys_.clearAndDestroy();
    konnakolKeys_.clearAndDestroy();
}

RWCString QBPlaybackMgr::userPatchesPath() const
{
    // The data root ends in a separator.
    return dataRoot_ + userPatchesFile;
}

bool QBPlaybackMgr::dataRootIsWritable() const
{
    // Only an absolute path that names an existing folder: anything else would put the file
    // wherever the host happens to run.
    const std::string folder = toNativePath (dataRoot_.str());
    // The error_code overload makes a failed check answer false instead of throwing.
    std::error_code error;
    return ! folder.empty() && folder.front() == '/' && std::filesystem::is_directory (folder, error);
}

QBMIDIPatch* QBPlaybackMgr::patchAt (std::size_t i) const
{
    // An index out of range gives null. Every entry is a QBMIDIPatch, since only addSoundSet and
    // insertPatchSorted fill patches_.
    return i < patches_.entries() ? static_cast<QBMIDIPatch*> (patches_[i]) : nullptr;
}

// Returns the first entry, in list order, whose bank, sub-bank and program all match, or null.
QBMIDIPatch* QBPlaybackMgr::patchByKeys (std::int16_t bank, std::int16_t subBank, std::int16_t program) const
{
    for (RWCollectable* entry : patches_)
    {
        auto* patch = static_cast<QBMIDIPatch*> (entry);
        if (patch->bank == bank && patch->subBank == subBank && patch->program == program)
            return patch;
    }
    return nullptr;
}

// An exact name match anywhere beats a partial one: "Harmonium" finds entry 14 even though
// "Harmonium 2" and "Harmonium 3" also contain it. Only when no name is equal does the first name
// containing text win, in list order.
QBMIDIPatch* QBPlaybackMgr::patchByName (const RWCollectableString& text) const
{
    for (RWCollectable* entry : patches_)
    {
        auto* patch = static_cast<QBMIDIPatch*> (entry);
        if (patch->name.str() == text.str())
            return patch;
    }
    for (RWCollectable* entry : patches_)
    {
        auto* patch = static_cast<QBMIDIPatch*> (entry);
        if (patch->name.contains (text))
            return patch;
    }
    return nullptr;
}

int QBPlaybackMgr::keyForSyllable (const RWCollectableString& instrumentName, const RWCollectableString& syllable,
                                   int* previousKey)
{
    // The caller gets the key of the last successful lookup (-1 before any) before this lookup is
    // made.
    if (previousKey != nullptr)
        *previousKey = lastKey;
    // Blanks at both ends are removed and the rest is upper-cased, so " dha " looks up "DHA",
    // which is 36 for Bols; the inner blank of "SHORT TA" stays.
    RWCollectableString key (syllable.strip (RWCString::both, ' '));
    key.toUpper();
    // Any instrument but "Bols" uses the Konnakol table.
    const RWHashDictionary& keys = instrumentName.str() == "Bols" ? bolKeys_ : konnakolKeys_;
    const auto* value = dynamic_cast<const RWCollectableInt*> (keys.findValue (&key));
    // A miss answers -1 and leaves lastKey as it was.
    if (value == nullptr)
        return -1;
    lastKey = value->value();
    return lastKey;
}

void QBPlaybackMgr::addSoundSet (const char* name, const char* dlsFile, std::int16_t program, std::int16_t listIndex,
                                 bool noPitchBend, bool keyFromSwar, std::int16_t transposition,
                                 std::int32_t mainOctave)
{
    // Built-in sets have empty texts, bank 108 and sub-bank 0. The constructor fixes transposition
    // at 0 and keyFromSwar at false, so both are set after it.
    auto* patch = new QBMIDIPatch (name, 108, 0, program, listIndex, dlsFile, "", "", "", mainOctave, noPitchBend);
    patch->transposition = transposition;
    patch->keyFromSwar = keyFromSwar;
    // Appended, so the patch list keeps the table's order.
    patches_.insert (patch);
}

void QBPlaybackMgr::addBuiltInSoundSets()
{
    for (const SoundSetRow& row : builtInSoundSets)
        addSoundSet (row.name, row.dlsFile, row.program, row.listIndex, row.noPitchBend, row.keyFromSwar,
                     row.transposition, row.mainOctave);
}

void QBPlaybackMgr::buildBolTable()
{
    fillKeys (bolKeys_, bolSyllables);
}

void QBPlaybackMgr::buildKonnakolTable()
{
    fillKeys (konnakolKeys_, konnakolSyllables);
}

// Inserts a copy before the first entry whose name sorts after it. The list is not sorted as a
// whole, so the place depends on the built-in order. For example, "Aaa" goes to index 0, since
// "Tanpura (low range)" already sorts after it; "Zebra" first meets "Zuvidod", at index 73 of the
// built-in rows.
std::size_t QBPlaybackMgr::insertPatchSorted (const QBMIDIPatch& patch)
{
    auto* added = new QBMIDIPatch (patch);
    const std::size_t count = patches_.entries();
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto* other = static_cast<const QBMIDIPatch*> (patches_[i]);
        if (other->name.compareTo (added->name) > 0)
        {
            // Grows the list by one empty slot, shifts entries i to count-1 up by one starting
            // from the end, then fills slot i.
            patches_.insert (nullptr);
            for (std::size_t j = count; j > i; --j)
                patches_[j] = patches_[j - 1];
            patches_[i] = added;
            return i;
        }
    }
    patches_.insert (added);
    return patches_.entries();
}

void QBPlaybackMgr::loadUserPatches()
{
    // The patches are created by class ID, so the classes must be registered before the stream is
    // read.
    QBRegisterEngineClasses();
    // Both flags start false: only a missing file or a complete read allows writing back.
    mayWriteBack_ = false;
    wasAbsent_ = false;
    const std::string path = toNativePath (userPatchesPath().str());
    if (path.empty())
        return; // no place on this system: nothing to read, nowhere to write
    // Only a regular file is read; anything else (a FIFO would make the open wait for ever) is left as it
    // is, and so is the file at unload.
    ZYRegularFileStream in (path);
    // A missing file lets the destructor create it; wasAbsent_ makes the save back off if a file
    // appears there in the meantime.
    if (in.file().status() == ZYRegularFile::Status::missing)
    {
        mayWriteBack_ = true;
        wasAbsent_ = true;
        return;
    }
    // A file that exists but cannot be opened as a regular file leaves both flags false.
    if (! in)
        return;

    // Everything below that does not read completely leaves the file as it is.
    std::unique_ptr<RWOrdered> list;
    try
    {
        RWpistream stream (in);
        // Anything but a text fails this read, which then frees all it made.
        std::unique_ptr<RWCollectableString> tag (rwReadAs<RWCollectableString> (stream));
        // A missing tag, or one newer than HV313 such as "HV314", stops the load here and leaves
        // both flags false, so the file is not written over at unload.
        if (tag == nullptr || tag->compareTo (userPatchesTag) > 0)
            return;
        auto patches = std::make_unique<QBUserPatchList>();
        // Reads the list as a QBUserPatchList, whose restoreGuts checks and adopts the entries.
        rwReadIntoSameClass (stream, *patches);
        // The list is taken over only after the whole read has succeeded.
        list = std::move (patches);
    }
    catch (const std::exception&)
    {
        // Any read error leaves both flags false, so the file stays as it was.
        return;
    }
    // The entries move to userPatches_ and the list lets go of them, so its destructor deletes
    // none.
    for (RWCollectable* entry : *list)
        userPatches_.insert (entry);
    list->clear();
    mayWriteBack_ = true;

    for (RWCollectable* entry : userPatches_)
    {
        const auto* user = static_cast<const QBMIDIPatch*> (entry);
        // A matching entry keeps its object and takes the user patch's fields by copy; otherwise a
        // copy is inserted by name. A later user patch with the same three shorts as an earlier
        // inserted copy therefore overwrites that copy.
        if (QBMIDIPatch* same = patchByKeys (user->bank, user->subBank, user->program))
            *same = *user;
        else
            insertPatchSorted (*user);
    }
}

void QBPlaybackMgr::saveUserPatches()
{
    const std::string path = toNativePath (userPatchesPath().str());
    std::error_code error;
    // A file that was absent when the registry was built and has appeared since is someone
    // else's: this registry has nothing of it to write back.
    if (wasAbsent_ && std::filesystem::symlink_status (path, error).type() != std::filesystem::file_type::not_found)
        return;
    // Written in full beside the old file first, so that a failed write leaves the old file as it was.
    QBReplaceFile (path, [this] (RWpostream& stream) {
        // The newest tag is written, so a file read with an older tag is saved as HV313.
        const RWCollectableString tag (userPatchesTag);
        rwWriteObject (stream, &tag);
        // Only the user patches are saved, not the merged table, in the layout that
        // loadUserPatches reads.
        rwWriteObject (stream, &userPatches_);
    });
}
