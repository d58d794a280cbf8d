#include "Tests/Classes/XWindowPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "Tests/Classes/ChildProcess.h"

std::string StartXvfb(ChildProcess& server, const char* screen)
{
    if (!server.Start({"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"}) || !server.WaitForOutput("\n", 10000))
        return "";
    // Its number, on a line of its own (warnings may come before it).
    const std::string& output = server.Output();
    for (size_t at = 0; at < output.size();)
    {
        const size_t end = output.find('\n', at);
        const std::string line = output.substr(at, end - at);
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
            return ":" + line;
        at = end == std::string::npos ? end : end + 1;
    }
    return "";
}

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
