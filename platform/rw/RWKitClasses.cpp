/*
 * Registers the kit's own classes in the class registry from one fixed table of ID and create
 * function, and removes the same IDs again. Each create function is a template instance that
 * default-constructs its class.
 */
#include "rw/RWKitClasses.h"

#include "rw/RWBag.h"
#include "rw/RWCollectableAssociation.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWCollectableString.h"
#include "rw/RWFactory.h"
#include "rw/RWHashDictionary.h"
#include "rw/RWOrdered.h"
#include "rw/RWSet.h"

namespace
{

template <class T>
RWCollectable* createKitObject()
{
    return new T;
}

struct KitClass
{
    RWClassID id;
    RWUserCreator create;
};

const KitClass kitClasses[] = {
    { rwid::nil, &createKitObject<RWCollectable> },
    { rwid::association, &createKitObject<RWCollectableAssociation> },
    { rwid::collectableInt, &createKitObject<RWCollectableInt> },
    { rwid::collectableString, &createKitObject<RWCollectableString> },
    { rwid::bag, &createKitObject<RWBag> },
    { rwid::hashDictionary, &createKitObject<RWHashDictionary> },
    { rwid::ordered, &createKitObject<RWOrdered> },
    { rwid::set, &createKitObject<RWSet> },
};

} // namespace

void rwRegisterKitClasses()
{
    rwNil(); // the nil object lives as long as the registrations
    // rwAddToFactory keeps an existing registration, so repeated calls change nothing.
    for (const KitClass& k : kitClasses)
        rwAddToFactory (k.create, k.id);
}

void rwUnregisterKitClasses()
{
    // Removal goes by ID alone, so an ID first registered by another creator is removed too.
    for (const KitClass& k : kitClasses)
        rwRemoveFromFactory (k.id);
}
