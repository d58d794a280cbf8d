// The shell's headless GLES context on llvmpipe: set-up per API code, current-context
// handles, and the pbuffer as framebuffer 0.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstring>

#include "Platform/Shell/DeviceInfo.h"
#include "Platform/Shell/ShellGLES.h"

namespace
{
TEST(ShellGLES, AnES3ContextOnLlvmpipeWithThePbufferAsFramebufferZero)
{
    ASSERT_TRUE(SetupGLESContextFromShell(3));
    EXPECT_EQ(3, GetShellGLESContextAPI());
    EXPECT_EQ(kShellMainGLESContext, GetCurrentNativeGLESContext());
    EXPECT_NE(nullptr, strstr((const char*)glGetString(GL_RENDERER), "llvmpipe"));
    EXPECT_EQ(0, strncmp((const char*)glGetString(GL_VERSION), "OpenGL ES 3.", 12));

    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(GetShellGLESBackBufferWidth(), viewport[2]);
    EXPECT_EQ(GetShellGLESBackBufferHeight(), viewport[3]);

    GLint bits[3] = {};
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
    glReadPixels(3, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(255, pixel[0]);
    EXPECT_EQ(0, pixel[1]);
    EXPECT_EQ(255, pixel[3]);
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
}

TEST(ShellGLES, MakingTheMainContextOrNoneCurrent)
{
    ASSERT_TRUE(SetupGLESContextFromShell(3));
    ClearCurrentGLESContext();
    EXPECT_EQ(kShellNoGLESContext, GetCurrentNativeGLESContext());
    EXPECT_TRUE(IsShellGLESContextValid());
    ASSERT_TRUE(MakeMainGLESContextCurrent());
    EXPECT_EQ(kShellMainGLESContext, GetCurrentNativeGLESContext());
    bool recreated = true;
    EXPECT_TRUE(CheckShellGLESContext(&recreated));
    EXPECT_FALSE(recreated);

    const uint32_t presents = GetShellPresentCount();
    NotifyPresent();
    EXPECT_EQ(presents + 1, GetShellPresentCount());
}

TEST(ShellGLES, APICodeTwoGivesAnESContextAndOtherCodesNone)
{
    ASSERT_TRUE(SetupGLESContextFromShell(2));
    EXPECT_EQ(2, GetShellGLESContextAPI());
    EXPECT_EQ(0, strncmp((const char*)glGetString(GL_VERSION), "OpenGL ES ", 10));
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
    SetDeviceGenerationForTests(18);
    EXPECT_GT(GetPhysicalMemoryMB(), 0);
}
}
