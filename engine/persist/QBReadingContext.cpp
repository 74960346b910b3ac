#include "persist/QBReadingContext.h"

#include "components/QBComponentsMgr.h"
#include "compositions/QBCompositionsMgr.h"

QBRestoringCatalogueScope::QBRestoringCatalogueScope (QBFactory* catalogue)
    : previous_ (QBComponentsMgr::instance().restoringCatalogue)
{
    QBComponentsMgr::instance().restoringCatalogue = catalogue;
}

QBRestoringCatalogueScope::~QBRestoringCatalogueScope()
{
    QBComponentsMgr::instance().restoringCatalogue = previous_;
}

QBClearingScope::QBClearingScope() : previous_ (QBCompositionsMgr::isClearing())
{
    QBCompositionsMgr::setClearing (true);
}

QBClearingScope::~QBClearingScope()
{
    QBCompositionsMgr::setClearing (previous_);
}
