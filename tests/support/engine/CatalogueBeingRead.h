#pragma once
// Test support: a catalogue with a given version tag, being read for as long as the object
// lives (the reading context that note and raag readers consult).

#include "catalogue/QBFactory.h"
#include "persist/QBReadingContext.h"

class CatalogueBeingRead
{
public:
    explicit CatalogueBeingRead (const char* tag) : scope_ (&catalogue_) { catalogue_.setVersion (tag); }
    CatalogueBeingRead (const CatalogueBeingRead&) = delete;
    CatalogueBeingRead& operator= (const CatalogueBeingRead&) = delete;

private:
    QBFactory catalogue_;
    QBRestoringCatalogueScope scope_;
};
