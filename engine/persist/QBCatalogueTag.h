#pragma once
// The reading context of the objects that live in a catalogue: the version tag of the
// catalogue whose container is being read (QBComponentsMgr::restoringCatalogue).

#include "rw/RWCString.h"

// True while a catalogue is being read; tag then receives its version tag. Defined above the catalogue
// and its manager (classes/QBManagerLinks.cpp; see QBRestoringCatalogueSlot, persist/QBReadingContext.h).
bool QBRestoringCatalogueTag (RWCString& tag);

// True while a catalogue whose version tag sorts before "HV300" is being read: its notes
// use the older layout and sit three octaves lower.
bool QBRestoringPre300Catalogue();
