/*
 * Makes one temporary data root per process and clears engine state between fuzz inputs. dataRoot
 * must run first: it sets the environment variable and initialises the data folders that basesPath
 * later reads from the preferences. rootFolder holds the path that removeRoot deletes at exit.
 */
#include "FuzzLibraryState.h"

#include <stdlib.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "components/QBComponentsMgr.h"
#include "compositions/QBCompositionsMgr.h"
#include "notes/QBSwarManager.h"
#include "persist/QBUnownedObjects.h"
#include "playback/QBPlaybackMgr.h"
#include "registry/EnvRegistry.h"
#include "settings/QBPreferences.h"
#include "strokes/QBStrokesManager.h"

namespace fs = std::filesystem;

namespace fuzzlib
{
namespace
{

fs::path& rootFolder()
{
    // A function-local static, built before removeRoot is registered, so it still holds the path
    // when removeRoot runs at exit.
    static fs::path root;
    return root;
}

void removeRoot()
{
    std::error_code ignored;
    fs::remove_all (rootFolder(), ignored);
}

} // namespace

const fs::path& dataRoot()
{
    // The lambda runs on the first call only; if it throws, the next call tries again.
    static const bool made = [] {
        std::string pattern = (fs::temp_directory_path() / "zy-fuzz-library-XXXXXX").string();
        // mkdtemp fills in the trailing XXXXXX in place, so pattern then names the new folder.
        if (::mkdtemp (pattern.data()) == nullptr)
            throw std::runtime_error ("cannot make a data root in " + fs::temp_directory_path().string());
        rootFolder() = pattern;
        fs::create_directories (rootFolder() / "Bases");
        // Registered before any manager is built, so that it runs after they have gone.
        std::atexit (&removeRoot);
        ::setenv (EnvRegistry::environmentVariable, pattern.c_str(), 1);
        QBPreferences::instance().initDataFolders();
        return true;
    }();
    (void) made;
    return rootFolder();
}

std::string basesPath (const std::string& fileName)
{
    // Joined with a backslash on every host, in the engine's own path form.
    return std::string (QBPreferences::instance().getBasesFolder().data()) + "\\" + fileName;
}

void unloadLibrary()
{
    QBUnownedObjects::deleteAll();
    QBCompositionsMgr::instance().reset();
    QBComponentsMgr::instance().unloadAll();
    QBStrokesManager::instance().unloadAll();
    QBSwarManager::instance().unloadAll();
    QBPlaybackMgr::lastKey = -1;
}

} // namespace fuzzlib
