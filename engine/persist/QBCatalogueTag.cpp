#include "persist/QBCatalogueTag.h"

#include "catalogue/QBFactory.h"
#include "components/QBComponentsMgr.h"

bool QBRestoringCatalogueTag (RWCString& tag)
{
    const QBFactory* catalogue = QBComponentsMgr::instance().restoringCatalogue;
    if (catalogue == nullptr)
        return false;
    tag = catalogue->getVersion();
    return true;
}

bool QBRestoringPre300Catalogue()
{
    RWCString tag;
    return QBRestoringCatalogueTag (tag) && tag.compareTo ("HV300") < 0;
}
