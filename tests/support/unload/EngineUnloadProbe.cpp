// The engine alone in a library of its own, for the tests that load and unload it as a host loads and
// unloads the plug-in: the engine's singletons go when the library is unloaded, and what they leave
// behind then is a leak (the sanitizer build reports it).

#include "components/QBComponentsMgr.h"
#include "instruments/QBInstrument.h"

// Loads the component file at the engine path (as a program change does) and, when `listFolders` is not 0,
// lists the root folders of its instrument (as the librarian does). 1 when the file loaded.
extern "C" int zyProbeLoadComponentsFile (const char* enginePath, int listFolders)
{
    QBInstrument* instrument = QBComponentsMgr::instance().loadComponentsFile (enginePath);
    if (instrument == nullptr)
        return 0;
    if (listFolders != 0)
        instrument->getFolderListText (nullptr, GTFraction (0, 1));
    return 1;
}
