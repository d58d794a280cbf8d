/*
 * Provides the shell's one OpenGL ES context, either from a window host's callbacks or, without a
 * host, from a surfaceless EGL display with a pbuffer and a frame buffer object as the screen.
 * SetupGLESContextFromShell makes or reuses the context and makes it current; NotifyPresent then
 * runs per frame, through a handler or a plain swap. Both paths share s_ShellGLES, and a set host
 * takes precedence in the context calls. Which surfaceless context is current is remembered per
 * thread, so make-current calls have to go through the helpers here.
 */
#include "Platform/Shell/ShellGLES.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <stdlib.h>

#include "Platform/Shell/ShellStateFlags.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
struct ShellGLESState
{
    // Opened once and kept when the context is rebuilt for another API; only the shutdown closes
    // it.
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    // The headless screen: a frame buffer of the pbuffer's size and format order (RGBA8, depth
    // 24, stencil 8). The pbuffer's own buffer is stored in the opposite channel order, so a blit
    // into it converts every pixel (about 11 ms of llvmpipe's time a 1136 x 640 frame), where a
    // blit between two RGBA8 buffers is a copy (about 1 ms).
    GLuint hostFramebuffer = 0;
    GLuint hostRenderbuffers[2] = {};
    // The pbuffer's size, fixed when it was made (read once instead of from EGL every present).
    EGLint surfaceWidth = 0;
    EGLint surfaceHeight = 0;
    // 2 or 3 while a surfaceless context exists, otherwise 0.
    int32_t apiCode = 0;
    // The size for the next pbuffer. Changing it does not resize one that already exists.
    int32_t width = 1024;
    int32_t height = 768;
    uint32_t presentCount = 0;
    ShellPresentHandler presentHandler = nullptr;
    // Not owned. The pointer is used on later calls, so the host must stay alive until another
    // one, or null, is set.
    const ShellGLESHost* host = nullptr;
    // The API code the host last made a context for; 0 means it has none yet, which is how the
    // host path tests for a context.
    int32_t hostApiCode = 0;
    bool swapIntervalSet = false;
};

ShellGLESState s_ShellGLES;
// The surfaceless context this thread made current through the shell, so that the per-frame
// checks need not ask EGL. A window host's context calls replace it (the host makes its own
// context current).
thread_local EGLContext t_CurrentContext = EGL_NO_CONTEXT;

// The one place that calls eglMakeCurrent, which keeps the thread's remembered context in step
// with EGL. A failed call leaves the remembered one unchanged.
bool ShellGLESMakeCurrent(EGLSurface surface, EGLContext context)
{
    if (!eglMakeCurrent(s_ShellGLES.display, surface, surface, context))
        return false;
    t_CurrentContext = context;
    return true;
}

bool ShellGLESContextIsCurrent()
{
    // The first test is needed because with no context made both sides of the second are
    // EGL_NO_CONTEXT and would compare equal.
    return s_ShellGLES.context != EGL_NO_CONTEXT && t_CurrentContext == s_ShellGLES.context;
}

void ShellGLESReportFailure(const char* what)
{
    LogMessage(FormatString("EGL: %s failed (error 0x%04X)", what, (unsigned)eglGetError()).c_str(), 0, __FILE__,
               __LINE__, kLogModeError);
}

bool ShellGLESOpenDisplay()
{
    if (s_ShellGLES.display != EGL_NO_DISPLAY)
        return true;
    // The headless shell renders on Mesa's software rasteriser even where a GPU render node
    // exists, so every machine gives the same pixels; an explicit setting is kept.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
    {
        ShellGLESReportFailure("opening the surfaceless display");
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor))
    {
        ShellGLESReportFailure("eglInitialize");
        return false;
    }
    // eglGetPlatformDisplay belongs to EGL 1.5. Version 1.4 is refused; 1.5 and 2.0 pass.
    if (major < 1 || (major == 1 && minor < 5))
    {
        LogMessage(FormatString("EGL: version %d.%d is older than 1.5", major, minor).c_str(), 0, __FILE__, __LINE__,
                   kLogModeError);
        // Terminated here because the display has not been stored yet, so the shutdown would not
        // find it.
        eglTerminate(display);
        return false;
    }
    // Stored only after the checks pass, so a failed opening is tried afresh on the next call.
    s_ShellGLES.display = display;
    return true;
}

// Also cleans up a half-made context, as each part is tested before it is released. The display,
// the requested size and the present count survive.
void ShellGLESDestroyContext()
{
    if (s_ShellGLES.display == EGL_NO_DISPLAY)
        return;
    // The frame buffer and renderbuffers belong to the context, which must be current for GL to
    // delete them. If it cannot be made current they are left to go with the context.
    if (s_ShellGLES.hostFramebuffer != 0 && ShellGLESMakeCurrent(s_ShellGLES.surface, s_ShellGLES.context))
    {
        glDeleteFramebuffers(1, &s_ShellGLES.hostFramebuffer);
        glDeleteRenderbuffers(2, s_ShellGLES.hostRenderbuffers);
    }
    s_ShellGLES.hostFramebuffer = 0;
    s_ShellGLES.hostRenderbuffers[0] = s_ShellGLES.hostRenderbuffers[1] = 0;
    // Released before the destroy calls, since EGL puts off destroying a surface or context that
    // is still current.
    ShellGLESMakeCurrent(EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (s_ShellGLES.surface != EGL_NO_SURFACE)
        eglDestroySurface(s_ShellGLES.display, s_ShellGLES.surface);
    if (s_ShellGLES.context != EGL_NO_CONTEXT)
        eglDestroyContext(s_ShellGLES.display, s_ShellGLES.context);
    s_ShellGLES.surface = EGL_NO_SURFACE;
    s_ShellGLES.context = EGL_NO_CONTEXT;
    s_ShellGLES.surfaceWidth = s_ShellGLES.surfaceHeight = 0;
    s_ShellGLES.apiCode = 0;
    // The swap interval has to be set again for the next surface.
    s_ShellGLES.swapIntervalSet = false;
}

// Needs an open display. Makes the pbuffer and context but leaves them not current.
bool ShellGLESCreateContext(int32_t apiCode)
{
    if (!eglBindAPI(EGL_OPENGL_ES_API))
    {
        ShellGLESReportFailure("eglBindAPI");
        return false;
    }
    const EGLint renderable = apiCode == 3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, renderable,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLint count = 0;
    // eglChooseConfig can succeed and still match nothing, so the count is checked as well.
    if (!eglChooseConfig(s_ShellGLES.display, configAttributes, &s_ShellGLES.config, 1, &count) || count < 1)
    {
        ShellGLESReportFailure("choosing an RGBA8 / depth 24 / stencil 8 pbuffer configuration");
        return false;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, s_ShellGLES.width, EGL_HEIGHT, s_ShellGLES.height, EGL_NONE};
    s_ShellGLES.surface = eglCreatePbufferSurface(s_ShellGLES.display, s_ShellGLES.config, surfaceAttributes);
    if (s_ShellGLES.surface == EGL_NO_SURFACE)
    {
        ShellGLESReportFailure("eglCreatePbufferSurface");
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, apiCode == 3 ? 3 : 2, EGL_CONTEXT_MINOR_VERSION, 0,
                                        EGL_NONE};
    s_ShellGLES.context = eglCreateContext(s_ShellGLES.display, s_ShellGLES.config, EGL_NO_CONTEXT, contextAttributes);
    if (s_ShellGLES.context == EGL_NO_CONTEXT)
    {
        // Reported before the clean-up, whose own EGL calls would overwrite the error code.
        ShellGLESReportFailure("eglCreateContext");
        ShellGLESDestroyContext();
        return false;
    }
    s_ShellGLES.apiCode = apiCode;
    return true;
}

// Made once the new context is current; false (logged) when GL cannot complete it.
bool ShellGLESCreateHostFramebuffer()
{
    // Takes the size from the surface itself, so the frame buffer matches the pbuffer even if the
    // requested size changes later.
    EGLint width = 0, height = 0;
    eglQuerySurface(s_ShellGLES.display, s_ShellGLES.surface, EGL_WIDTH, &width);
    eglQuerySurface(s_ShellGLES.display, s_ShellGLES.surface, EGL_HEIGHT, &height);
    s_ShellGLES.surfaceWidth = width;
    s_ShellGLES.surfaceHeight = height;
    glGenRenderbuffers(2, s_ShellGLES.hostRenderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, s_ShellGLES.hostRenderbuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, s_ShellGLES.hostRenderbuffers[1]);
    // One renderbuffer serves depth and stencil, hence the combined attachment below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &s_ShellGLES.hostFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, s_ShellGLES.hostFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s_ShellGLES.hostRenderbuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s_ShellGLES.hostRenderbuffers[1]);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Leaves the default frame buffer bound whatever the status. On failure the objects stay for
    // the caller to remove with ShellGLESDestroyContext.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE)
        return true;
    LogMessage(FormatString("EGL: the headless screen's frame buffer is incomplete (status 0x%04X)", (unsigned)status).c_str(), 0,
               __FILE__, __LINE__, kLogModeError);
    return false;
}
}

void SetShellGLESBackBufferSize(int32_t width, int32_t height)
{
    // Both sides must be positive or neither is taken: 0 x 768 leaves the old size whole.
    if (width > 0 && height > 0)
    {
        s_ShellGLES.width = width;
        s_ShellGLES.height = height;
    }
}

int32_t GetShellGLESBackBufferWidth()
{
    return s_ShellGLES.width;
}

int32_t GetShellGLESBackBufferHeight()
{
    return s_ShellGLES.height;
}

void SetShellGLESHost(const ShellGLESHost* host)
{
    s_ShellGLES.host = host;
    // A new host has no context from the shell yet, so the next setup asks it for one. A
    // surfaceless context made earlier is not destroyed here.
    s_ShellGLES.hostApiCode = 0;
    // The variable is thread-local, so this clears it for the calling thread only.
    t_CurrentContext = EGL_NO_CONTEXT;
}

bool SetupGLESContextFromShell(int32_t apiCode)
{
    if (apiCode != 2 && apiCode != 3)
    {
        LogMessage(FormatString("The shell has no OpenGL ES context for API code %d", apiCode).c_str(), 0, __FILE__,
                   __LINE__, kLogModeError);
        return false;
    }
    if (const ShellGLESHost* host = s_ShellGLES.host)
    {
        t_CurrentContext = EGL_NO_CONTEXT;
        // Calling again with the same code only makes the context current; a new code asks the
        // host for another. If that fails, the old code stays recorded.
        if (s_ShellGLES.hostApiCode != apiCode)
        {
            if (!host->createContext(apiCode))
                return false;
            s_ShellGLES.hostApiCode = apiCode;
        }
        return MakeMainGLESContextCurrent();
    }
    if (!ShellGLESOpenDisplay())
        return false;
    // Going from 2 to 3 or back needs a new configuration and context; the display is reused.
    if (s_ShellGLES.context != EGL_NO_CONTEXT && s_ShellGLES.apiCode != apiCode)
        ShellGLESDestroyContext();
    if (s_ShellGLES.context != EGL_NO_CONTEXT)
        return MakeMainGLESContextCurrent();
    // The context must be current before the frame buffer is made, because that step issues GL
    // calls.
    if (!ShellGLESCreateContext(apiCode) || !MakeMainGLESContextCurrent())
        return false;
    if (ShellGLESCreateHostFramebuffer())
        return true;
    // Without this the next setup would find a context and return early, with no usable frame
    // buffer behind it.
    ShellGLESDestroyContext();
    return false;
}

bool MakeMainGLESContextCurrent()
{
    if (s_ShellGLES.host != nullptr)
    {
        t_CurrentContext = EGL_NO_CONTEXT;
        // The host is asked on every call, as nothing here tracks which context it has current.
        return s_ShellGLES.hostApiCode != 0 && s_ShellGLES.host->makeCurrent();
    }
    if (s_ShellGLES.context == EGL_NO_CONTEXT)
        return false;
    // Every frame without a main display surface asks for the context: once current on this thread
    // (only the shell makes contexts current), EGL is not asked again.
    if (ShellGLESContextIsCurrent())
        return true;
    if (!ShellGLESMakeCurrent(s_ShellGLES.surface, s_ShellGLES.context))
    {
        ShellGLESReportFailure("eglMakeCurrent");
        return false;
    }
    return true;
}

void ClearCurrentGLESContext()
{
    // Cleared for both paths, so the next request on this thread goes to EGL or the host again.
    t_CurrentContext = EGL_NO_CONTEXT;
    if (s_ShellGLES.host != nullptr)
        s_ShellGLES.host->clearCurrent();
    else if (s_ShellGLES.display != EGL_NO_DISPLAY)
        ShellGLESMakeCurrent(EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool CheckShellGLESContext(bool* recreated)
{
    // The flag may be null. It is set to false in all cases, since this call does not rebuild a
    // context.
    if (recreated != nullptr)
        *recreated = false;
    return IsShellGLESContextValid();
}

// Valid means that a context exists, not that it is current on this thread.
bool IsShellGLESContextValid()
{
    if (s_ShellGLES.host != nullptr)
        return s_ShellGLES.hostApiCode != 0;
    return s_ShellGLES.context != EGL_NO_CONTEXT;
}

uint64_t GetCurrentNativeGLESContext()
{
    // Answers one of two constants rather than a native handle; MakeShellGLESContextCurrent takes
    // the same two back.
    if (s_ShellGLES.host != nullptr)
        return s_ShellGLES.hostApiCode != 0 && s_ShellGLES.host->isCurrent() ? kShellMainGLESContext : kShellNoGLESContext;
    if (ShellGLESContextIsCurrent())
        return kShellMainGLESContext;
    return kShellNoGLESContext;
}

int32_t GetShellGLESContextAPI()
{
    if (s_ShellGLES.host != nullptr)
        return s_ShellGLES.hostApiCode;
    return s_ShellGLES.apiCode;
}

void NotifyPresent()
{
    const ShellStateFlags& flags = GetShellStateFlags();
    // A suppressed present is not counted either.
    if (flags.presentSuppressed || flags.inactiveOrQuitting)
        return;
    // A handler replaces the swap. One that still wants the buffers swapped must call
    // SwapShellGLESBuffers itself.
    if (s_ShellGLES.presentHandler != nullptr)
        s_ShellGLES.presentHandler();
    else
        SwapShellGLESBuffers();
    ++s_ShellGLES.presentCount;
}

bool MakeShellGLESContextCurrent(uint64_t context)
{
    if (context == kShellNoGLESContext)
    {
        ClearCurrentGLESContext();
        return true;
    }
    // A value other than the two constants gives false and leaves the current context alone.
    return context == kShellMainGLESContext && MakeMainGLESContextCurrent();
}

void SetShellPresentHandler(ShellPresentHandler handler)
{
    s_ShellGLES.presentHandler = handler;
}

void SwapShellGLESBuffers()
{
    if (s_ShellGLES.host != nullptr)
    {
        if (s_ShellGLES.hostApiCode != 0)
            s_ShellGLES.host->swap();
        return;
    }
    // Swapping needs the context current on the calling thread; from another thread the call does
    // nothing.
    if (!ShellGLESContextIsCurrent())
        return;
    if (!s_ShellGLES.swapIntervalSet)
    {
        // Interval 0 keeps the swap from waiting for a display refresh. EGL applies it to the
        // current context's surface, so it is set at the first swap rather than at creation.
        eglSwapInterval(s_ShellGLES.display, 0);
        s_ShellGLES.swapIntervalSet = true;
    }
    eglSwapBuffers(s_ShellGLES.display, s_ShellGLES.surface);
}

namespace
{
// The host's default frame buffer as it is: the window's drawable, or the pbuffer EGL made
// (its size was fixed when it was made, whatever the back-buffer size says since).
void ShellGLESDrawableSize(int32_t& width, int32_t& height)
{
    // The requested size is the fallback. With a pbuffer made at 1024 x 768 and a size later set
    // to 1136 x 640, the answer stays 1024 x 768 until the context is rebuilt.
    width = s_ShellGLES.width;
    height = s_ShellGLES.height;
    if (s_ShellGLES.host != nullptr)
    {
        s_ShellGLES.host->drawableSize(width, height);
        return;
    }
    if (s_ShellGLES.surface != EGL_NO_SURFACE && s_ShellGLES.surfaceWidth > 0 && s_ShellGLES.surfaceHeight > 0)
    {
        width = s_ShellGLES.surfaceWidth;
        height = s_ShellGLES.surfaceHeight;
    }
}
}

uint32_t GetShellGLESHostFramebuffer()
{
    // 0 is GL's default frame buffer: the window's own with a host, and also the answer before a
    // surfaceless setup.
    return s_ShellGLES.host != nullptr ? 0 : s_ShellGLES.hostFramebuffer;
}

int32_t GetShellGLESDrawableWidth()
{
    int32_t width = 0, height = 0;
    ShellGLESDrawableSize(width, height);
    return width;
}

int32_t GetShellGLESDrawableHeight()
{
    int32_t width = 0, height = 0;
    ShellGLESDrawableSize(width, height);
    return height;
}

uint32_t GetShellPresentCount()
{
    return s_ShellGLES.presentCount;
}

void ShutdownShellGLES()
{
    // The host's context is released but not destroyed here; the zeroed code makes a later setup
    // ask for a new one.
    if (s_ShellGLES.host != nullptr)
    {
        s_ShellGLES.host->clearCurrent();
        s_ShellGLES.hostApiCode = 0;
    }
    // Runs with a host too, since a surfaceless context may date from before the host was set. It
    // must precede eglTerminate, as it still uses the display.
    ShellGLESDestroyContext();
    if (s_ShellGLES.display != EGL_NO_DISPLAY)
        eglTerminate(s_ShellGLES.display);
    // Lets a later setup open the display again.
    s_ShellGLES.display = EGL_NO_DISPLAY;
}
