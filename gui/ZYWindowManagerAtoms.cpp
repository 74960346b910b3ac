#include "ZYWindowManagerAtoms.h"

#include <dlfcn.h>

#include <cstdlib>
#include <iterator>

// Xlib is loaded as JUCE loads it, by name at run time, so that the plug-in
// needs it only where there is a display. Its types as the ABI has them.
namespace
{
// The atoms JUCE 7.0.5 looks up with "only if it exists" when it connects
// (XWindowSystemUtilities::Atoms) and then uses without checking them.
const char* const names[] = { "WM_PROTOCOLS",        "WM_TAKE_FOCUS",   "WM_DELETE_WINDOW",
                              "_NET_WM_PING",        "WM_CHANGE_STATE", "WM_STATE",
                              "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",   "_NET_WM_STATE_HIDDEN" };

struct Display;
using Atom = unsigned long;
using OpenDisplay = Display* (*) (const char*);
using CloseDisplay = int (*) (Display*);
using InternAtoms = int (*) (Display*, char**, int, int, Atom*);

class Connection
{
public:
    Connection()
    {
        const char* display = std::getenv ("DISPLAY");

        if (display == nullptr || *display == 0)
            return;

        library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);

        if (library == nullptr)
            return;

        const auto open = (OpenDisplay) dlsym (library, "XOpenDisplay");
        const auto intern = (InternAtoms) dlsym (library, "XInternAtoms");
        close = (CloseDisplay) dlsym (library, "XCloseDisplay");

        if (open == nullptr || intern == nullptr || close == nullptr)
            return;

        connection = open (nullptr);

        if (connection == nullptr)
            return;

        constexpr int count = (int) std::size (names);
        char* asked[count];
        Atom atoms[count] = {};

        for (int i = 0; i < count; ++i)
            asked[i] = const_cast<char*> (names[i]);

        // Not "only if exists": this creates them. A round trip, so they
        // exist on the server when it returns.
        created = intern (connection, asked, count, 0, atoms) != 0;

        for (auto atom : atoms)
            created = created && atom != 0;
    }

    ~Connection()
    {
        if (connection != nullptr)
            close (connection);

        if (library != nullptr)
            dlclose (library);
    }

    Connection (const Connection&) = delete;
    Connection& operator= (const Connection&) = delete;

    bool created = false;

private:
    void* library = nullptr;
    CloseDisplay close = nullptr;
    Display* connection = nullptr;
};

// At the library's load, before anything can connect JUCE to the display.
[[maybe_unused]] const bool atLoad = ZYWindowManagerAtoms::ensure();
} // namespace

bool ZYWindowManagerAtoms::ensure()
{
    static const Connection connection;
    return connection.created;
}
