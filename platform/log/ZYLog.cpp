/*
 * Writes one line per call to standard output under a mutex, so lines from several threads never
 * interleave, and flushes each at once.
 */
#include "log/ZYLog.h"

#include <cstdio>
#include <mutex>

void zyLog (std::string_view area, std::string_view message)
{
    static std::mutex lineLock;
    std::lock_guard<std::mutex> hold (lineLock);
    if (! area.empty())
    {
        std::fwrite (area.data(), 1, area.size(), stdout);
        std::fputs (": ", stdout);
    }
    std::fwrite (message.data(), 1, message.size(), stdout);
    std::fputc ('\n', stdout);
    std::fflush (stdout);
}
