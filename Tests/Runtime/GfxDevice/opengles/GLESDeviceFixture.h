// A GLES device on the test executable's EGL display, with the console it printed while it
// was created, and counting wrappers that the entry table can be pointed at: each counts its
// calls, keeps its last arguments and calls the real driver function.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"

namespace glestest
{
// Kept in a function-local static because the hook signature carries no user pointer. Being
// inline, the function yields one string shared by all translation units that include it.
inline std::string& Console()
{
    static std::string s_Console;
    return s_Console;
}

// Appends one formatted message to Console(). vsnprintf bounds the write, so a message longer than
// 8191 characters is cut there and still ends in a terminator.
inline bool CaptureConsole(int, const char* format, va_list args)
{
    char text[8192];
    vsnprintf(text, sizeof(text), format, args);
    Console() += text;
    return false;
}

// Creates the device for the renderer with the shell's API code, capturing the console.
inline GfxDeviceGLES* CreateDevice(GfxDeviceRenderer renderer, int32_t shellAPI)
{
    // Clearing first leaves only this creation's output in the string; text from an earlier device
    // is lost unless the test copied it.
    Console().clear();
    // The code has to be in place before the backend is created. It goes back to 0 afterwards, not
    // to whatever was set before the call.
    SetRenderingAPIFromShell(shellAPI);
    // The hook is installed only around the creation, so what the device prints later does not
    // reach Console().
    SetPrintConsoleHook(&CaptureConsole);
    GfxDevice* device = CreateBackendGfxDevice(renderer);
    SetPrintConsoleHook(nullptr);
    SetRenderingAPIFromShell(0);
    // The cast is unchecked: pass only renderers whose backend is a GfxDeviceGLES. A null result
    // stays null, which SetUp tests for.
    return static_cast<GfxDeviceGLES*>(device);
}

// Takes the pointer by reference and nulls it, so a second call with the same variable does
// nothing.
inline void DestroyDevice(GfxDevice*& device)
{
    if (device != nullptr)
        VORNA_DELETE(device, kMemGfxDevice);
    device = nullptr;
}

// Has no member initialisers, so Calls{} zeroes every field. A zero in a last* field is therefore
// ambiguous: lastBufferBaseIndex is 0 both before a call and after binding index 0, so read it
// together with its counter.
struct Calls
{
    int bindTexture, enable, disable, blendFunc, blendEquation, stencilFunc, stencilOp, stencilMask, polygonOffset,
        frontFace, cullFace, bindBuffer, bindBufferBase, bufferData, bufferSubData, useProgram, activeTexture,
        colorMask, depthFunc;
    // Only the newest argument survives: enabling GL_BLEND and then GL_DEPTH_TEST gives enable ==
    // 2 and lastEnable == GL_DEPTH_TEST.
    GLenum lastEnable, lastDisable, lastFrontFace, lastBufferTarget;
    GLfloat lastFactor, lastUnits;
    GLuint lastBufferBaseIndex, lastBufferBaseName;
};
inline Calls& Counts()
{
    static Calls s_Calls;
    return s_Calls;
}

// The real functions the wrappers forward to (taken from a loaded table).
struct RealFunctions
{
    // CountingEntryPoints fills these fields by position, so their order must match its
    // initialiser list. Several share a type, such as enable, disable and cullFace, and swapping
    // those would compile without complaint.
    decltype(&::glBindTexture) bindTexture;
    decltype(&::glEnable) enable;
    decltype(&::glDisable) disable;
    decltype(&::glBlendFuncSeparate) blendFunc;
    decltype(&::glBlendEquationSeparate) blendEquation;
    decltype(&::glStencilFuncSeparate) stencilFunc;
    decltype(&::glStencilOpSeparate) stencilOp;
    decltype(&::glStencilMask) stencilMask;
    decltype(&::glPolygonOffset) polygonOffset;
    decltype(&::glFrontFace) frontFace;
    decltype(&::glCullFace) cullFace;
    decltype(&::glBindBuffer) bindBuffer;
    decltype(&::glBindBufferBase) bindBufferBase;
    decltype(&::glBufferData) bufferData;
    decltype(&::glBufferSubData) bufferSubData;
    decltype(&::glUseProgram) useProgram;
    decltype(&::glActiveTexture) activeTexture;
    decltype(&::glColorMask) colorMask;
    decltype(&::glDepthFunc) depthFunc;
};
// Holds null pointers until a CountingEntryPoints is constructed, so the wrappers must not be
// called before that.
inline RealFunctions& Real()
{
    static RealFunctions s_Real;
    return s_Real;
}

// The table slots hold plain function pointers, so a wrapper cannot carry an object; it reaches
// its state through Counts() and Real().
inline void CountedBindTexture(GLenum t, GLuint n) { ++Counts().bindTexture; Real().bindTexture(t, n); }
inline void CountedEnable(GLenum c) { ++Counts().enable; Counts().lastEnable = c; Real().enable(c); }
inline void CountedDisable(GLenum c) { ++Counts().disable; Counts().lastDisable = c; Real().disable(c); }
inline void CountedBlendFunc(GLenum a, GLenum b, GLenum c, GLenum d) { ++Counts().blendFunc; Real().blendFunc(a, b, c, d); }
inline void CountedBlendEquation(GLenum a, GLenum b) { ++Counts().blendEquation; Real().blendEquation(a, b); }
inline void CountedStencilFunc(GLenum f, GLenum c, GLint r, GLuint m) { ++Counts().stencilFunc; Real().stencilFunc(f, c, r, m); }
inline void CountedStencilOp(GLenum f, GLenum a, GLenum b, GLenum c) { ++Counts().stencilOp; Real().stencilOp(f, a, b, c); }
inline void CountedStencilMask(GLuint m) { ++Counts().stencilMask; Real().stencilMask(m); }
inline void CountedPolygonOffset(GLfloat f, GLfloat u)
{
    ++Counts().polygonOffset;
    Counts().lastFactor = f;
    Counts().lastUnits = u;
    Real().polygonOffset(f, u);
}
inline void CountedFrontFace(GLenum m) { ++Counts().frontFace; Counts().lastFrontFace = m; Real().frontFace(m); }
inline void CountedCullFace(GLenum m) { ++Counts().cullFace; Real().cullFace(m); }
// Records glBindBuffer only. glBindBufferBase also changes the target's general binding, but
// leaves lastBufferTarget alone.
inline void CountedBindBuffer(GLenum t, GLuint n)
{
    ++Counts().bindBuffer;
    Counts().lastBufferTarget = t;
    Real().bindBuffer(t, n);
}
inline void CountedBindBufferBase(GLenum t, GLuint i, GLuint n)
{
    ++Counts().bindBufferBase;
    Counts().lastBufferBaseIndex = i;
    Counts().lastBufferBaseName = n;
    Real().bindBufferBase(t, i, n);
}
inline void CountedBufferData(GLenum t, GLsizeiptr s, const void* d, GLenum u) { ++Counts().bufferData; Real().bufferData(t, s, d, u); }
inline void CountedBufferSubData(GLenum t, GLintptr o, GLsizeiptr s, const void* d) { ++Counts().bufferSubData; Real().bufferSubData(t, o, s, d); }
inline void CountedUseProgram(GLuint p) { ++Counts().useProgram; Real().useProgram(p); }
inline void CountedActiveTexture(GLenum u) { ++Counts().activeTexture; Real().activeTexture(u); }
inline void CountedColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) { ++Counts().colorMask; Real().colorMask(r, g, b, a); }
inline void CountedDepthFunc(GLenum f) { ++Counts().depthFunc; Real().depthFunc(f); }

// Points the table's slots at the wrappers; Restore puts the real functions back.
class CountingEntryPoints
{
public:
    // Only one instance may be live at a time: a second would save the wrappers as the real
    // functions, and each wrapper would then call itself without end.
    explicit CountingEntryPoints(ApiGLES& api) : m_Api(api)
    {
        RealFunctions& r = Real();
        // Saved before any slot is overwritten, since the wrappers forward through this copy.
        r = RealFunctions{api.glBindTexture, api.glEnable, api.glDisable, api.glBlendFuncSeparate,
                          api.glBlendEquationSeparate, api.glStencilFuncSeparate, api.glStencilOpSeparate,
                          api.glStencilMask, api.glPolygonOffset, api.glFrontFace, api.glCullFace, api.glBindBuffer,
                          api.glBindBufferBase, api.glBufferData, api.glBufferSubData, api.glUseProgram,
                          api.glActiveTexture, api.glColorMask, api.glDepthFunc};
        // Only calls made through this table are counted; a direct call to the GL function
        // bypasses the wrapper.
        api.glBindTexture = &CountedBindTexture;
        api.glEnable = &CountedEnable;
        api.glDisable = &CountedDisable;
        api.glBlendFuncSeparate = &CountedBlendFunc;
        api.glBlendEquationSeparate = &CountedBlendEquation;
        api.glStencilFuncSeparate = &CountedStencilFunc;
        api.glStencilOpSeparate = &CountedStencilOp;
        api.glStencilMask = &CountedStencilMask;
        api.glPolygonOffset = &CountedPolygonOffset;
        api.glFrontFace = &CountedFrontFace;
        api.glCullFace = &CountedCullFace;
        api.glBindBuffer = &CountedBindBuffer;
        api.glBindBufferBase = &CountedBindBufferBase;
        api.glBufferData = &CountedBufferData;
        api.glBufferSubData = &CountedBufferSubData;
        api.glUseProgram = &CountedUseProgram;
        api.glActiveTexture = &CountedActiveTexture;
        api.glColorMask = &CountedColorMask;
        api.glDepthFunc = &CountedDepthFunc;
        Reset();
    }
    // Writes through the stored reference, so the table must outlive this object.
    ~CountingEntryPoints()
    {
        const RealFunctions& r = Real();
        m_Api.glBindTexture = r.bindTexture;
        m_Api.glEnable = r.enable;
        m_Api.glDisable = r.disable;
        m_Api.glBlendFuncSeparate = r.blendFunc;
        m_Api.glBlendEquationSeparate = r.blendEquation;
        m_Api.glStencilFuncSeparate = r.stencilFunc;
        m_Api.glStencilOpSeparate = r.stencilOp;
        m_Api.glStencilMask = r.stencilMask;
        m_Api.glPolygonOffset = r.polygonOffset;
        m_Api.glFrontFace = r.frontFace;
        m_Api.glCullFace = r.cullFace;
        m_Api.glBindBuffer = r.bindBuffer;
        m_Api.glBindBufferBase = r.bindBufferBase;
        m_Api.glBufferData = r.bufferData;
        m_Api.glBufferSubData = r.bufferSubData;
        m_Api.glUseProgram = r.useProgram;
        m_Api.glActiveTexture = r.activeTexture;
        m_Api.glColorMask = r.colorMask;
        m_Api.glDepthFunc = r.depthFunc;
    }
    // Leaves the wrappers in place, so a test can call it after its preparation and count just the
    // step that follows.
    void Reset() { Counts() = Calls{}; }

private:
    ApiGLES& m_Api;
};
}

// Every test starts with a fresh ES 3 device (shell API code 3: context level 2; a fixture may
// ask for another code).
class GLESDeviceTest : public GLESContextTest
{
protected:
    // Called from SetUp rather than a constructor, so a derived fixture's override takes effect.
    virtual int32_t ShellAPI() const { return 3; }
    void SetUp() override
    {
        // The context must be current before the device is created and before glGetError is used.
        GLESContextTest::SetUp();
        m_Device = glestest::CreateDevice(GfxDeviceRenderer::OpenGLES3x, ShellAPI());
        // A failure here skips the test body, but TearDown still runs, with a null m_Device.
        ASSERT_NE(nullptr, m_Device);
        ASSERT_EQ((GLenum)GL_NO_ERROR, glGetError()) << "creating the device";
    }
    void TearDown() override
    {
        // DestroyDevice needs a GfxDevice* variable to bind to, so it nulls this copy and m_Device
        // is cleared separately.
        GfxDevice* device = m_Device;
        glestest::DestroyDevice(device);
        m_Device = nullptr;
        EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError()) << "the test or the device's teardown";
    }
    // Valid only between SetUp and TearDown; derived fixtures must release their resources before
    // calling this class's TearDown.
    GfxDeviceGLES& Device() { return *m_Device; }
    ApiGLES& Api() { return m_Device->GetApi(); }

    GfxDeviceGLES* m_Device = nullptr;
};
