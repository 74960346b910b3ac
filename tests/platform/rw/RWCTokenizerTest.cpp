// Tokens, with runs of delimiters skipped and an empty token at the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rw/RWCTokenizer.h"

namespace
{

// One row: the text, the delimiter set, and the tokens expected in order.
struct TokenCase
{
    const char* text;
    const char* delimiters;
    std::vector<std::string> tokens; // up to and including the first empty token
};

void PrintTo (const TokenCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString (c.text) << " split at " << ::testing::PrintToString (c.delimiters);
}

class Tokenizer : public ::testing::TestWithParam<TokenCase>
{
};

// Each call skips leading delimiters and returns the run up to the next one; once the text is used
// up it returns "" and keeps doing so, as the extra call shows. For "3 / 4" that gives "3", "4",
// then "".
TEST_P (Tokenizer, Tokens)
{
    RWCTokenizer next (GetParam().text);
    std::vector<std::string> got;
    for (std::size_t i = 0; i < GetParam().tokens.size(); ++i)
        got.push_back (next (GetParam().delimiters).str());
    EXPECT_EQ (got, GetParam().tokens);
    EXPECT_EQ (next (GetParam().delimiters).str(), ""); // stays at the end
}

// A text with no delimiter from the set, like "a,b" split only at spaces, comes back whole.
INSTANTIATE_TEST_SUITE_P (Cases, Tokenizer,
                          ::testing::Values (TokenCase { "/4", "/ \t\n", { "4", "" } },
                                             TokenCase { "3 / 4", "/ \t\n", { "3", "4", "" } },
                                             TokenCase { "3/4/9", "/ \t\n", { "3", "4", "9", "" } },
                                             TokenCase { "", "/ \t\n", { "" } },
                                             TokenCase { "//  \t", "/ \t\n", { "" } },
                                             TokenCase { "dha\tdhin  na\n", " \t\n", { "dha", "dhin", "na", "" } },
                                             TokenCase { "a,b", " ", { "a,b", "" } }));

TEST (TokenizerDefault, SplitsOnWhiteSpace)
{
    // With no argument, space, tab and newline all delimit.
    RWCTokenizer next ("  ta  ke\tdhi\n");
    EXPECT_EQ (next(), "ta");
    EXPECT_EQ (next(), "ke");
    EXPECT_EQ (next(), "dhi");
    EXPECT_EQ (next(), "");
}

} // namespace
