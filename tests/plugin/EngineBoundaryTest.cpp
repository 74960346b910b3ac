// The plug-in's one catch for engine failures.
#include "ZYEngineBoundary.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace
{
// One row: the label that also names the generated test, the call given to zyCallEngine, whether
// it should report success, and the exact text expected on stdout.
struct BoundaryCase
{
    const char* name;
    std::function<void()> call;
    bool succeeds;
    std::string report; // the diagnostic line, "" for none
};

void PrintTo (const BoundaryCase& c, std::ostream* os)
{
    *os << c.name;
}

class EngineBoundary : public ::testing::TestWithParam<BoundaryCase>
{
};

TEST_P (EngineBoundary, CatchesAndReportsWhatTheCallThrows)
{
    const auto& c = GetParam();
    ::testing::internal::CaptureStdout();
    // The label "preview" passed here becomes part of each report, "plugin: preview failed: "
    // followed by the error's text.
    const bool succeeded = zyCallEngine ("preview", c.call);
    // Standard output is compared as a whole, so a call that returns must print nothing at all.
    EXPECT_EQ (::testing::internal::GetCapturedStdout(), c.report);
    EXPECT_EQ (succeeded, c.succeeds);
}

// A std::exception reports its what() text, and anything else thrown, here an int, reports "an
// unknown error". The last argument names each generated test after its row.
INSTANTIATE_TEST_SUITE_P (Table, EngineBoundary,
                          ::testing::Values (BoundaryCase { "returning", [] {}, true, "" },
                                             BoundaryCase { "standardException",
                                                            [] { throw std::runtime_error ("no such item"); }, false,
                                                            "plugin: preview failed: no such item\n" },
                                             BoundaryCase { "outOfMemory", [] { throw std::bad_alloc(); }, false,
                                                            "plugin: preview failed: std::bad_alloc\n" },
                                             BoundaryCase { "somethingElse", [] { throw 42; }, false,
                                                            "plugin: preview failed: an unknown error\n" }),
                          [] (const auto& row) { return std::string (row.param.name); });
} // namespace
