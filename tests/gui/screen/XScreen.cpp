/*
 * Reads a window's pixels back from the X server for the screen tests. It uses one display
 * connection, opened on first use and kept for the program's life, and each function gives a
 * failure result when no server can be reached.
 */
#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
Display* connection()
{
    // This is opened once, on the first call, and never closed. A failed open stays null, so every
    // later call reports that no server is there.
    static Display* display = XOpenDisplay (nullptr);
    return display;
}
} // namespace

bool XScreen::available()
{
    return connection() != nullptr;
}

std::vector<std::uint32_t> XScreen::grabWindow (unsigned long window, int width, int height)
{
    auto* display = connection();

    if (display == nullptr)
        return {};

    // Waits until the server has handled every earlier request, so the image holds what was drawn
    // before this call.
    XSync (display, False);
    auto* image = XGetImage (display, (Window) window, 0, 0, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    std::vector<std::uint32_t> pixels ((size_t) (width * height));

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto p = XGetPixel (image, x, y);
            // With masks 0xff0000, 0xff00 and 0xff, a pixel 0x123456 gives red 0x12, green 0x34
            // and blue 0x56, stored as 0xff123456.
            const auto r = (p & image->red_mask) >> 16, g = (p & image->green_mask) >> 8, b = p & image->blue_mask;
            pixels[(size_t) (y * width + x)] = 0xff000000u | (std::uint32_t) ((r << 16) | (g << 8) | b);
        }

    XDestroyImage (image);
    return pixels;
}
