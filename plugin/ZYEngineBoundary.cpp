#include "ZYEngineBoundary.h"

#include "log/ZYLog.h"

#include <string>

void zyReportEngineFailure (std::string_view what, const char* reason) noexcept
{
    try
    {
        zyLog ("plugin", std::string (what) + " failed: " + (reason != nullptr ? reason : ""));
    }
    catch (...)
    {
        // Not even the report could be made (no memory left): the plug-in still goes on.
    }
}
