/*
 * Tests a symbol manager that keeps one string per text in each of the kinds 0 to 6: intern
 * returns the same pointer for equal text and kind, and add takes a string loaded from a stream
 * into a kind's set unless an equal one is already there. The stream tests read two NameHolder
 * objects that share one CountedString and register its name through NameHolder::catalogueSymbols
 * during the read. Each holder then resolves its name to the interned string, and deleteOrphans
 * runs. The alive counter shows that each loaded string is either kept by the manager or deleted
 * as an orphan, exactly once, including when the read fails.
 */
#include "symbols/QBSymbolManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "persist/QBClassRegistration.h"
#include "rw/RWCollectableString.h"
#include "rw/RWObjectIO.h"
#include "rw/RWOrdered.h"
#include "rw/RWReadTable.h"
#include "rw/RWpistream.h"
#include "rw/RWpostream.h"

namespace
{

TEST (QBSymbolManager, InternKeepsOneStringPerTextAndKind)
{
    QBSymbolManager symbols;
    RWCollectableString* first = symbols.intern (6, RWCollectableString ("DHA"));
    RWCollectableString* second = symbols.intern (6, RWCollectableString ("DHA"));
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first, second);
    EXPECT_EQ (*first, "DHA");
    EXPECT_EQ (symbols.entries (6), 1u);

    RWCollectableString* tag = symbols.intern (3, RWCollectableString ("DHA"));
    // Interning "DHA" under kind 3 builds a new string because each kind has its own set.
    EXPECT_NE (tag, first) << "kinds do not share strings";
    EXPECT_EQ (symbols.entries (3), 1u);
    // Equality is case-sensitive, so "dha" gets a string of its own.
    EXPECT_NE (symbols.intern (6, RWCollectableString ("dha")), first) << "texts compare with case";
}

TEST (QBSymbolManager, AddKeepsTheStringItselfWhenNoEqualOneIsThere)
{
    QBSymbolManager symbols;
    auto* loaded = new RWCollectableString ("Tihai");
    // The manager keeps this heap string itself, so the later intern returns the same pointer and
    // no copy is made.
    symbols.add (5, loaded);
    EXPECT_EQ (symbols.intern (5, RWCollectableString ("Tihai")), loaded);
    EXPECT_EQ (symbols.entries (5), 1u);
}

TEST (QBSymbolManager, AddLeavesAnEqualStringInPlaceAndTheCallerKeepsItsOwn)
{
    QBSymbolManager symbols;
    RWCollectableString* kept = symbols.intern (5, RWCollectableString ("Tihai"));
    RWCollectableString loaded ("Tihai"); // outside a read the caller owns what add does not keep
    symbols.add (5, &loaded);
    EXPECT_EQ (symbols.entries (5), 1u);
    // Interning the caller's equal string still gives the one interned first; outside a read
    // nothing is counted as an orphan.
    EXPECT_EQ (symbols.intern (5, loaded), kept);
    EXPECT_EQ (symbols.orphanCount(), 0u);
}

TEST (QBSymbolManager, KindsAboveSixAndNilAreIgnored)
{
    QBSymbolManager symbols;
    RWCollectableString text ("X");
    symbols.add (7, &text);
    symbols.add (0, nullptr);
    // The cast wraps to the largest unsigned value, which is above six and so ignored like kind 7.
    symbols.add (static_cast<unsigned> (-1), &text);
    EXPECT_EQ (symbols.intern (7, text), nullptr);
    // Kind 0 stays empty too, because adding a null string does nothing.
    for (unsigned kind = 0; kind < 8; ++kind)
        EXPECT_EQ (symbols.entries (kind), 0u) << kind;
}

TEST (QBSymbolManager, OneStringInTheSetsOfTwoKindsIsDeletedOnce)
{
    QBSymbolManager symbols;
    auto* shared = new RWCollectableString ("Theka");
    symbols.add (1, shared);
    symbols.add (4, shared);
    EXPECT_EQ (symbols.intern (1, RWCollectableString ("Theka")), shared);
    EXPECT_EQ (symbols.intern (4, RWCollectableString ("Theka")), shared);
    // Both sets hold the same pointer, yet it must be deleted only once.
    symbols.clearAndDestroy();
    EXPECT_EQ (symbols.entries (1), 0u);
    EXPECT_EQ (symbols.entries (4), 0u);
    // Still usable after clearing.
    EXPECT_NE (symbols.intern (1, RWCollectableString ("Theka")), nullptr);
}

// Loaded name strings, counted so that every one is shown to be deleted exactly once.
class CountedString : public RWCollectableString
{
public:
    // Registered with the factory in SetUp, so reading this class ID builds counted objects.
    static constexpr RWClassID classID = 60101;
    static int alive;
    CountedString() { ++alive; }
    explicit CountedString (const char* text) : RWCollectableString (text) { ++alive; }
    CountedString (const CountedString& other) : RWCollectableString (other) { ++alive; }
    ~CountedString() override { --alive; }
    // Objects read through the factory come from newSpecies, so every loaded name is a
    // CountedString and is counted.
    RWCollectable* newSpecies() const override { return new CountedString; }
    RWClassID isA() const override { return classID; }
};
int CountedString::alive = 0;

// An object of a catalogue that names something: it reads its kind and its name and hands the name to the
// symbol manager of the catalogue being read; resolving interns the name.
class NameHolder : public RWCollectable
{
public:
    static constexpr RWClassID classID = 60102;
    // Must point at a live manager before any read, because restoreGuts dereferences it without a
    // check.
    static QBSymbolManager* catalogueSymbols; // stands in for the catalogue being restored

    NameHolder() = default;
    NameHolder (unsigned kindIn, RWCollectableString* nameIn) : kind (kindIn), name (nameIn) {}
    RWCollectable* newSpecies() const override { return new NameHolder; }
    RWClassID isA() const override { return classID; }
    void saveGuts (RWvostream& stream) const override
    {
        RWCollectable::saveGuts (stream);
        stream << kind;
        rwWriteObject (stream, name);
    }
    void restoreGuts (RWvistream& stream) override
    {
        RWCollectable::restoreGuts (stream);
        stream >> kind;
        // When a name is written as a reference to an earlier object, the read returns that
        // object's pointer, so both holders get the same string.
        name = rwReadAs<RWCollectableString> (stream);
        catalogueSymbols->add (kind, name);
    }
    void resolve (QBSymbolManager& symbols)
    {
        // Replaces the loaded pointer with the interned one; the holder never deletes either.
        if (name != nullptr)
            name = symbols.intern (kind, *name);
    }

    unsigned kind = 0;
    RWCollectableString* name = nullptr; // not owned
};
QBSymbolManager* NameHolder::catalogueSymbols = nullptr;

// One row of the shared-name cases: the kinds under which the two holders add the string, which
// kinds already hold "Tirakita", and what the read and resolve should leave.
struct Sharing
{
    const char* name;
    unsigned firstKind;
    unsigned secondKind;
    std::vector<unsigned> kindsHoldingBefore; // kinds that hold an equal text before the read
    std::size_t orphansAfterRead;
    bool bothResolveToTheLoadedString;
};

std::ostream& operator<< (std::ostream& out, const Sharing& s)
{
    return out << s.name;
}

class SharedLoadedName : public ::testing::TestWithParam<Sharing>
{
protected:
    void SetUp() override
    {
        QBRegisterEngineClasses();
        rwAddToFactory (&QBCreateInstance<CountedString>, CountedString::classID);
        rwAddToFactory (&QBCreateInstance<NameHolder>, NameHolder::classID);
        // Reset after registration so each test counts from zero.
        CountedString::alive = 0;
    }
    void TearDown() override
    {
        rwRemoveFromFactory (CountedString::classID);
        rwRemoveFromFactory (NameHolder::classID);
        // Cleared so that a later read cannot reach a manager that has already been destroyed.
        NameHolder::catalogueSymbols = nullptr;
    }

    // Two holders that share one loaded string (the second is written as a reference to the first).
    std::string writeTwoHoldersSharingOneName (unsigned firstKind, unsigned secondKind)
    {
        std::ostringstream text;
        {
            // Both holders point at this stack string, so the stream writes it once and writes the
            // second holder's name as a reference.
            CountedString shared ("Tirakita");
            NameHolder first (firstKind, &shared);
            NameHolder second (secondKind, &shared);
            RWOrdered list;
            list.insert (&first);
            list.insert (&second);
            RWpostream stream (text);
            rwWriteObject (stream, &list);
        }
        // Holders do not own their names, so leaving the block destroys only the stack string.
        EXPECT_EQ (CountedString::alive, 0);
        return text.str();
    }
};

TEST_P (SharedLoadedName, IsKeptOrDeletedExactlyOnce)
{
    const Sharing& s = GetParam();
    const std::string file = writeTwoHoldersSharingOneName (s.firstKind, s.secondKind);
    {
        QBSymbolManager symbols;
        std::vector<RWCollectableString*> before;
        for (unsigned kind : s.kindsHoldingBefore)
            before.push_back (symbols.intern (kind, RWCollectableString ("Tirakita")));
        NameHolder::catalogueSymbols = &symbols;

        std::istringstream in (file);
        RWpistream stream (in);
        std::unique_ptr<RWOrdered> list (rwReadAs<RWOrdered> (stream));
        ASSERT_NE (list, nullptr);
        ASSERT_EQ (list->entries(), 2u);
        auto* first = static_cast<NameHolder*> (list->at (0));
        auto* second = static_cast<NameHolder*> (list->at (1));
        RWCollectableString* loaded = first->name;
        ASSERT_EQ (second->name, loaded) << "the stream reference gives one object";
        EXPECT_EQ (CountedString::alive, 1);
        // In the second row both holders add the same pointer under kind 5, yet it is counted as
        // one orphan.
        EXPECT_EQ (symbols.orphanCount(), s.orphansAfterRead);

        first->resolve (symbols);
        second->resolve (symbols);
        // Orphans are deleted only after both holders have resolved, so neither holder is left
        // pointing at a deleted string.
        symbols.deleteOrphans();
        EXPECT_EQ (first->name == loaded && second->name == loaded, s.bothResolveToTheLoadedString);
        EXPECT_EQ (*first->name, "Tirakita");
        EXPECT_EQ (*second->name, "Tirakita");
        // The loaded string survives only if some set kept it; an orphan has been deleted by now.
        EXPECT_EQ (CountedString::alive, s.orphansAfterRead == 0 ? 1 : 0);

        // Deletes the holders but not their names, which belong to the manager.
        list->clearAndDestroy();
    }
    EXPECT_EQ (CountedString::alive, 0) << "every loaded string is deleted with the catalogue";
}

// Row 4: kind 1 keeps the loaded string and kind 4 already has an equal one, so second resolves
// elsewhere. It is no orphan because a set holds it. Row 5: kind 1 has an equal text, so the
// string is not kept there, but kind 4 then keeps it and the orphan count ends at 0.
INSTANTIATE_TEST_SUITE_P (Cases, SharedLoadedName,
                          ::testing::Values (Sharing { "KeptBySetOfOneKind", 5, 5, {}, 0, true },
                                             Sharing { "OrphanSharedByTwoObjects", 5, 5, { 5 }, 1, false },
                                             Sharing { "KeptBySetsOfTwoKinds", 1, 4, {}, 0, true },
                                             Sharing { "KeptByOneKindEqualTextInTheOther", 1, 4, { 4 }, 0, false },
                                             Sharing { "OrphanFirstThenKeptByAnotherKind", 1, 4, { 1 }, 0, false }),
                          [] (const ::testing::TestParamInfo<Sharing>& row) { return std::string (row.param.name); });

TEST_F (SharedLoadedName, AFailedReadLeavesNoStringBehindAndDeletesNoneTwice)
{
    std::string file = writeTwoHoldersSharingOneName (0, 0);
    // The read now fails after the first holder has handed the loaded string to the manager.
    file.resize (file.rfind ("@")); // cut before the reference of the second holder
    // With an equal text already present the string is not kept by any set, yet it must still be
    // deleted exactly once.
    for (bool equalBefore : { false, true })
    {
        {
            QBSymbolManager symbols;
            if (equalBefore)
                symbols.intern (0, RWCollectableString ("Tirakita"));
            NameHolder::catalogueSymbols = &symbols;
            std::istringstream in (file);
            RWpistream stream (in);
            EXPECT_THROW (rwReadObject (stream), RWReadError);
            EXPECT_EQ (CountedString::alive, 1) << "the manager keeps the string it took charge of";
        }
        EXPECT_EQ (CountedString::alive, 0);
    }
}

TEST_F (SharedLoadedName, AStringWithAnotherOwnerFailsTheRead)
{
    // A list that owns its members, and a name that is also one of them: two owners for one string.
    class OwningList : public RWOrdered
    {
    public:
        // Members adopted during the read are deleted with the list, so the shared string gets a
        // second owner.
        ~OwningList() override { clearAndDestroy(); }
        void restoreGuts (RWvistream& stream) override
        {
            RWOrdered::restoreGuts (stream);
            // rwAdopt gives each member to this list; the holder's add then finds its string
            // already owned.
            for (RWCollectable* member : *this)
                rwAdopt (member);
        }
    };
    std::ostringstream text;
    {
        CountedString shared ("Tirakita");
        NameHolder holder (2, &shared);
        RWOrdered owned;
        owned.insert (&shared);
        RWOrdered list;
        list.insert (&owned);
        list.insert (&holder);
        RWpostream stream (text);
        rwWriteObject (stream, &list);
    }
    std::string file = text.str();
    // Read the inner list as an owning one.
    constexpr RWClassID owningId = 60103;
    rwAddToFactory (&QBCreateInstance<OwningList>, owningId);
    const std::string inner = ":32808";
    // The search starts at index 1, so a match at the very start of the text is skipped.
    const auto at = file.find (inner, 1);
    ASSERT_NE (at, std::string::npos);
    file.replace (at, inner.size(), ":" + std::to_string (owningId));

    {
        QBSymbolManager symbols;
        NameHolder::catalogueSymbols = &symbols;
        std::istringstream in (file);
        RWpistream stream (in);
        EXPECT_THROW (rwReadObject (stream), RWReadError);
        // The failing add leaves kind 2 without the string.
        EXPECT_EQ (symbols.entries (2), 0u);
    }
    rwRemoveFromFactory (owningId);
    // Even with two owners, the string has been deleted exactly once by the end.
    EXPECT_EQ (CountedString::alive, 0);
}

} // namespace
