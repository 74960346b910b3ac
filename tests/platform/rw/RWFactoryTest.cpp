// The class registry and the kit's registrations.

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "rw/RWBag.h"
#include "rw/RWCollectableAssociation.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWCollectableString.h"
#include "rw/RWFactory.h"
#include "rw/RWHashDictionary.h"
#include "rw/RWKitClasses.h"
#include "rw/RWOrdered.h"
#include "rw/RWSet.h"

namespace
{

class First : public RWCollectable
{
};
class Second : public RWCollectable
{
};

TEST (Factory, FirstRegistrationWinsAndRemovalForgets)
{
    // The ID sits far below the kit's IDs, which start at 32775 in the table below, so this test's
    // registrations cannot clash with them.
    const RWClassID id = 4300;
    EXPECT_TRUE (rwAddToFactory ([]() -> RWCollectable* { return new First; }, id));
    // A second registration under a taken ID returns false and leaves the first create function in
    // place, as the First made next shows.
    EXPECT_FALSE (rwAddToFactory ([]() -> RWCollectable* { return new Second; }, id));
    std::unique_ptr<RWCollectable> made (rwCreateFromFactory (id));
    EXPECT_NE (dynamic_cast<First*> (made.get()), nullptr);
    // Removal empties the slot, so the create call returns null and a new registration under the
    // same ID succeeds.
    rwRemoveFromFactory (id);
    EXPECT_EQ (rwCreateFromFactory (id), nullptr);
    EXPECT_TRUE (rwAddToFactory ([]() -> RWCollectable* { return new Second; }, id));
    made.reset (rwCreateFromFactory (id));
    EXPECT_NE (dynamic_cast<Second*> (made.get()), nullptr);
    // Removing again leaves the ID unregistered for any later test.
    rwRemoveFromFactory (id);
}

TEST (Factory, UnknownIdCreatesNothing)
{
    EXPECT_EQ (rwCreateFromFactory (999), nullptr);
}

TEST (KitClasses, RegisteredUnderTheirIdsFromAnyThread)
{
    std::vector<std::thread> threads;
    // Four threads register at once and the main thread a fifth time; the rows below check that
    // repeated registration still leaves each ID working.
    for (int i = 0; i < 4; ++i)
        threads.emplace_back ([] { rwRegisterKitClasses(); });
    for (auto& t : threads)
        t.join();
    rwRegisterKitClasses();

    struct Row
    {
        RWClassID id;
        bool (*isRightClass) (RWCollectable*);
    };
    // ID 32775 uses typeid equality because every kit class derives from RWCollectable, so a
    // dynamic_cast would pass for any of them.
    const Row rows[] = {
        { 32775, [] (RWCollectable* p) { return typeid (*p) == typeid (RWCollectable); } },
        { 32776, [] (RWCollectable* p) { return dynamic_cast<RWCollectableAssociation*> (p) != nullptr; } },
        { 32778, [] (RWCollectable* p) { return dynamic_cast<RWCollectableInt*> (p) != nullptr; } },
        { 32779, [] (RWCollectable* p) { return dynamic_cast<RWCollectableString*> (p) != nullptr; } },
        { 32795, [] (RWCollectable* p) { return dynamic_cast<RWBag*> (p) != nullptr; } },
        { 32802, [] (RWCollectable* p) { return dynamic_cast<RWHashDictionary*> (p) != nullptr; } },
        { 32808, [] (RWCollectable* p) { return dynamic_cast<RWOrdered*> (p) != nullptr; } },
        { 32811, [] (RWCollectable* p) { return dynamic_cast<RWSet*> (p) != nullptr; } },
    };
    for (const Row& r : rows)
    {
        std::unique_ptr<RWCollectable> made (rwCreateFromFactory (r.id));
        ASSERT_NE (made, nullptr) << r.id;
        EXPECT_TRUE (r.isRightClass (made.get())) << r.id;
        EXPECT_EQ (made->isA(), r.id);
        // newSpecies and copy must report the same ID as the factory product.
        std::unique_ptr<RWCollectable> species (made->newSpecies());
        EXPECT_EQ (species->isA(), r.id);
        std::unique_ptr<RWCollectable> copy (made->copy());
        EXPECT_EQ (copy->isA(), r.id);
    }
    // The nil object carries the same ID as a plain RWCollectable.
    EXPECT_EQ (rwNil()->isA(), 32775);
}

} // namespace
