#include "components/QBComponentsMgr.h"

#include "persist/QBEngineClasses.h"

QBComponentsMgr& QBComponentsMgr::instance() {
    // Whatever this manager's destructor uses must exist before it: touch it here, ahead of the static.
    // (The clearing flag that emptying catalogues raises needs no object: see QBCompositionsMgr.)
    QBRegisterEngineClasses();
    static QBComponentsMgr manager;
    return manager;
}

QBComponentsMgr::~QBComponentsMgr() = default;
