// What persist/ declares and the managers above it answer: persist/ sits below the catalogue and the
// components and compositions managers and includes none of them; the engine's top folder ties them.

#include "catalogue/QBFactory.h"
#include "components/QBComponentsMgr.h"
#include "compositions/QBCompositionsMgr.h"
#include "persist/QBCatalogueTag.h"
#include "persist/QBClassRegistration.h"
#include "persist/QBReadingContext.h"

QBFactory*& QBRestoringCatalogueSlot()
{
    return QBComponentsMgr::instance().restoringCatalogue;
}

bool QBRestoringCatalogueTag (RWCString& tag)
{
    const QBFactory* catalogue = QBComponentsMgr::instance().restoringCatalogue;
    if (catalogue == nullptr)
        return false;
    tag = catalogue->getVersion();
    return true;
}

void QBBuildEngineManagers()
{
    QBCompositionsMgr::instance();
    QBComponentsMgr::instance();
}
