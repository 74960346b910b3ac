// The hashed collections' storage against a plain list of the same elements: insertion order, the first of
// equal elements, and iteration while elements come and go, through growth and the closing of gaps.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <vector>

#include "rw/RWCollectableString.h"
#include "rw/RWHashedStore.h"

namespace
{

const RWCollectable* itself (const RWCollectableString* e)
{
    return e;
}

using Store = RWHashedStore<RWCollectableString>;

// The elements a store holds (the objects, not only their texts), in iteration order.
std::vector<const RWCollectableString*> contents (const Store& store)
{
    return std::vector<const RWCollectableString*> (store.begin(), store.end());
}

struct ScriptCase
{
    const char* name;
    unsigned seed;
    int steps;
    int keys;           // distinct texts: few keys, many equal elements
    int removeEvery;    // about one step in this many removes
    int findOrAddEvery; // about one step in this many adds only when no equal element is there
};

void PrintTo (const ScriptCase& c, std::ostream* os)
{
    *os << c.name;
}

class HashedStoreScriptTest : public ::testing::TestWithParam<ScriptCase>
{
};

// Random adds, adds-if-absent and removals, checked after every step against a list that does the same.
TEST_P (HashedStoreScriptTest, MatchesAListThroughGrowthRemovalsAndClosedGaps)
{
    const ScriptCase& c = GetParam();
    std::deque<RWCollectableString> objects;
    std::list<const RWCollectableString*> model;
    Store store (&itself);
    std::uint32_t random = c.seed;
    auto next = [&random] (std::uint32_t n) {
        random = random * 1664525u + 1013904223u;
        return (random >> 8) % n;
    };
    auto firstEqual = [&model] (const RWCString& text) {
        for (auto it = model.begin(); it != model.end(); ++it)
            if (**it == text)
                return it;
        return model.end();
    };

    for (int step = 0; step < c.steps; ++step)
    {
        const RWCString text ("k" + std::to_string (next (static_cast<std::uint32_t> (c.keys))));
        const RWCollectableString probe (text);
        const auto first = firstEqual (text);
        const std::uint32_t what = next (static_cast<std::uint32_t> (c.removeEvery * c.findOrAddEvery));
        if (what % static_cast<std::uint32_t> (c.removeEvery) == 0)
        {
            RWCollectableString* removed = store.remove (&probe);
            ASSERT_EQ (removed, first == model.end() ? nullptr : *first) << "step " << step;
            if (first != model.end())
                model.erase (first);
        }
        else if (what % static_cast<std::uint32_t> (c.findOrAddEvery) == 0)
        {
            RWCollectableString* element = &objects.emplace_back (text);
            RWCollectableString* got = store.findOrAdd (element);
            ASSERT_EQ (got, first == model.end() ? element : *first) << "step " << step;
            if (first == model.end())
                model.push_back (element);
        }
        else
        {
            RWCollectableString* element = &objects.emplace_back (text);
            store.add (element);
            model.push_back (element);
        }

        ASSERT_EQ (store.size(), model.size()) << "step " << step;
        ASSERT_EQ (contents (store), std::vector<const RWCollectableString*> (model.begin(), model.end()))
            << "step " << step;
        const auto stillFirst = firstEqual (text);
        ASSERT_EQ (store.find (&probe), stillFirst == model.end() ? nullptr : *stillFirst) << "step " << step;
        std::size_t equal = 0;
        for (const RWCollectableString* e : model)
            equal += *e == text ? 1 : 0;
        ASSERT_EQ (store.count (&probe), equal) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P (Scripts, HashedStoreScriptTest,
                          ::testing::Values (ScriptCase { "mostly_adds_few_keys", 1u, 3000, 40, 4, 3 },
                                             ScriptCase { "as_many_removals_as_adds", 2u, 3000, 200, 2, 5 },
                                             ScriptCase { "distinct_keys_growing", 3u, 3000, 100000, 5, 2 },
                                             ScriptCase { "one_key", 4u, 600, 1, 3, 7 }));

TEST (HashedStoreIteration, RemovalsOfOtherElementsAndOfTheCurrentOneDoNotDisturbIt)
{
    std::deque<RWCollectableString> objects;
    Store store (&itself);
    for (int i = 0; i < 40; ++i)
        store.add (&objects.emplace_back ("e" + std::to_string (i)));

    // At each element: remove the one after next, step on, remove the element left behind; what is left
    // is visited in order.
    std::vector<std::string> visited;
    for (auto it = store.begin(); it != store.end();)
    {
        const RWCollectableString* current = *it;
        visited.push_back (current->str());
        const int n = std::stoi (current->str().substr (1));
        const RWCollectableString later ("e" + std::to_string (n + 2));
        store.remove (&later);
        ++it;
        store.remove (current);
    }
    std::vector<std::string> expected;
    for (int i = 0; i < 40; i += 4)
    {
        expected.push_back ("e" + std::to_string (i));
        expected.push_back ("e" + std::to_string (i + 1));
    }
    EXPECT_EQ (visited, expected);
    EXPECT_EQ (store.size(), 0u);
    EXPECT_TRUE (store.begin() == store.end());
}

TEST (HashedStoreIteration, ElementsAddedDuringAnIterationAreVisited)
{
    std::deque<RWCollectableString> objects;
    Store store (&itself);
    store.add (&objects.emplace_back ("a"));
    store.add (&objects.emplace_back ("b"));
    std::vector<std::string> visited;
    for (RWCollectableString* e : store)
    {
        visited.push_back (e->str());
        if (visited.size() < 100)
            store.add (&objects.emplace_back (e->str() + "+"));
    }
    ASSERT_EQ (visited.size(), 101u);
    EXPECT_EQ (visited[2], "a+");
    EXPECT_EQ (visited[3], "b+");
    EXPECT_EQ (store.size(), 101u);
}

} // namespace
