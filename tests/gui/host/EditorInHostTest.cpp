// The plug-in file in a host of its own: a VST 2.4 host that embeds the
// plug-in's editor in an X window of its own, on an X server without a window
// manager (Xvfb), while the library previews an item at a speed the user
// changed. Nothing of this program creates an X atom; it records every X
// error (a host without a handler of its own would be ended by the first).

#include "ZYVendorCalls.h"
#include "ZYVstPlugin.h"
#include "support/TestDataRoot.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
std::mutex errorLock;
std::vector<std::string> errors;

int recordError (Display* display, XErrorEvent* event)
{
    char text[128] = {};
    XGetErrorText (display, event->error_code, text, sizeof (text));
    const std::scoped_lock lock (errorLock);
    errors.push_back (std::string (text) + " from request " + std::to_string ((int) event->request_code));
    return 0;
}

std::vector<std::string> takeErrors()
{
    const std::scoped_lock lock (errorLock);
    return std::exchange (errors, {});
}

bool atomExists (Display* display, const char* name)
{
    return XInternAtom (display, name, True) != None;
}

// The child windows of a window.
std::vector<Window> childrenOf (Display* display, Window window)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> found;

    if (XQueryTree (display, window, &root, &parent, &children, &count) != 0 && children != nullptr)
    {
        found.assign (children, children + count);
        XFree (children);
    }

    return found;
}

// One of the plug-in's own calls.
ZYVendorCall vendorCall (ZYVstPlugin& plugin, ZYVendorOperation operation, const char* identity = nullptr,
                         int number = 0, std::string* text = nullptr)
{
    ZYVendorCall call;
    call.identity = identity;
    call.number = number;
    std::vector<char> buffer (text != nullptr ? 65536 : 0);
    call.text = buffer.empty() ? nullptr : buffer.data();
    call.capacity = (std::int64_t) buffer.size();
    EXPECT_EQ (plugin.dispatch (effVendorSpecific, zyVendorIndex, operation, &call), 1) << "call " << (int) operation;

    if (text != nullptr)
        text->assign (buffer.data(), (size_t) std::min<std::int64_t> (call.length, call.capacity - 1));

    return call;
}

// The lines of a list the plug-in gave back.
std::vector<std::string> linesOf (const std::string& list)
{
    std::vector<std::string> lines;
    size_t start = 0;

    while (start < list.size())
    {
        const auto end = std::min (list.find ('\n', start), list.size());
        lines.push_back (list.substr (start, end - start));
        start = end + 1;
    }

    return lines;
}

// The row of the entry whose shown text (before " [") ends with the text; -1 when none does.
int rowEndingWith (const std::vector<std::string>& entries, const std::string& text)
{
    for (size_t row = 0; row < entries.size(); ++row)
    {
        const auto shown = entries[row].substr (0, entries[row].rfind (" ["));

        if (shown.size() >= text.size() && shown.compare (shown.size() - text.size(), text.size(), text) == 0)
            return (int) row;
    }

    return -1;
}

// The host's loop: the editor's idle call and an audio block, until the
// condition holds (false when it still does not after a deadline far longer
// than any wait of a loaded machine).
template <typename Condition>
bool idleUntil (ZYVstPlugin& plugin, std::vector<std::vector<float>>& audio, Condition&& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);

    while (! condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return condition();

        plugin.dispatch (effEditIdle);
        plugin.process ({}, audio, 512);
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    return true;
}

TEST (EditorInHost, OpensAgainAndAgainInTheHostsWindowWithoutAWindowManagerWhileAPreviewPlays)
{
    // The demo tabla's library, with a program that plays it.
    TestDataRoot library;
    library.writeInstruments ("\"ZUVIDOD\", \"All\", \"73\"\r\n\"TABLA\", \"Percussion\", \"12\"\r\n");
    library.writePrograms ("\"TABLA\", \"C0..C10 C3 Click main\"\n");
    library.writeConstant ("Click", 0.25f, 0.004);
    library.bases().createDirectory();
    ASSERT_TRUE (
        juce::File (ZY_DEMO_BASES).getChildFile ("Tabla.hvb").copyFileTo (library.bases().getChildFile ("Tabla.hvb")));

    Display* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr) << "no X display";
    XSetErrorHandler (recordError);

    // No window manager, and nobody has made its atoms.
    ASSERT_FALSE (atomExists (display, "WM_STATE"));

    {
        ZYVstLibrary plugInFile (ZY_PLUGIN_PATH);
        // Loading the plug-in made the atoms JUCE reads.
        EXPECT_TRUE (atomExists (display, "WM_STATE"));
        EXPECT_TRUE (atomExists (display, "WM_PROTOCOLS"));

        ZYHostTransport transport;
        transport.tempo = 120.0;
        ZYVstPlugin plugin (plugInFile, transport);
        plugin.start();
        plugin.setProgram (1);
        std::vector<std::vector<float>> audio;

        // Preview the Patterns folder's Kaida at half the speed the plug-in chose.
        std::string folderText, itemText;
        vendorCall (plugin, zyVendorLoadFolderList, nullptr, 0, &folderText);
        const auto folder = rowEndingWith (linesOf (folderText), "Patterns");
        ASSERT_GE (folder, 0) << folderText;
        vendorCall (plugin, zyVendorSelectFolder, nullptr, folder, &itemText);
        const auto items = linesOf (itemText);
        const auto item = rowEndingWith (items, " : Kaida");
        ASSERT_GE (item, 0) << itemText;
        vendorCall (plugin, zyVendorSelectItem, items[(size_t) item].c_str(), 800);
        vendorCall (plugin, zyVendorPreview);
        const auto halved = vendorCall (plugin, zyVendorHalveSpeed);
        plugin.process ({}, audio, 512);

        // The host's window for the editor.
        const auto root = DefaultRootWindow (display);
        const auto hostWindow = XCreateSimpleWindow (display, root, 0, 0, 900, 740, 0, 0, 0);
        XMapWindow (display, hostWindow);
        XSync (display, False);

        ERect* rect = nullptr;
        plugin.dispatch (effEditGetRect, 0, 0, &rect);
        ASSERT_NE (rect, nullptr);
        const int width = rect->right - rect->left, height = rect->bottom - rect->top;
        EXPECT_EQ (width, 877);
        EXPECT_EQ (height, 719);

        for (int opening = 0; opening < 4; ++opening)
        {
            SCOPED_TRACE ("opening " + std::to_string (opening));
            EXPECT_EQ (plugin.dispatch (effEditOpen, 0, 0, (void*) hostWindow), 1);

            // The editor's window in the host's, mapped, at its size.
            const auto shown = idleUntil (plugin, audio, [&] {
                for (auto child : childrenOf (display, hostWindow))
                {
                    XWindowAttributes attributes {};

                    if (XGetWindowAttributes (display, child, &attributes) != 0 && attributes.map_state == IsViewable
                        && attributes.width == width && attributes.height == height)
                        return true;
                }

                return false;
            });
            EXPECT_TRUE (shown);

            // The preview plays on at its speed.
            const auto state = vendorCall (plugin, zyVendorGetState);
            EXPECT_EQ (state.state, 2);
            EXPECT_EQ (state.number, halved.number);

            plugin.dispatch (effEditClose);
            EXPECT_TRUE (idleUntil (plugin, audio, [&] { return childrenOf (display, hostWindow).empty(); }));
            XSync (display, False);

            const auto failed = takeErrors();
            EXPECT_TRUE (failed.empty()) << failed.front();
        }

        XDestroyWindow (display, hostWindow);
        XSync (display, False);
    }

    XCloseDisplay (display);
}
} // namespace
