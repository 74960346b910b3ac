#pragma once

#include <exception>
#include <string_view>
#include <utility>

// The one place where the plug-in catches what the engine throws. Every call
// from the plug-in into the engine that may fail (a program change, a bank
// load, a state restore, a preview, an export) runs through zyCallEngine:
//
//     if (! zyCallEngine ("bank load", [&] { loader (path); }))
//         return;   // nothing of the bank was taken; the plug-in goes on
//
// An exception is caught here and reported on the diagnostic channel
// ("plugin: <what> failed: <reason>"); nothing reaches the host. The caller
// decides what a failure leaves behind (as a rule: what was there before).

// Reports a failed engine call; never throws.
void zyReportEngineFailure (std::string_view what, const char* reason) noexcept;

// Runs call(); true when it returned, false when it threw (and was reported).
template <typename Call>
bool zyCallEngine (std::string_view what, Call&& call) noexcept
{
    try
    {
        std::forward<Call> (call)();
        return true;
    }
    catch (const std::exception& error)
    {
        zyReportEngineFailure (what, error.what());
    }
    catch (...)
    {
        zyReportEngineFailure (what, "an unknown error");
    }

    return false;
}
