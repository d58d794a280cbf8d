#include "Tests/Classes/XWindowPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

bool ReadXWindowPixel(const std::string& display, int32_t x, int32_t y, uint32_t& rgb)
{
    Display* server = XOpenDisplay(display.c_str());
    if (server == nullptr)
        return false;
    Window root = DefaultRootWindow(server), parent = 0, *children = nullptr;
    unsigned int count = 0;
    bool read = false;
    if (XQueryTree(server, root, &root, &parent, &children, &count) != 0 && count == 1)
        if (XImage* image = XGetImage(server, children[0], x, y, 1, 1, AllPlanes, ZPixmap))
        {
            rgb = uint32_t(XGetPixel(image, 0, 0) & 0xFFFFFF);
            XDestroyImage(image);
            read = true;
        }
    if (children != nullptr)
        XFree(children);
    XCloseDisplay(server);
    return read;
}
