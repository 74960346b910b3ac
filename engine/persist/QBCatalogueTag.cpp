/*
 * Compares the tag of the catalogue being read with "HV300".
 */
#include "persist/QBCatalogueTag.h"

bool QBRestoringPre300Catalogue()
{
    RWCString tag;
    return QBRestoringCatalogueTag (tag) && tag.compareTo ("HV300") < 0;
}
