// The window's X connection watched. Left alone, Xlib ends the process (exit, from inside
// whichever call noticed) when its connection to the server breaks, Xlib's calls after a broken
// connection fault, and Mesa's software swap spins forever on one. The watch looks at the
// connection's socket itself before the window host lets SDL or Mesa near it, so that a server
// gone is seen first here; when Xlib sees it first all the same (inside one of SDL's calls), the
// watch's lost callback runs there instead of Xlib's exit, and must not return. Main thread only.
#pragma once

class ShellXConnectionWatch
{
public:
    using LostInsideXlib = void (*)(void* user);

    ShellXConnectionWatch() = default;
    ShellXConnectionWatch(const ShellXConnectionWatch&) = delete;
    ShellXConnectionWatch& operator=(const ShellXConnectionWatch&) = delete;

    // An Xlib display (Display*); null watches nothing. The watch must outlive the display.
    void Watch(void* display, LostInsideXlib lost, void* user);
    // Whether the server closed the connection (or Xlib found it broken); asks nothing of Xlib.
    bool IsLost();

private:
    static void OnXlibFoundConnectionBroken(struct _XDisplay* display, void* watch);

    int m_Socket = -1;
    bool m_Lost = false;
    LostInsideXlib m_LostInsideXlib = nullptr;
    void* m_User = nullptr;
};
