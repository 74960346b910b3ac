/*
 * Keeps the reading context: each scope saves the current slot or flag when it is built and puts
 * it back when it is destroyed.
 */
#include "persist/QBReadingContext.h"

namespace
{

// Constant-initialised and never destroyed.
bool clearingFlag = false;

} // namespace

QBRestoringCatalogueScope::QBRestoringCatalogueScope (QBFactory* catalogue) : previous_ (QBRestoringCatalogueSlot())
{
    QBRestoringCatalogueSlot() = catalogue;
}

QBRestoringCatalogueScope::~QBRestoringCatalogueScope()
{
    QBRestoringCatalogueSlot() = previous_;
}

// The saved value lets a nested scope end without lowering the flag of the scope outside it.
QBClearingScope::QBClearingScope() : previous_ (clearingFlag)
{
    clearingFlag = true;
}

QBClearingScope::~QBClearingScope()
{
    clearingFlag = previous_;
}

bool QBIsClearing()
{
    return clearingFlag;
}
