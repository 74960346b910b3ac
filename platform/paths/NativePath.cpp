#include "paths/NativePath.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// $TMPDIR when it is absolute, else /tmp; ends in '/'.
std::string temporaryFolder()
{
    std::string folder;
    const char* tmpdir = std::getenv ("TMPDIR");
    appendNative (folder, tmpdir != nullptr && tmpdir[0] == '/' ? tmpdir : "/tmp");
    appendNative (folder, "/");
    return folder;
}

// A folder (not a link to one) of this user that nobody else may enter; the name ends in '/'.
bool isPrivateFolder (const std::string& folder)
{
    // Without its last '/': with it, lstat would follow a link.
    const std::string name = folder.substr (0, folder.size() - 1);
    struct stat info
    {
    };
    return ::lstat (name.c_str(), &info) == 0 && S_ISDIR (info.st_mode) && info.st_uid == ::geteuid()
           && (info.st_mode & 0077) == 0;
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

std::string privateTemporaryFolder()
{
    static std::mutex lock;
    static std::string made; // ends in '/'
    const std::lock_guard<std::mutex> hold (lock);

    const std::string parent = temporaryFolder();
    const bool inParent = made.size() > parent.size() && made.compare (0, parent.size(), parent) == 0
                          && made.find ('/', parent.size()) == made.size() - 1;
    if (inParent && isPrivateFolder (made))
        return made;

    // mkdtemp creates the folder itself, 0700, and never takes a name that is there already.
    const std::string pattern = parent + "Zephyro-XXXXXX";
    std::vector<char> name (pattern.begin(), pattern.end());
    name.push_back ('\0');
    if (::mkdtemp (name.data()) == nullptr)
        return {};
    made = std::string (name.data()) + "/";
    return made;
}
