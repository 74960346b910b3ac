/*
 * Checks the key-text helpers against small tables of inputs. stringBeforeColon and
 * stringAfterColon split a text at its last colon, and lastKeyComponent takes what follows the
 * last backslash, or the last colon when there is no backslash. Each table row is one
 * parameterised case, and a failing case is printed by its input text.
 */
#include <gtest/gtest.h>

#include "catalogue/QBKeyText.h"

namespace
{

struct ColonCase
{
    const char* text;
    const char* before;
    const char* after;
};

// Prints only the input text, so a failure names the row by what was split rather than by the raw
// bytes of the struct.
void PrintTo (const ColonCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString (c.text);
}

class KeyTextTest : public ::testing::TestWithParam<ColonCase>
{
};

TEST_P (KeyTextTest, SplitsAtTheLastColon)
{
    const ColonCase& c = GetParam();
    // With no colon the whole text comes after the colon and nothing before it, as the "abc" row
    // shows; "a:b:c" gives "a:b" and "c".
    EXPECT_EQ (stringBeforeColon (c.text), RWCString (c.before));
    EXPECT_EQ (stringAfterColon (c.text), RWCString (c.after));
}

INSTANTIATE_TEST_SUITE_P (Texts, KeyTextTest,
                          ::testing::Values (ColonCase { "a:b:c", "a:b", "c" }, ColonCase { "abc", "", "abc" },
                                             ColonCase { "Root:Cycles\\Teentaal", "Root", "Cycles\\Teentaal" },
                                             ColonCase { ":x", "", "x" }, ColonCase { "x:", "x", "" },
                                             ColonCase { "", "", "" }));

struct ComponentCase
{
    const char* text;
    const char* last;
};

void PrintTo (const ComponentCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString (c.text);
}

class LastKeyComponent : public ::testing::TestWithParam<ComponentCase>
{
};

// A backslash ends the parent before any colon does: a folder path's colon belongs to its root.
TEST_P (LastKeyComponent, IsWhatFollowsTheLastBackslashElseTheLastColon)
{
    EXPECT_EQ (lastKeyComponent (GetParam().text), RWCString (GetParam().last));
}

// The "a\\b:c" row gives "b:c": the backslash decides, even though a colon follows it.
INSTANTIATE_TEST_SUITE_P (Texts, LastKeyComponent,
                          ::testing::Values (ComponentCase { "Root:Cycles\\Teentaal", "Teentaal" },
                                             ComponentCase { "Root:Cycles", "Cycles" }, ComponentCase { "a:b:c", "c" },
                                             ComponentCase { "a\\b:c", "b:c" }, ComponentCase { "a\\", "" },
                                             ComponentCase { "abc", "abc" }, ComponentCase { "", "" }));

} // namespace
