// The shell's headless GLES context on llvmpipe: set-up per API code, current-context
// handles, the pbuffer as framebuffer 0 and the headless screen's frame buffer.
#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include <cstring>
#include <thread>

#include "Platform/Shell/DeviceInfo.h"
#include "Platform/Shell/ShellGLES.h"

namespace
{
// A clear that reads back red shows the context really draws, beyond the handles and strings that
// say it exists.
TEST(ShellGLES, AnES3ContextOnLlvmpipeWithThePbufferAsFramebufferZero)
{
    // A failed set-up ends the test here, because every GL call below needs a current context.
    ASSERT_TRUE(SetupGLESContextFromShell(3));
    EXPECT_EQ(3, GetShellGLESContextAPI());
    EXPECT_EQ(kShellMainGLESContext, GetCurrentNativeGLESContext());
    // The renderer name comes from the driver, so this fails on a machine where another driver
    // serves the context.
    EXPECT_NE(nullptr, strstr((const char*)glGetString(GL_RENDERER), "llvmpipe"));
    EXPECT_EQ(0, strncmp((const char*)glGetString(GL_VERSION), "OpenGL ES 3.", 12));

    // GL sets a context's viewport to the size of the surface it is first made current with. With
    // no glViewport call in this test, the last two values therefore give the pbuffer's width and
    // height.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(GetShellGLESBackBufferWidth(), viewport[2]);
    EXPECT_EQ(GetShellGLESBackBufferHeight(), viewport[3]);

    GLint bits[3] = {};
    // The bit counts describe the frame buffer that is bound, so 0 has to be bound before they are
    // asked for.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_ALPHA_BITS, &bits[0]);
    glGetIntegerv(GL_DEPTH_BITS, &bits[1]);
    glGetIntegerv(GL_STENCIL_BITS, &bits[2]);
    EXPECT_EQ(8, bits[0]);
    EXPECT_EQ(24, bits[1]);
    EXPECT_EQ(8, bits[2]);

    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    // Reading one pixel waits for the clear to finish. The point (3, 4) has to lie inside the
    // pbuffer for the result to be defined.
    glReadPixels(3, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(255, pixel[0]);
    EXPECT_EQ(0, pixel[1]);
    EXPECT_EQ(255, pixel[3]);
    // GL keeps an error until it is read, so one check at the end covers the calls before it.
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
}

// The screen is an RGBA8 / depth 24 / stencil 8 frame buffer of the pbuffer's size, made again
// with each new context; an RGBA8 layer blitted into it arrives unchanged.
TEST(ShellGLES, TheHeadlessScreenIsAnRGBA8FrameBufferOfThePbuffersSize)
{
    for (int32_t apiCode : {2, 3})
    {
        // Each pass sets up a context of its own, so the screen's name and the layer are asked for
        // and made again inside the loop.
        ASSERT_TRUE(SetupGLESContextFromShell(apiCode));
        const GLuint screen = GetShellGLESHostFramebuffer();
        ASSERT_NE(0u, screen);
        glBindFramebuffer(GL_FRAMEBUFFER, screen);
        EXPECT_EQ((GLenum)GL_FRAMEBUFFER_COMPLETE, glCheckFramebufferStatus(GL_FRAMEBUFFER));
        GLint bits[4] = {};
        glGetIntegerv(GL_RED_BITS, &bits[0]);
        glGetIntegerv(GL_ALPHA_BITS, &bits[1]);
        glGetIntegerv(GL_DEPTH_BITS, &bits[2]);
        glGetIntegerv(GL_STENCIL_BITS, &bits[3]);
        EXPECT_EQ(8, bits[0]);
        EXPECT_EQ(8, bits[1]);
        EXPECT_EQ(24, bits[2]);
        EXPECT_EQ(8, bits[3]);

        // The layer takes the drawable's size, so the blit below copies pixel for pixel without
        // scaling.
        const int32_t width = GetShellGLESDrawableWidth(), height = GetShellGLESDrawableHeight();
        EXPECT_EQ(GetShellGLESBackBufferWidth(), width);
        GLuint layer = 0, layerFramebuffer = 0;
        glGenRenderbuffers(1, &layer);
        glBindRenderbuffer(GL_RENDERBUFFER, layer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(1, &layerFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, layerFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, layer);
        // These shares of 255 are whole numbers (0.2 gives 51, 0.4 gives 102, 0.6 gives 153, 0.8
        // gives 204), so the read below can ask for exact bytes.
        glClearColor(0.2f, 0.4f, 0.6f, 0.8f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Binding the layer as GL_FRAMEBUFFER made it both the read and the draw target. Replacing
        // the draw side alone leaves the layer as the blit's source.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screen);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Binds the screen for reading too. Without this glReadPixels would still read the layer,
        // and the test would pass whatever the blit did.
        glBindFramebuffer(GL_FRAMEBUFFER, screen);
        unsigned char pixel[4] = {};
        // The far corner is the last pixel of the blit, so it also shows that the copied area
        // reaches the full width and height.
        glReadPixels(width - 1, height - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(51, pixel[0]);
        EXPECT_EQ(102, pixel[1]);
        EXPECT_EQ(153, pixel[2]);
        EXPECT_EQ(204, pixel[3]);
        // Leaves framebuffer 0 bound and deletes the two objects made here; the screen belongs to
        // the shell and is left alone.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &layerFramebuffer);
        glDeleteRenderbuffers(1, &layer);
        EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
    }
}

TEST(ShellGLES, MakingTheMainContextOrNoneCurrent)
{
    ASSERT_TRUE(SetupGLESContextFromShell(3));
    // Clearing takes the context off this thread without destroying it: it still counts as valid,
    // and it is made current again below without another set-up.
    ClearCurrentGLESContext();
    EXPECT_EQ(kShellNoGLESContext, GetCurrentNativeGLESContext());
    EXPECT_TRUE(IsShellGLESContextValid());
    ASSERT_TRUE(MakeMainGLESContextCurrent());
    EXPECT_EQ(kShellMainGLESContext, GetCurrentNativeGLESContext());
    // Starts as true so that the false expected below has to be written by the call.
    bool recreated = true;
    EXPECT_TRUE(CheckShellGLESContext(&recreated));
    EXPECT_FALSE(recreated);

    // The count is compared with its earlier value, not with 1, because it may already have grown
    // before this test.
    const uint32_t presents = GetShellPresentCount();
    NotifyPresent();
    EXPECT_EQ(presents + 1, GetShellPresentCount());
}

// The main context reads as current only on the thread that made it current.
TEST(ShellGLES, TheCurrentContextIsOnlyTheCallingThreads)
{
    ASSERT_TRUE(SetupGLESContextFromShell(3));
    // Starts at the value that would be wrong, so the thread has to overwrite it. The join
    // finishes that write before it is read.
    uint64_t elsewhere = kShellMainGLESContext;
    std::thread([&] { elsewhere = GetCurrentNativeGLESContext(); }).join();
    EXPECT_EQ(kShellNoGLESContext, elsewhere);

    // EGL lets a context be current on one thread at a time, so this thread has to let go before
    // the other can take it.
    ClearCurrentGLESContext();
    bool madeCurrent = false;
    std::thread([&] {
        madeCurrent = MakeMainGLESContextCurrent();
        elsewhere = GetCurrentNativeGLESContext();
        // The worker lets go before it ends, or this thread could not take the context back below.
        ClearCurrentGLESContext();
    }).join();
    EXPECT_TRUE(madeCurrent);
    EXPECT_EQ(kShellMainGLESContext, elsewhere);
    EXPECT_EQ(kShellNoGLESContext, GetCurrentNativeGLESContext());
    ASSERT_TRUE(MakeMainGLESContextCurrent());
    EXPECT_EQ(kShellMainGLESContext, GetCurrentNativeGLESContext());
}

// Asking for the main context when it is already current does not ask EGL again: whatever came
// before (asked twice, cleared, a new context of another API, a turn on another thread), EGL's own
// current context is the shell's, and it draws.
TEST(ShellGLES, TheMainContextIsCurrentForEGLAfterEveryWayOfMakingItCurrent)
{
    // "before" runs on a fresh context of API 3, and "apiCode" is the API expected once it has
    // run. It is a plain function pointer, so the lambdas below capture nothing.
    struct Step
    {
        const char* what;
        int32_t apiCode;
        void (*before)();
    };
    const Step steps[] = {
        {"asked again while current", 3, [] {}},
        {"asked after a clear", 3, [] { ClearCurrentGLESContext(); }},
        {"asked after a context of the other API", 2, [] { ASSERT_TRUE(SetupGLESContextFromShell(2)); }},
        {"asked after another thread's turn", 3,
         [] {
             // A failed ASSERT here leaves this lambda and not the test; the checks in the loop
             // still run after it.
             ASSERT_TRUE(SetupGLESContextFromShell(3));
             ClearCurrentGLESContext();
             std::thread([] {
                 MakeMainGLESContextCurrent();
                 ClearCurrentGLESContext();
             }).join();
         }},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(SetupGLESContextFromShell(3));
        step.before();
        // The first call may have to bind the context, while the second finds it current already.
        // Both have to leave EGL in the same state.
        ASSERT_TRUE(MakeMainGLESContextCurrent());
        ASSERT_TRUE(MakeMainGLESContextCurrent());
        // Asks EGL itself, so a shell record that had drifted from the real binding would show
        // here.
        EXPECT_NE(EGL_NO_CONTEXT, eglGetCurrentContext());
        const char* version = (const char*)glGetString(GL_VERSION);
        ASSERT_NE(nullptr, version);
        EXPECT_EQ(step.apiCode, GetShellGLESContextAPI());
        // Compares the first ten characters and leaves the version number out, since a driver may
        // answer a request for ES 2 with a later compatible version.
        EXPECT_EQ(0, strncmp(version, "OpenGL ES ", 10)) << version;
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        unsigned char pixel[4] = {};
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(255, pixel[1]);
        EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
    }
    ASSERT_TRUE(SetupGLESContextFromShell(3));
}

TEST(ShellGLES, APICodeTwoGivesAnESContextAndOtherCodesNone)
{
    ASSERT_TRUE(SetupGLESContextFromShell(2));
    EXPECT_EQ(2, GetShellGLESContextAPI());
    EXPECT_EQ(0, strncmp((const char*)glGetString(GL_VERSION), "OpenGL ES ", 10));
    // Codes without a GLES context are refused by the return value. The test then sets up API 3
    // again instead of relying on what a refusal leaves behind.
    EXPECT_FALSE(SetupGLESContextFromShell(4));
    EXPECT_FALSE(SetupGLESContextFromShell(0));
    // Back to the player's usual context for the other tests.
    ASSERT_TRUE(SetupGLESContextFromShell(3));
    EXPECT_EQ(3, GetShellGLESContextAPI());
}

TEST(ShellGLES, DeviceGenerationAndMemory)
{
    EXPECT_EQ(18, GetDeviceGeneration());
    SetDeviceGenerationForTests(0);
    EXPECT_EQ(0, GetDeviceGeneration());
    // Puts back the value the first check expects, so that later tests and repeated runs find it.
    SetDeviceGenerationForTests(18);
    EXPECT_GT(GetPhysicalMemoryMB(), 0);
}
}
