/*
 * Tests the engine's class registration. QBRegisterEngineClasses puts the rows of
 * QBEngineClassList and the kit's own classes into the RWFactory, so that rwCreateFromFactory and
 * rwReadObject can build objects by class ID. The tests check that each ID builds the class of its
 * first row and that the call can be repeated from many threads. They also check that
 * QBRegisterClassRows keeps the first of duplicate IDs, and that the registrations outlive
 * process-wide objects built after them.
 */
#include "classes/QBEngineClasses.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <thread>
#include <typeinfo>
#include <vector>

#include "rw/RWClassID.h"
#include "rw/RWCollectable.h"
#include "rw/RWFactory.h"
#include "rw/RWObjectIO.h"
#include "rw/RWpistream.h"

namespace
{

TEST (QBRegisterEngineClasses, EveryListedClassIsCreatedWithItsIdAndTheFirstRowOfAnIdWins)
{
    QBRegisterEngineClasses();
    std::size_t count = 0;
    const QBClassRow* rows = QBEngineClassList (count);
    ASSERT_GT (count, 0u);
    std::map<RWClassID, const QBClassRow*> firstRow;
    // emplace keeps the first row seen for an ID, so the map holds the row each ID must create.
    for (std::size_t i = 0; i < count; ++i)
        firstRow.emplace (rows[i].id, &rows[i]);

    for (const auto& [id, row] : firstRow)
    {
        std::unique_ptr<RWCollectable> created (rwCreateFromFactory (id));
        ASSERT_NE (created, nullptr) << row->name;
        EXPECT_EQ (created->isA(), id) << row->name;
        std::unique_ptr<RWCollectable> fromRow (row->create());
        // The dynamic types are compared because several rows may answer the same ID; typeid on a
        // dereferenced polymorphic object gives its dynamic type.
        EXPECT_EQ (typeid (*created), typeid (*fromRow)) << "ID " << id << " must create " << row->name;
    }
    // Every row, later duplicates included, must still answer its own ID from isA.
    for (std::size_t i = 0; i < count; ++i)
    {
        std::unique_ptr<RWCollectable> fromRow (rows[i].create());
        EXPECT_EQ (fromRow->isA(), rows[i].id) << rows[i].name << " answers another ID than its row";
    }
}

TEST (QBRegisterEngineClasses, RegistersTheKitClassesToo)
{
    QBRegisterEngineClasses();
    for (RWClassID id : { rwid::nil, rwid::association, rwid::collectableInt, rwid::collectableString, rwid::bag,
                          rwid::hashDictionary, rwid::ordered, rwid::set })
        EXPECT_TRUE (RWFactory::instance().contains (id)) << id;
}

TEST (QBRegisterEngineClasses, CanBeCalledFromManyThreadsAtOnce)
{
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back ([] {
            for (int j = 0; j < 100; ++j)
                QBRegisterEngineClasses();
        });
    for (std::thread& thread : threads)
        thread.join();
    // After many concurrent calls the factory must still be usable. ID 40 is the same ID the
    // singletons below probe.
    std::unique_ptr<RWCollectable> fraction (rwCreateFromFactory (40));
    ASSERT_NE (fraction, nullptr);
    EXPECT_EQ (fraction->isA(), 40);
}

// Three classes that answer one ID, as the instrument classes answer 302.
constexpr RWClassID sharedId = 60001;
constexpr RWClassID otherId = 60002;
struct FirstClass : RWCollectable
{
    RWClassID isA() const override { return sharedId; }
};
struct SecondClass : RWCollectable
{
    RWClassID isA() const override { return sharedId; }
};
struct OtherClass : RWCollectable
{
    RWClassID isA() const override { return otherId; }
};

TEST (QBRegisterClassRows, ReadingASharedIdCreatesTheClassOfItsFirstRow)
{
    QBRegisterEngineClasses();
    const QBClassRow rows[] = {
        { sharedId, &QBCreateInstance<FirstClass>, "FirstClass" },
        { otherId, &QBCreateInstance<OtherClass>, "OtherClass" },
        { sharedId, &QBCreateInstance<SecondClass>, "SecondClass" },
    };
    // added reports, row by row, whether that row entered the factory, and the return value counts
    // them. Here it is 2 of 3, because the second sharedId row is refused.
    bool added[3] = {};
    EXPECT_EQ (QBRegisterClassRows (rows, 3, added), 2u);
    EXPECT_TRUE (added[0]);
    EXPECT_TRUE (added[1]);
    EXPECT_FALSE (added[2]);

    // A stream holding only class ID 60001 and an empty object body; it must come back as the
    // first row's class.
    std::istringstream text (":60001\r\n\\[\\]");
    RWpistream stream (text);
    std::unique_ptr<RWCollectable> read (rwReadObject (stream));
    ASSERT_NE (read, nullptr);
    EXPECT_NE (dynamic_cast<FirstClass*> (read.get()), nullptr);

    // The test IDs are removed so they do not linger in the shared factory for later tests.
    rwRemoveFromFactory (sharedId);
    rwRemoveFromFactory (otherId);
}

// A process-wide object built the way the engine singletons are: its accessor registers the engine
// classes before the object is built. Its destructor reports whether the registrations are still there.
class InstrumentedSingleton
{
public:
    static InstrumentedSingleton& instance (const char* name)
    {
        // The registrations are made before the static local is built, which is the order the
        // unload test relies on.
        QBRegisterEngineClasses();
        static InstrumentedSingleton singleton (name);
        return singleton;
    }
    ~InstrumentedSingleton()
    {
        std::unique_ptr<RWCollectable> fraction (rwCreateFromFactory (40));
        std::fprintf (stderr, "[%s destroyed, registrations %s]\n", name_, fraction ? "present" : "gone");
    }

private:
    explicit InstrumentedSingleton (const char* name) : name_ (name) {}
    const char* name_;
};

// A second one that is used by the first one's destructor, so its accessor is touched first.
class DependentSingleton
{
public:
    static DependentSingleton& instance()
    {
        QBRegisterEngineClasses();
        // Building A inside B's accessor makes A's construction finish first, so A is destroyed
        // after B.
        InstrumentedSingleton::instance ("A");
        static DependentSingleton singleton;
        return singleton;
    }
    ~DependentSingleton() { std::fprintf (stderr, "[B destroyed]\n"); }
};

void reportRegistrationsAfterUnload()
{
    std::unique_ptr<RWCollectable> fraction (rwCreateFromFactory (40));
    std::fprintf (stderr, "[after unload, registrations %s]\n", fraction ? "present" : "gone");
}

TEST (EngineUnload, SingletonsGoInReverseOrderAndTheRegistrationsAfterThem)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe"); // a fresh process: nothing built yet
    // The child process prints the teardown order to stderr. The pattern requires B, then A while
    // the registrations remain, then the atexit report once they are gone.
    EXPECT_EXIT (
        {
            RWFactory::instance(); // the registry itself outlives the check below
            std::atexit (reportRegistrationsAfterUnload);
            DependentSingleton::instance(); // B first used before A, but B's accessor builds A first
            std::exit (0);
        },
        ::testing::ExitedWithCode (0),
        "\\[B destroyed\\]\n\\[A destroyed, registrations present\\]\n\\[after unload, registrations gone\\]");
}

} // namespace
