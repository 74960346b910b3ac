#include "playback/QBPlaybackMgr.h"

#include <exception>
#include <iostream>

#include "persist/QBEngineClasses.h"
#include "settings/QBPreferences.h"

QBPlaybackMgr& QBPlaybackMgr::instance() {
    // Whatever this manager's destructor uses must exist before it: touch it here, ahead of the static.
    QBRegisterEngineClasses();   // the save at unload writes persistent objects
    QBPreferences::instance();   // the save at unload goes to the data root
    static QBPlaybackMgr manager;
    return manager;
}

QBPlaybackMgr::~QBPlaybackMgr() {
    // Write back only into a data root that exists; without one the file would land in the host's
    // working folder.
    try {
        if (QBPreferences::instance().dataRootExists())
            saveUserPatches();
    } catch (const std::exception& error) {
        std::cerr << "Zephyro: Instruments.dat was not saved: " << error.what() << "\n";
    }
}

void QBPlaybackMgr::saveUserPatches() {
    // The user patch list and its file form come with the sound registry.
}
