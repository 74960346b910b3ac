#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
Display* connection()
{
    static Display* display = XOpenDisplay (nullptr);
    return display;
}
} // namespace

bool XScreen::internWindowManagerAtoms()
{
    auto* display = connection();

    if (display == nullptr)
        return false;

    const char* const names[] = { "WM_PROTOCOLS",
                                  "WM_TAKE_FOCUS",
                                  "WM_DELETE_WINDOW",
                                  "_NET_WM_PING",
                                  "WM_CHANGE_STATE",
                                  "WM_STATE",
                                  "_NET_WM_WINDOW_TYPE",
                                  "_NET_WM_STATE",
                                  "_NET_WM_STATE_HIDDEN",
                                  "_NET_WM_STATE_FULLSCREEN",
                                  "_NET_FRAME_EXTENTS",
                                  "_NET_WORKAREA",
                                  "_MOTIF_WM_HINTS",
                                  "_WIN_HINTS",
                                  "KWM_WIN_DECORATION",
                                  "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
                                  "_NET_WM_ALLOWED_ACTIONS",
                                  "_NET_WM_WINDOW_TYPE_COMBO",
                                  "_NET_WM_WINDOW_TYPE_NORMAL",
                                  "_NET_WM_WINDOW_TYPE_DIALOG",
                                  "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                                  "_NET_WM_WINDOW_TYPE_TOOLTIP",
                                  "_NET_WM_STATE_SKIP_TASKBAR",
                                  "_NET_WM_STATE_ABOVE",
                                  "_NET_WM_ICON",
                                  "_NET_WM_PID",
                                  "_NET_ACTIVE_WINDOW",
                                  "_NET_WM_ACTION_MOVE",
                                  "_NET_WM_ACTION_RESIZE",
                                  "_NET_WM_ACTION_CLOSE",
                                  "_NET_WM_ACTION_MINIMIZE",
                                  "_NET_WM_ACTION_MAXIMIZE",
                                  "_NET_WM_ACTION_FULLSCREEN",
                                  "_NET_WM_NAME",
                                  "UTF8_STRING" };

    for (const auto* name : names)
        XInternAtom (display, name, False);

    XSync (display, False);
    return true;
}

std::vector<std::uint32_t> XScreen::grabWindow (unsigned long window, int width, int height)
{
    auto* display = connection();

    if (display == nullptr)
        return {};

    XSync (display, False);
    auto* image = XGetImage (display, (Window) window, 0, 0, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    std::vector<std::uint32_t> pixels ((size_t) (width * height));

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto p = XGetPixel (image, x, y);
            const auto r = (p & image->red_mask) >> 16, g = (p & image->green_mask) >> 8, b = p & image->blue_mask;
            pixels[(size_t) (y * width + x)] = 0xff000000u | (std::uint32_t) ((r << 16) | (g << 8) | b);
        }

    XDestroyImage (image);
    return pixels;
}
