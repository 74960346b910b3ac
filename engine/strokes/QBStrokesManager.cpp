#include "strokes/QBStrokesManager.h"

#include "persist/QBEngineClasses.h"

QBStrokesManager& QBStrokesManager::instance() {
    // Whatever this manager's destructor uses must exist before it: touch it here, ahead of the static.
    QBRegisterEngineClasses();
    static QBStrokesManager manager;
    return manager;
}

QBStrokesManager::~QBStrokesManager() = default;
