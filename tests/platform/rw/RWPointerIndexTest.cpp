// The address index of the read and write tables: entries stay findable through growth and removals,
// also for addresses laid out with large power-of-two strides.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rw/RWPointerIndex.h"

namespace
{

struct Layout
{
    const char* name;
    std::size_t count;
    std::size_t stride; // bytes between the addresses
};

const Layout layouts[] = {
    { "Adjacent", 5000, 16 },
    { "PageApart", 5000, 4096 },
    { "MegabyteApart", 3000, 1 << 20 },
};

class PointerIndex : public ::testing::TestWithParam<Layout>
{
protected:
    void SetUp() override
    {
        for (std::size_t i = 0; i < GetParam().count; ++i)
            keys.push_back (reinterpret_cast<const void*> (std::uintptr_t { 0x10000 } + i * GetParam().stride));
    }
    const void* keyOf (std::uint32_t n) const { return keys[n]; }

    std::vector<const void*> keys;
};

TEST_P (PointerIndex, FindsWhatIsEnteredAndNothingElse)
{
    RWPointerIndex index;
    auto keyOf = [this] (std::uint32_t n) { return this->keyOf (n); };
    for (std::uint32_t n = 0; n < keys.size(); ++n)
    {
        if (n % 2 == 0)
            index.insertNew (keys[n], n);
        else
            index.assign (keys[n], n, keyOf);
    }
    // Every third key leaves; every fifth is entered again under another entry number of the same address.
    for (std::uint32_t n = 0; n < keys.size(); n += 3)
        index.erase (keys[n], keyOf);
    index.erase (reinterpret_cast<const void*> (std::uintptr_t { 8 }), keyOf); // never entered: nothing happens
    for (std::uint32_t n = 0; n < keys.size(); ++n)
    {
        const std::uint32_t expected = n % 3 == 0 ? RWPointerIndex::none : n;
        ASSERT_EQ (index.find (keys[n], keyOf), expected) << "key " << n;
    }
    for (std::uint32_t n = 0; n < keys.size(); n += 5)
    {
        keys.push_back (keys[n]);
        index.assign (keys.back(), static_cast<std::uint32_t> (keys.size() - 1), keyOf);
        ASSERT_EQ (index.find (keys[n], keyOf), keys.size() - 1) << "key " << n;
    }
    EXPECT_EQ (index.find (nullptr, keyOf), RWPointerIndex::none);
}

INSTANTIATE_TEST_SUITE_P (Layouts, PointerIndex, ::testing::ValuesIn (layouts),
                          [] (const auto& testParam) { return std::string (testParam.param.name); });

} // namespace
