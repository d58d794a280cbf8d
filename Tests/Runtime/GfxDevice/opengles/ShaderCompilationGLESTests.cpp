// Compile and link checks with their reports, and the blit program's sources per level,
// compiled and linked on llvmpipe.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/BlitProgramGLES.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"

namespace
{
// The collectors are plain functions without a context argument, so what they gather lives at file
// scope. Console text arrives in pieces and is joined here, which lets a test compare the
// positions of its parts.
std::string s_ShaderTestConsole;
std::vector<std::string> s_ShaderTestErrors;
bool ShaderTestCollectConsole(int, const char* format, va_list args)
{
    // A piece longer than 4095 characters is cut: vsnprintf stays within the buffer and ends it
    // with a zero.
    char text[4096];
    vsnprintf(text, sizeof(text), format, args);
    s_ShaderTestConsole += text;
    return false;
}
void ShaderTestCollectLog(const char* message, const char*, LogType type, bool)
{
    // Other log types are dropped, so a test that expects exactly one entry is counting errors
    // alone.
    if (type == kLogTypeError)
        s_ShaderTestErrors.push_back(message);
}

// Collects console text and logged errors for one scope.
class ShaderReportCapture
{
public:
    ShaderReportCapture()
    {
        // Cleared on entry and not on exit, so the texts can still be read after the scope has
        // closed. They last until the next capture begins.
        s_ShaderTestConsole.clear();
        s_ShaderTestErrors.clear();
        SetPrintConsoleHook(ShaderTestCollectConsole);
        RegisterLogMessageCallback(ShaderTestCollectLog);
    }
    ~ShaderReportCapture()
    {
        UnregisterLogMessageCallback(ShaderTestCollectLog);
        SetPrintConsoleHook(nullptr);
    }
};

// GLSL ES 3.00 wants the version directive before anything else, so it opens the string with no
// newline in front.
const char kShaderTestVertex[] = "#version 300 es\nin vec4 p;\nvoid main() { gl_Position = p; }\n";
const char kShaderTestFragment[] =
    "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
// The undeclared name is chosen to be easy to find: the test looks for it in the dumped source and
// again in the driver's log.
const char kShaderTestBrokenFragment[] =
    "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = undeclaredThing; }\n";
// Valid on its own, so it passes the compile check. It reads an input that the vertex shader does
// not write, which comes to light at the link.
const char kShaderTestUnlinkableFragment[] =
    "#version 300 es\nprecision mediump float;\nin vec2 neverWritten;\nout vec4 c;\n"
    "void main() { c = vec4(neverWritten, 0.0, 1.0); }\n";

class ShaderCompilationGLESTest : public GLESContextTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, because the entry points are loaded for the context that is
        // current.
        GLESContextTest::SetUp();
        m_Api.LoadEntryPoints(kGLES30);
    }
    ApiGLES m_Api;
};

TEST_F(ShaderCompilationGLESTest, AFailedCompileDumpsSourceStageAndLog)
{
    // Stage 0 is the vertex shader and 4 the fragment shader. Compiling and checking are separate
    // steps: a failure shows at CheckShader, not here.
    GLuint good = m_Api.CompileShader(0, kShaderTestVertex);
    EXPECT_TRUE(m_Api.CheckShader(good));
    // DeleteShader takes the name by reference and overwrites it with the invalid name, which the
    // next line relies on.
    m_Api.DeleteShader(good);
    EXPECT_EQ(kGLESInvalidName, good);

    GLuint broken = m_Api.CompileShader(4, kShaderTestBrokenFragment);
    {
        ShaderReportCapture capture;
        EXPECT_FALSE(m_Api.CheckShader(broken));
    }
    EXPECT_EQ(kGLESInvalidName, broken);
    const size_t head = s_ShaderTestConsole.find("-------- Shader compilation failed\n");
    const size_t source = s_ShaderTestConsole.find("c = undeclaredThing;");
    const size_t failed = s_ShaderTestConsole.find("-------- failed compiling:\n");
    const size_t stage = s_ShaderTestConsole.find("fragment evaluation shader");
    // The search starts at the stage line because the dumped source holds the same word earlier.
    // Were the stage line missing, stage would be npos, the largest value, and would slip through
    // the order check; this search would then find nothing and fail the test.
    const size_t log = s_ShaderTestConsole.find("undeclaredThing", stage);
    ASSERT_NE(std::string::npos, head);
    EXPECT_LT(head, source);
    EXPECT_LT(source, failed);
    EXPECT_LT(failed, stage);
    EXPECT_NE(std::string::npos, log);
    // With a driver log at hand the report goes to the console alone, and no error is logged.
    EXPECT_TRUE(s_ShaderTestErrors.empty());
}

GLint s_FakeCompileStatus = GL_FALSE;
// Answers 0 to whatever is not the compile status, the log length included, so a good shader looks
// like one that failed without leaving a log.
void ShaderTestFakeGetShaderiv(GLuint, GLenum name, GLint* value)
{
    *value = name == GL_COMPILE_STATUS ? s_FakeCompileStatus : 0;
}

TEST_F(ShaderCompilationGLESTest, AFailedCompileWithoutALogLogsOneLine)
{
    GLuint shader = m_Api.CompileShader(0, kShaderTestVertex);
    // CheckShader overwrites its argument on failure, so the real name is kept to ask GL
    // afterwards whether the shader object is gone.
    const GLuint realName = shader;
    // Replaced after the compile, so only the check sees the fake. The table belongs to the
    // fixture, which is built anew for each test.
    m_Api.glGetShaderiv = ShaderTestFakeGetShaderiv;
    {
        ShaderReportCapture capture;
        EXPECT_FALSE(m_Api.CheckShader(shader));
    }
    EXPECT_EQ(kGLESInvalidName, shader);
    EXPECT_EQ(GL_FALSE, glIsShader(realName));
    ASSERT_EQ(1u, s_ShaderTestErrors.size());
    EXPECT_EQ("GLSL compilation failed, no infolog provided", s_ShaderTestErrors[0]);
    EXPECT_EQ(std::string::npos, s_ShaderTestConsole.find("--------"));
}

TEST_F(ShaderCompilationGLESTest, ALinkFailureOfTheCurrentProgramLeavesNoneInUse)
{
    GLuint vertex = m_Api.CompileShader(0, kShaderTestVertex);
    GLuint fragment = m_Api.CompileShader(4, kShaderTestFragment);
    GLuint program = m_Api.CreateProgram(vertex, 0, 0, 0, fragment);
    m_Api.LinkProgram(program);
    ASSERT_TRUE(m_Api.CheckProgram(program));
    m_Api.glUseProgram(program);

    GLuint unlinkable = m_Api.CompileShader(4, kShaderTestUnlinkableFragment);
    ASSERT_TRUE(m_Api.CheckShader(unlinkable));
    // OpenGL ES allows one attached shader per stage, so the good fragment shader has to go before
    // the unlinkable one is attached.
    glDetachShader(program, fragment);
    m_Api.glAttachShader(program, unlinkable);
    // A failed relink does not take the program out of use: GL keeps it current with its last good
    // executable. CheckProgram must therefore unbind it before deleting it.
    m_Api.LinkProgram(program);
    const GLuint realName = program;
    {
        ShaderReportCapture capture;
        EXPECT_FALSE(m_Api.CheckProgram(program));
    }
    EXPECT_EQ(kGLESInvalidName, program);
    ASSERT_EQ(1u, s_ShaderTestErrors.size());
    EXPECT_EQ(0u, s_ShaderTestErrors[0].find("-------- GLSL link error: "));
    // Starts at -1, so the 0 checked below must have come from GL.
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(0, current);
    // GL only marks a program for deletion while it is current, so a name that is gone proves that
    // it was unbound first.
    EXPECT_EQ(GL_FALSE, glIsProgram(realName));
    for (GLuint* shader : {&vertex, &fragment, &unlinkable})
        m_Api.DeleteShader(*shader);
    EXPECT_EQ((GLenum)GL_NO_ERROR, m_Api.glGetError());
}

TEST(ShaderStagesGLES, TranslationBothWaysAndNames)
{
    EXPECT_EQ((uint32_t)GL_FRAGMENT_SHADER, GLES::TranslateShaderStage(4));
    // 6 lies outside the stage numbers and gives the unsupported value, as an enum that is no
    // shader stage does in the other direction.
    EXPECT_EQ(kGLESUnsupported, GLES::TranslateShaderStage(6));
    EXPECT_EQ(5, GLES::ShaderStageFromGL(GL_COMPUTE_SHADER));
    EXPECT_EQ((int32_t)kGLESUnsupported, GLES::ShaderStageFromGL(GL_TEXTURE_2D));
    EXPECT_STREQ("geometry evaluation shader", GLES::GetShaderStageName(3));
}

// Needs no context, since the sources are plain text. The alpha mode decides between 1.0 and c.a,
// while the sRGB mode wraps the colour alone and leaves alpha as it is.
TEST(BlitProgramSourcesGLES, VersionLineAndMacrosPerLevel)
{
    core::string vertex, fragment;
    BlitProgramGLES::BuildSources(kGLES20, BlitProgramGLES::kBlitAlphaOne, BlitProgramGLES::kBlitLinear, vertex,
                                  fragment);
    // The empty version line leaves the sources starting with a blank line.
    EXPECT_EQ(0u, std::string(vertex.c_str()).find("\n#define ATTRIBUTE_IN attribute\n"));
    EXPECT_EQ(0u, std::string(fragment.c_str()).find("\n#define ATTRIBUTE_IN attribute\n"));
    EXPECT_NE(std::string::npos, std::string(vertex.c_str()).find("texture2D\n\nprecision highp float;\n"));
    EXPECT_NE(std::string::npos, std::string(fragment.c_str()).find("FRAG_COLOR = vec4(c.rgb, 1.0);"));

    BlitProgramGLES::BuildSources(kGLES31, BlitProgramGLES::kBlitAlphaKeep, BlitProgramGLES::kBlitLinearToSRGB,
                                  vertex, fragment);
    // ES 3.1 still gets the 3.00 language version, just as GL 4.5 gets version 150 below.
    EXPECT_EQ(0u, std::string(vertex.c_str()).find("#version 300 es\n#define ATTRIBUTE_IN in\n"));
    EXPECT_NE(std::string::npos, std::string(fragment.c_str()).find("vec3 LinearToSRGB(vec3 c)\n"));
    EXPECT_NE(std::string::npos, std::string(fragment.c_str()).find("FRAG_COLOR = vec4(LinearToSRGB(c.rgb), c.a);"));

    BlitProgramGLES::BuildSources(kGL45, BlitProgramGLES::kBlitAlphaOne, BlitProgramGLES::kBlitLinear, vertex,
                                  fragment);
    EXPECT_EQ(0u, std::string(vertex.c_str()).find("#version 150\n"));
}

TEST_F(ShaderCompilationGLESTest, TheBlitProgramLinksOnEveryESLevelAndMode)
{
    for (ContextLevel level : {kGLES20, kGLES30})
        for (auto alpha : {BlitProgramGLES::kBlitAlphaOne, BlitProgramGLES::kBlitAlphaKeep})
            for (auto srgb : {BlitProgramGLES::kBlitLinear, BlitProgramGLES::kBlitLinearToSRGB})
            {
                // The entry points stay those loaded for ES 3.0 and just the level changes. An ES
                // 3 context also accepts the older language of the ES 2.0 sources.
                m_Api.SetContextLevel(level);
                BlitProgramGLES blit;
                ASSERT_TRUE(blit.Create(m_Api, alpha, srgb));
                GLuint program = blit.GetProgram();
                // Works on a local copy of the name, because CheckProgram overwrites its argument
                // when it fails.
                EXPECT_TRUE(m_Api.CheckProgram(program)) << level << alpha << srgb;
                EXPECT_GE(blit.GetTextureLocation(), 0);
                EXPECT_GE(blit.GetUVLocation(), 0);
                // A second Create on a live program must succeed and keep that program; building
                // another would lose the first name.
                EXPECT_TRUE(blit.Create(m_Api, alpha, srgb));
                EXPECT_EQ(program, blit.GetProgram());
                blit.Release(m_Api);
                EXPECT_EQ(0u, blit.GetProgram());
                // The blit object has already reset its own name to 0, so the copy is used to see
                // that the GL object was deleted too.
                EXPECT_EQ(GL_FALSE, glIsProgram(program));
            }
    EXPECT_EQ((GLenum)GL_NO_ERROR, m_Api.glGetError());
}
}
