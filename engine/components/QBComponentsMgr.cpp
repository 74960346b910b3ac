/*
 * Keeps three owning dictionaries keyed by collectable strings: the built-in aliases, filled once
 * from a fixed table; the instruments registered by name; and the component files read, keyed by
 * resolved path. loadComponentsFile resolves the path and answers from the file cache. Otherwise
 * it reads the file, takes its instrument, and registers it or merges its catalogue into the
 * instrument already registered under that name, then caches the file. Alias lookups go from
 * display name to alias, then to the instrument named by the alias's instrument name or its bank
 * name.
 */
#include "components/QBComponentsMgr.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "components/QBComponentsFile.h"
#include "files/ZYRegularFileStream.h"
#include "instruments/QBInstrument.h"
#include "instruments/QBInstrumentAlias.h"
#include "log/ZYLog.h"
#include "paths/NativePath.h"
#include "persist/QBClassRegistration.h"
#include "rw/RWCollectableString.h"
#include "rw/RWObjectIO.h"
#include "rw/RWpistream.h"
#include "strokes/QBStrokesManager.h"

namespace
{

// One built-in alias: the display name it is registered under, the instrument and bank names it is
// looked up by, and two flags passed as they are to QBInstrumentAlias.
struct AliasRow
{
    const char* displayName;
    const char* instrumentName;
    const char* bankName;
    bool flag1;
    bool flag2;
};

// The built-in aliases, in the order they are registered.
const AliasRow builtInAliases[] = {
    { "Tanpura", "Tanpura", "Tanpura", false, false },
    { "Manjeera", "Manjeera", "Manjeera", false, false },
    { "Tabla", "Tabla", "Tabla", true, false },
    { "Tabla (low range)", "Tabla", "Tabla", true, false },
    { "Pakhawaj", "Pakhawaj", "Pakhawaj", false, false },
    { "Dholak", "Dholak", "Dholak", true, false },
    { "Nagara", "Nagara", "Nagara", false, false },
    { "Bols", "Tabla", "Tabla", true, false },
    { "Sitar", "Strings", "General", true, false },
    { "Sarod", "Strings", "General", true, false },
    { "Guitar", "Guitar", "General", true, false },
    { "Santoor", "Santoor", "General", false, false },
    { "Harmonium", "Harmonium", "General", false, true },
    { "Bansuri", "General", "General", true, true },
    { "Bansuri (high range)", "General", "General", true, true },
    { "Bansuri (sharp)", "General", "General", true, true },
    { "Shehnai", "General", "General", true, true },
    { "Sarangi", "General", "General", true, true },
    { "Aahs", "General", "General", true, true },
    { "Sargam", "General", "General", true, true },
    { "Dhol", "Dhol", "Dhol", false, false },
    { "Tudd", "Tudd", "Tudd", true, false },
    { "Dimdi", "Dimdi", "Dimdi", true, false },
    { "Duff", "Duff", "Duff", true, false },
    { "Gunghroo", "Gunghroo", "Gunghroo", false, false },
    { "Tumbak Nari", "Tumbak Nari", "Tumbak Nari", true, false },
    { "Tambourines", "Tambourines", "Tambourines", false, false },
    { "Duggis", "Duggis", "Duggis", false, false },
    { "Naal", "Naal", "Tabla", true, false },
    { "Chimta", "Chimta", "Chimta", false, false },
    { "Israj", "General", "General", true, true },
    { "Banjo", "Guitar", "General", true, true },
    { "Tumbi", "Tumbi", "General", true, true },
    { "Harmonium 2", "Harmonium", "General", false, true },
    { "Mridangam", "Mridangam", "Mridangam", false, false },
    { "Ghatam", "Ghatam", "Ghatam", true, false },
    { "Kanjeera", "Kanjeera", "Kanjeera", true, false },
    { "Morsing", "Morsing", "Morsing", true, false },
    { "Chende", "Chende", "Chende", true, false },
    { "Dollu", "Dollu", "Dollu", true, false },
    { "Udukke", "Udukke", "Udukke", true, false },
    { "Tavil", "Tavil", "Tavil", true, false },
    { "Ghat Singhari", "Ghat Singhari", "Ghat Singhari", true, false },
    { "Tamte", "Tamte", "Tamte", true, false },
    { "Kappi Mridangam", "Mridangam", "Mridangam", false, false },
    { "Veena", "Veena", "Veena", true, false },
    { "Nadaswaram", "Carnatic", "Carnatic", true, true },
    { "Konnakol", "Mridangam", "Mridangam", false, false },
    { "Rabab", "Rabab", "Rabab", true, false },
    { "Mandolin", "Mandolin", "Mandolin", true, false },
    { "Tenor Banjo", "Mandolin", "Mandolin", true, false },
    { "Ravanhattha", "General", "General", true, true },
    { "Surbahar", "Strings", "General", true, false },
    { "Violin", "General", "General", true, true },
    { "Ektara", "Ektara", "Ektara", true, false },
    { "Swarmandal", "Swarmandal", "Swarmandal", false, false },
    { "Khuang", "Khuang", "Khuang", true, false },
    { "Halgi", "Halgi", "Halgi", true, false },
    { "Pung", "Pung", "Pung", true, false },
    { "Manipuri Dhol", "Manipuri Dhol", "Manipuri Dhol", true, false },
    { "Nishan", "Nishan", "Nishan", true, false },
    { "Bihu Dhol", "Bihu Dhol", "Bihu Dhol", true, false },
    { "Daphli", "Daphli", "Daphli", true, false },
    { "Khartaal", "Khartaal", "Khartaal", false, false },
    { "Eddaka", "Eddaka", "Eddaka", true, false },
    { "Khol", "Khol", "Khol", true, false },
    { "Bells", "Bells", "Bells", false, false },
    { "Surnaii", "General", "General", true, true },
    { "Tutari", "Tutari", "Tutari", false, true },
    { "Pepa", "Pepa", "Pepa", true, true },
    { "Been", "Been", "Been", true, true },
    { "Zuvidod", "Zuvidod", "Zuvidod", true, true },
    { "Harmonium 3", "Harmonium", "General", false, true },
    { "Tabla (mid range)", "Tabla", "Tabla", true, false },
    { "Bass Dholak", "Bass Dholak", "Bass Dholak", false, false },
};

// The area every diagnostic line of this file is logged under.
constexpr const char* logArea = "components";

// Inserts value under a new string key; the dictionary owns both from then on.
void insertOwned (RWHashDictionary& dictionary, const RWCString& key, std::unique_ptr<RWCollectable> value)
{
    // The dictionary takes ownership only after a successful insert; until then the smart pointers
    // hold key and value, so neither a refused insert nor an exception leaks them.
    auto keyObject = std::make_unique<RWCollectableString> (key);
    if (dictionary.insertKeyAndValue (keyObject.get(), value.get()) == nullptr)
        return; // an equal key is there: both go
    keyObject.release();
    value.release();
}

// The cache key of a component file: its Linux path with ".", ".." and symbolic links resolved, so that
// one file is one entry however the path is spelled. Empty when the path has no place on this system.
std::string resolvedPath (const RWCString& enginePath)
{
    const std::string native = toNativePath (enginePath.str());
    // An empty native path is passed on as the empty key, which loadComponentsFile reports as a
    // path with no place here.
    if (native.empty())
        return native;
    std::error_code error;
    // weakly_canonical resolves the part of the path that exists and keeps the rest as written, so
    // a missing file still gets a key; on any error the unresolved native path serves as the key
    // instead.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical (native, error);
    return error ? native : resolved.string();
}

} // namespace

QBComponentsMgr& QBComponentsMgr::instance()
{
    // Whatever this manager's destructor uses must exist before it: touch it here, ahead of the static.
    // (The clearing flag that emptying catalogues raises needs no object: see persist/QBReadingContext.h.)
    QBRegisterEngineClasses();
    QBStrokesManager::instance(); // the strokes of the instruments' catalogues refer to its sounds
    static QBComponentsMgr manager;
    return manager;
}

QBComponentsMgr::QBComponentsMgr()
{
    addBuiltInAliases();
}

QBComponentsMgr::~QBComponentsMgr()
{
    // unloadAll leaves the aliases in place, so they are cleared here, last.
    unloadAll();
    aliases_.clearAndDestroy();
}

void QBComponentsMgr::unloadAll()
{
    // Instruments go first; the file objects only point at them, and every cached file had its
    // instrument taken at load, so deleting the files afterwards deletes no instrument a second
    // time.
    instruments_.clearAndDestroy();
    loadedFiles_.clearAndDestroy();
}

void QBComponentsMgr::addBuiltInAliases()
{
    // Each display name is both the key and the alias's own display name; a name repeated in the
    // table would keep its first alias, and insertOwned would free the later one.
    for (const AliasRow& row : builtInAliases)
        insertOwned (aliases_, row.displayName,
                     std::make_unique<QBInstrumentAlias> (row.displayName, row.instrumentName, row.bankName, row.flag1,
                                                          row.flag2));
}

QBInstrumentAlias* QBComponentsMgr::findAlias (const RWCString& displayName) const
{
    // The name is wrapped in a temporary collectable string because the dictionary looks values up
    // by a collectable key; nothing is inserted.
    const RWCollectableString key (displayName);
    return static_cast<QBInstrumentAlias*> (aliases_.findValue (&key));
}

QBInstrument* QBComponentsMgr::findInstrument (const RWCString& name) const
{
    const RWCollectableString key (name);
    return static_cast<QBInstrument*> (instruments_.findValue (&key));
}

QBInstrument* QBComponentsMgr::instrumentForAliasGroup (const RWCString& displayName) const
{
    const QBInstrumentAlias* alias = findAlias (displayName);
    return alias == nullptr ? nullptr : findInstrument (alias->getInstrumentName());
}

QBInstrument* QBComponentsMgr::instrumentForAlias (const RWCString& displayName) const
{
    // Example: "Sitar" names instrument "Strings" and bank "General", so this gives the registered
    // "Strings", else the registered "General", else null.
    if (QBInstrument* instrument = instrumentForAliasGroup (displayName))
        return instrument;
    const QBInstrumentAlias* alias = findAlias (displayName);
    return alias == nullptr ? nullptr : findInstrument (alias->getBankName());
}

QBInstrument* QBComponentsMgr::loadComponentsFile (const RWCString& path)
{
    // Classes are registered before the stream is read, so that it can make the objects it finds.
    QBRegisterEngineClasses();
    const std::string key = resolvedPath (path);
    if (key.empty())
    {
        zyLog (logArea, "no place on this system for " + path.str());
        return nullptr;
    }
    {
        // A hit answers the root the cached file was given, which for a merged file is the
        // instrument registered first; the file is not read again.
        const RWCollectableString cacheKey (key);
        if (const auto* cached = static_cast<const QBComponentsFile*> (loadedFiles_.findValue (&cacheKey)))
            return cached->getRoot();
    }

    // Only a regular file: a FIFO in its place would make the open wait for ever.
    ZYRegularFileStream in (key);
    if (! in)
    {
        zyLog (logArea, "cannot open " + key + ": " + in.file().failure());
        return nullptr;
    }
    std::unique_ptr<QBComponentsFile> file;
    try
    {
        // A failing read surfaces as a std::exception and ends the load with nothing registered or
        // cached.
        RWpistream stream (in);
        // Read as the class it must be: a top object of another class fails the read, which deletes what it
        // made.
        file.reset (rwReadAs<QBComponentsFile> (stream));
    }
    catch (const std::exception& error)
    {
        zyLog (logArea, "cannot read " + key + ": " + error.what());
        return nullptr;
    }
    if (file == nullptr)
    {
        zyLog (logArea, key + " holds no component file");
        return nullptr;
    }
    // takeRoot moves the instrument out of the file, so the file object no longer owns it. A tag
    // such as "HV313" compares above "HV312", so restoreGuts returns before reading the root, and
    // takeRoot then gives null.
    std::unique_ptr<QBInstrument> instrument (file->takeRoot());
    if (instrument == nullptr)
    {
        zyLog (logArea, key + " holds no instrument this version reads");
        return nullptr;
    }
    // The file keeps the path as the caller spelled it, while the cache keys it by the resolved
    // path.
    file->setFileName (path);

    // The name is copied here because the instrument may be moved into the dictionary below.
    const RWCString name = instrument->getName();
    if (QBInstrument* registered = findInstrument (name))
    {
        // Only the catalogue joins the instrument registered first; the rest of the newcomer goes.
        registered->mergeCatalogue (instrument.release());
        // The file is pointed at the registered instrument and its current catalogue, so that
        // later cache hits answer that instrument.
        file->setRoot (registered);
        file->setCatalogue (registered->getCurrentCatalogue());
    }
    else
    {
        insertOwned (instruments_, name, std::move (instrument));
    }
    // The root is read before the file is moved into the cache; for a new name it is the
    // instrument just registered.
    QBInstrument* const root = file->getRoot();
    // The resolved key was not found in the cache above, so this insert takes the file.
    insertOwned (loadedFiles_, key, std::move (file));
    return root;
}
