#include "Platform/Shell/ShellXConnectionWatch.h"

#include <X11/Xlib.h>
#include <errno.h>
#include <sys/socket.h>

#include <cstdlib>

namespace
{
// Xlib's own report of a broken connection ends the process; this one leaves the end to the
// display's exit handler (Xlib's exit for a display nobody watches).
int LeaveTheEndToTheExitHandler(Display*)
{
    return 0;
}
}

void ShellXConnectionWatch::Watch(void* display, LostInsideXlib lost, void* user)
{
    m_Lost = false;
    m_Socket = -1;
    m_LostInsideXlib = lost;
    m_User = user;
    if (display == nullptr)
        return;
    Display* xDisplay = static_cast<Display*>(display);
    m_Socket = ConnectionNumber(xDisplay);
    XSetIOErrorHandler(&LeaveTheEndToTheExitHandler);
    XSetIOErrorExitHandler(xDisplay, &OnXlibFoundConnectionBroken, this);
}

bool ShellXConnectionWatch::IsLost()
{
    if (m_Lost || m_Socket < 0)
        return m_Lost;
    // The server's end closed: the socket reads as ended (or reset), whatever Xlib has buffered.
    char byte = 0;
    const ssize_t got = recv(m_Socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    m_Lost = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    return m_Lost;
}

void ShellXConnectionWatch::OnXlibFoundConnectionBroken(Display*, void* watch)
{
    ShellXConnectionWatch& self = *static_cast<ShellXConnectionWatch*>(watch);
    self.m_Lost = true;
    if (self.m_LostInsideXlib != nullptr)
        self.m_LostInsideXlib(self.m_User);
    // Xlib cannot be returned to.
    std::exit(EXIT_SUCCESS);
}
