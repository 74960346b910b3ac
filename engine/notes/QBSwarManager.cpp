#include "notes/QBSwarManager.h"

#include "persist/QBEngineClasses.h"

QBSwarManager& QBSwarManager::instance() {
    // Whatever this manager's destructor uses must exist before it: touch it here, ahead of the static.
    QBRegisterEngineClasses();
    static QBSwarManager manager;
    return manager;
}

QBSwarManager::~QBSwarManager() = default;
