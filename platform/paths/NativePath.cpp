#include "paths/NativePath.h"

#include <cctype>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace
{

std::string homeFolder()
{
    if (const char* home = std::getenv ("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* entry = getpwuid (getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return "/";
}

bool isSeparator (char c)
{
    return c == '\\' || c == '/';
}

// Appends text with '/' for every separator and no two separators in a row.
void appendNative (std::string& out, std::string_view text)
{
    for (char c : text)
    {
        if (isSeparator (c))
        {
            if (out.empty() || out.back() != '/')
                out += '/';
        }
        else
        {
            out += c;
        }
    }
}

} // namespace

std::string defaultDataRootFolder()
{
    std::string base;
    if (const char* xdg = std::getenv ("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        base = xdg;
    else
        base = homeFolder() + "/.local/share";
    std::string folder;
    appendNative (folder, base);
    appendNative (folder, "/Halvex/");
    return folder;
}

std::string toNativePath (std::string_view enginePath)
{
    const bool hasDrive = enginePath.size() >= 2 && enginePath[1] == ':'
                          && std::isalpha (static_cast<unsigned char> (enginePath[0]))
                          && (enginePath.size() == 2 || isSeparator (enginePath[2]));
    std::string native;
    if (hasDrive)
    {
        if (std::toupper (static_cast<unsigned char> (enginePath[0])) != 'C')
            return {};
        native = defaultDataRootFolder();
        enginePath.remove_prefix (2);
    }
    appendNative (native, enginePath);
    return native;
}
