#include "compositions/QBCompositionsMgr.h"

#include <exception>

#include "components/QBComponentsMgr.h"
#include "log/ZYLog.h"
#include "persist/QBClassRegistration.h"
#include "settings/QBPreferences.h"

namespace {

// Constant-initialised and never destroyed.
bool clearingFlag = false;

}  // namespace

QBCompositionsMgr& QBCompositionsMgr::instance() {
    // Whatever this manager's destructor uses must exist before it: touch it here, ahead of the static.
    QBRegisterEngineClasses();     // the save at unload writes persistent objects
    QBPreferences::instance();     // the save at unload goes below the data root
    QBComponentsMgr::instance();   // compositions refer to instruments and catalogue items
    static QBCompositionsMgr manager;
    return manager;
}

QBCompositionsMgr::~QBCompositionsMgr() {
    // Write only into a data root that exists; without one the files would land in the host's working
    // folder.
    try {
        if (QBPreferences::instance().dataRootExists())
            saveCompositionSlots();
    } catch (const std::exception& error) {
        zyLog("compositions", std::string("compositions were not saved: ") + error.what());
    }
}

void QBCompositionsMgr::saveCompositionSlots() {
    // The composition slots and their file form come with the compositions.
}

void QBCompositionsMgr::setFileVersion(const RWCString& tag) {
    static_cast<RWCString&>(fileVersion_) = tag;
}

RWCString QBCompositionsMgr::getFileVersion() const {
    return fileVersion_;
}

int QBCompositionsMgr::getTempoClass(const GTFraction& tempo) const {
    const QBPreferences& preferences = QBPreferences::instance();
    if (tempo >= preferences.getTempoClass6Threshold())
        return 6;
    if (tempo >= preferences.getTempoClass5Threshold())
        return 5;
    if (tempo >= preferences.getTempoClass4Threshold())
        return 4;
    if (tempo >= preferences.getTempoClass3Threshold())
        return 3;
    if (tempo >= preferences.getTempoClass2Threshold())
        return 2;
    if (tempo >= preferences.getTempoClass1Threshold())
        return 1;
    return 0;
}

bool QBCompositionsMgr::isClearing() {
    return clearingFlag;
}

void QBCompositionsMgr::setClearing(bool clearing) {
    clearingFlag = clearing;
}
