// Entry-point loading on llvmpipe, whole-name extension matching, "no-extensions" and the
// error report limit. Driver strings and errors are injected through the entry table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"

namespace
{
// Tests built on this fixture load a fresh entry table from the real driver, while the plain tests
// put fake functions into the table or check pure lookups. The fakes have fixed GL or logging
// signatures, so they take their input from file-level variables and leave results there. A test
// therefore sets those variables before the call it checks. Command-line switches are put in place
// by a scoped object before the code that reads them runs.
class ApiGLESTest : public GLESContextTest
{
};

TEST_F(ApiGLESTest, LoadsTheCoreAndDebugFunctionsOfLlvmpipe)
{
    ApiGLES api;
    api.LoadEntryPoints(kGLES30);
    ASSERT_NE(nullptr, api.glGetString);
    EXPECT_NE(nullptr, strstr(GLES::GetDriverString(api, 1), "llvmpipe"));
    // Only the 13 characters of "OpenGL ES 3.2" are compared, so driver text after the version
    // does not matter.
    EXPECT_EQ(0, strncmp(GLES::GetDriverString(api, 2), "OpenGL ES 3.2", 13));
    EXPECT_NE(nullptr, api.glBindTexture);
    // The level asked for is kGLES30, yet functions that became core in ES 3.2 must be loaded too
    // when the driver has them.
    EXPECT_NE(nullptr, api.glDrawElementsInstancedBaseVertex);
    EXPECT_NE(nullptr, api.glCopyImageSubData);
    EXPECT_NE(nullptr, api.glBlendBarrier);
    ASSERT_TRUE(GLES::HasExtension(api, "GL_KHR_debug"));
    EXPECT_NE(nullptr, api.glDebugMessageControl);
    EXPECT_NE(nullptr, api.glPushDebugGroup);

    // Whatever filled the multisample storage slot must really allocate storage.
    ASSERT_NE(nullptr, api.glRenderbufferStorageMultisample);
    GLuint renderbuffer = 0;
    api.glGenRenderbuffers(1, &renderbuffer);
    api.glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    api.glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, 16, 16);
    // A non-null pointer alone would not show that the right function was loaded, so the sample
    // count is read back from the renderbuffer itself.
    GLint samples = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
    EXPECT_EQ(4, samples);
    api.glDeleteRenderbuffers(1, &renderbuffer);
    EXPECT_EQ((GLenum)GL_NO_ERROR, api.glGetError());
}

TEST_F(ApiGLESTest, ExtensionsListedByIndexMatchWholeNames)
{
    ApiGLES api;
    api.LoadEntryPoints(kGLES30);
    EXPECT_TRUE(GLES::HasExtension(api, "GL_OES_texture_float"));
    // This is the beginning of GL_OES_texture_float, found just above, so a plain prefix or
    // substring search would wrongly accept it.
    EXPECT_FALSE(GLES::HasExtension(api, "GL_OES_texture"));
    EXPECT_FALSE(GLES::HasExtension(api, "GL_VORNA_not_an_extension"));
    const core::string all = GLES::GetExtensionString(api);
    // The list starts with a space, so a search for a space followed by a name cannot hit the
    // middle of a longer word.
    EXPECT_EQ(' ', all[0]);
    EXPECT_NE(std::string::npos, std::string(all.c_str()).find(" GL_KHR_debug"));
}

// What the fake glGetString returns for GL_EXTENSIONS; it may be null, which has to count as an
// empty list.
const char* s_FakeExtensionList = nullptr;
const GLubyte* ApiGLESTestsFakeGetString(GLenum name)
{
    return name == GL_EXTENSIONS ? (const GLubyte*)s_FakeExtensionList : (const GLubyte*)"fake";
}

// In the second case the text first matches at offset 0, where an underscore follows and rules it
// out; the search must go on to the whole name at offset 15. In the fourth case the match at
// offset 1 fails because an X stands before it.
TEST(ApiGLESStrings, TheLevelOneListMatchesOnlyWholeNames)
{
    struct Case
    {
        const char* list;
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {"GL_EXT_foo_bar", "GL_EXT_foo", false},
        {"GL_EXT_foo_bar GL_EXT_foo", "GL_EXT_foo", true},
        {"GL_EXT_foo_bar GL_EXT_foo ", "GL_EXT_foo", true},
        {"XGL_EXT_foo GL_OES_x", "GL_EXT_foo", false},
        {"GL_OES_x GL_EXT_foo", "GL_EXT_foo", true},
        {"", "GL_EXT_foo", false},
        {nullptr, "GL_EXT_foo", false},
    };
    ApiGLES api;
    // At this level extensions come as one string from glGetString, the only entry filled in here;
    // the indexed lookup used at kGLES30 would need others.
    api.SetContextLevel(kGLES20);
    api.glGetString = ApiGLESTestsFakeGetString;
    for (const Case& c : cases)
    {
        s_FakeExtensionList = c.list;
        EXPECT_EQ(c.found, GLES::HasExtension(api, c.name)) << (c.list ? c.list : "(null)");
    }
}

TEST_F(ApiGLESTest, NoExtensionsSwitchTurnsEveryExtensionOff)
{
    // The switch must be in place before LoadEntryPoints. Its mixed case shows that letter case is
    // ignored, and core functions such as glBindTexture still load.
    ScopedGLESTestCommandLine commandLine({"player", "-No-Extensions"});
    ApiGLES api;
    api.LoadEntryPoints(kGLES30);
    EXPECT_FALSE(GLES::HasExtension(api, "GL_KHR_debug"));
    EXPECT_EQ(nullptr, api.glDebugMessageControl);
    EXPECT_EQ(nullptr, api.glLabelObjectEXT);
    EXPECT_NE(nullptr, api.glBindTexture);
}

// Errors the fake has yet to report. Each call takes one off, as reading a GL error flag clears
// it.
int s_PendingErrors = 0;
GLenum ApiGLESTestsFakeGetError()
{
    if (s_PendingErrors == 0)
        return GL_NO_ERROR;
    --s_PendingErrors;
    return GL_INVALID_VALUE;
}

std::vector<std::string> s_LoggedLines;
void ApiGLESTestsCollectLog(const char* message, const char*, LogType, bool)
{
    s_LoggedLines.push_back(message);
}
std::string s_ConsoleText;
bool ApiGLESTestsCollectConsole(int, const char* format, va_list args)
{
    // vsnprintf cuts longer text to fit and still terminates it. The pieces are joined in one
    // string, so a message can be found however many prints it came in.
    char text[256];
    vsnprintf(text, sizeof(text), format, args);
    s_ConsoleText += text;
    return false;
}

// The eleventh error takes the count past 10: it is still logged, then the notice is printed and
// reading stops, leaving 12 - 11 = 1 pending. The notice is looked for in the console text, not
// among the logged lines.
TEST(ApiGLESErrors, TwelvePendingErrorsGiveElevenReportsAndTheNotice)
{
    ApiGLES api;
    api.glGetError = ApiGLESTestsFakeGetError;
    s_PendingErrors = 12;
    s_LoggedLines.clear();
    s_ConsoleText.clear();
    RegisterLogMessageCallback(ApiGLESTestsCollectLog);
    SetPrintConsoleHook(ApiGLESTestsCollectConsole);
    GLES::CheckErrors(api, "Plugin", __FILE__, __LINE__);
    // Both hooks come off before the assertions, since a failing ASSERT leaves the test at once
    // and would keep them installed for later tests.
    SetPrintConsoleHook(nullptr);
    UnregisterLogMessageCallback(ApiGLESTestsCollectLog);

    ASSERT_EQ(11u, s_LoggedLines.size());
    EXPECT_EQ("Plugin: GL_INVALID_VALUE: Numeric argument out of range", s_LoggedLines[0]);
    EXPECT_NE(std::string::npos, s_ConsoleText.find("GLES: error count exceeds 10, stop reporting errors\n"));
    EXPECT_EQ(1, s_PendingErrors);

    // No glGetError: nothing is checked.
    api.glGetError = nullptr;
    GLES::CheckErrors(api, nullptr, __FILE__, __LINE__);
    EXPECT_EQ(1, s_PendingErrors);
    // The counter outlives the test, so the error left over is dropped here.
    s_PendingErrors = 0;
}

TEST(ApiGLESErrors, ErrorTexts)
{
    EXPECT_STREQ("GL_INVALID_ENUM: enum argument out of range", GLES::GetErrorText(0x0500));
    EXPECT_STREQ("GL_INVALID_FRAMEBUFFER_OPERATION: Framebuffer is not complete or incompatible with command",
                 GLES::GetErrorText(0x0506));
    // A code outside the known errors gets a fixed text rather than null.
    EXPECT_STREQ("Unknown error", GLES::GetErrorText(0x1234));
}

TEST(ContextLevelGLES, NamesAndTheClampedColumn)
{
    EXPECT_STREQ(" <OpenGL>", GLES::GetContextLevelName(kGLContextNone));
    EXPECT_STREQ(" <OpenGL ES 3.0>", GLES::GetContextLevelName(kGLES30));
    EXPECT_STREQ(" <OpenGL 4.5>", GLES::GetContextLevelName(kGL45));
    // The switch applies from here to the end of the scope, so the names above are the normal
    // ones. The same kGLES30 now gives a different text.
    ScopedGLESTestCommandLine commandLine({"player", "-FORCE-CLAMPED"});
    EXPECT_STREQ(" <OpenGL ES 3.0 (no extensions)>", GLES::GetContextLevelName(kGLES30));
    EXPECT_STREQ(" <OpenGL 2.1 (deprecated)>", GLES::GetContextLevelName(kGL21));
}

// The shell API number matters for OpenGLES3x: 2 gives kGLES20, 3 gives kGLES30, and 0, 5 and 6
// all give kGLES31AEP. OpenGLES20 stays at kGLES20 even with 3, and Metal has no GL level.
TEST(ContextLevelGLES, RendererAndShellAPIGiveTheLevelAndBack)
{
    struct Case
    {
        GfxDeviceRenderer renderer;
        int32_t shellAPI;
        ContextLevel level;
    };
    const Case cases[] = {
        {GfxDeviceRenderer::OpenGLES20, 3, kGLES20},   {GfxDeviceRenderer::OpenGLES3x, 3, kGLES30},
        {GfxDeviceRenderer::OpenGLES3x, 2, kGLES20},   {GfxDeviceRenderer::OpenGLES3x, 5, kGLES31AEP},
        {GfxDeviceRenderer::OpenGLES3x, 0, kGLES31AEP}, {GfxDeviceRenderer::OpenGLES3x, 6, kGLES31AEP},
        {GfxDeviceRenderer::OpenGLCore, 3, kGL45},     {GfxDeviceRenderer::Metal, 3, kGLContextNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.level, GLES::ContextLevelForRenderer(c.renderer, c.shellAPI)) << int32_t(c.renderer) << " " << c.shellAPI;
    // The way back is not an exact inverse: kGLES20 gives OpenGLES20 although OpenGLES3x can lead
    // to it as well, and kGL21 has no renderer and gives Null.
    EXPECT_EQ(GfxDeviceRenderer::OpenGLES20, GLES::RendererForContextLevel(kGLES20));
    EXPECT_EQ(GfxDeviceRenderer::OpenGLES3x, GLES::RendererForContextLevel(kGLES31AEP));
    EXPECT_EQ(GfxDeviceRenderer::OpenGLCore, GLES::RendererForContextLevel(kGL32));
    EXPECT_EQ(GfxDeviceRenderer::Null, GLES::RendererForContextLevel(kGL21));
}
}
