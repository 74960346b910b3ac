#pragma once
// The process-wide register of the instruments read from component files, the cache of files read and
// the built-in instrument aliases; also the catalogue being restored while a component file is read.
//
// Used on the message thread only, under the controller's engine lock; it has no lock of its own.

#include "rw/RWCString.h"
#include "rw/RWHashDictionary.h"

class QBFactory;
class QBInstrument;
class QBInstrumentAlias;

class QBComponentsMgr
{
public:
    // Built on first call; destroyed at unload in reverse order of creation.
    static QBComponentsMgr& instance();

    QBComponentsMgr (const QBComponentsMgr&) = delete;
    QBComponentsMgr& operator= (const QBComponentsMgr&) = delete;

    // The built-in alias registered under exactly that display name (case and blanks count), else null.
    QBInstrumentAlias* findAlias (const RWCString& displayName) const;
    // The registered instrument named by the alias's instrument name; null when the name is no alias or
    // no such instrument is registered.
    QBInstrument* instrumentForAliasGroup (const RWCString& displayName) const;
    // instrumentForAliasGroup, else the registered instrument named by the alias's bank name, else null.
    QBInstrument* instrumentForAlias (const RWCString& displayName) const;

    // The root instrument of the component file at `path` (engine form, "<data root>Bases\Tabla.hvb").
    // Each file is read once: a later call for a path that resolves to the same file answers from the
    // cache. A file whose instrument has the name of a registered one adds only its catalogue to the
    // registered instrument (as the current catalogue) and answers that instrument. A file that cannot
    // be opened or read, holds no component file, is newer than "HV312" or holds no instrument registers
    // nothing, is not cached, and gives null (with a line on the diagnostic channel).
    QBInstrument* loadComponentsFile (const RWCString& path);

    // Deletes every instrument registered (with its parts, sounds and catalogues) and every file object,
    // as the unload of the library does; the built-in aliases stay, and every path reads again. The
    // plug-in never calls it: it is for tests and fuzz harnesses that load many libraries in one process.
    void unloadAll();

    // Name -> QBInstrument, every instrument registered; owned.
    const RWHashDictionary& getInstruments() const { return instruments_; }
    // Display name -> QBInstrumentAlias, the built-in table in order; owned.
    const RWHashDictionary& getAliases() const { return aliases_; }
    // Resolved path -> QBComponentsFile, every file read; owned.
    const RWHashDictionary& getLoadedFiles() const { return loadedFiles_; }

    // The catalogue whose container is being read, else null; not owned. Set it only through
    // QBRestoringCatalogueScope (persist/QBReadingContext.h), so that a failed read never leaves it set.
    QBFactory* restoringCatalogue = nullptr;

private:
    QBComponentsMgr();
    // Deletes the instruments (with their parts, sounds and catalogues), then the files, then the
    // aliases, each with its key.
    virtual ~QBComponentsMgr();

    void addBuiltInAliases();
    // The registered instrument of exactly that name, else null.
    QBInstrument* findInstrument (const RWCString& name) const;

    RWHashDictionary instruments_;
    RWHashDictionary aliases_;
    RWHashDictionary loadedFiles_;
};
