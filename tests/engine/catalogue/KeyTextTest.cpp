#include <gtest/gtest.h>

#include "catalogue/QBKeyText.h"

namespace {

struct ColonCase {
    const char* text;
    const char* before;
    const char* after;
};

void PrintTo(const ColonCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.text);
}

class KeyTextTest : public ::testing::TestWithParam<ColonCase> {};

TEST_P(KeyTextTest, SplitsAtTheLastColon) {
    const ColonCase& c = GetParam();
    EXPECT_EQ(stringBeforeColon(c.text), RWCString(c.before));
    EXPECT_EQ(stringAfterColon(c.text), RWCString(c.after));
}

INSTANTIATE_TEST_SUITE_P(Texts, KeyTextTest,
                         ::testing::Values(ColonCase{"a:b:c", "a:b", "c"}, ColonCase{"abc", "", "abc"},
                                           ColonCase{"Root:Cycles\\Teentaal", "Root", "Cycles\\Teentaal"},
                                           ColonCase{":x", "", "x"}, ColonCase{"x:", "x", ""},
                                           ColonCase{"", "", ""}));

}  // namespace
