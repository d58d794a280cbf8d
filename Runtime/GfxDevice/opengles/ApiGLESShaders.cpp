/*
 * Compiles shader stages, links them into programs and reports failures with the driver's log.
 * Creation and checking are separate steps: CompileShader and the program functions return a name
 * without looking at the result, and CheckShader or CheckProgram later asks GL for the status. A
 * failed check deletes the object and sets the caller's name to kGLESInvalidName. Graphics
 * programs go through CreateProgram and then LinkProgram, while a compute program is linked as it
 * is created. The stage tables at the top translate between stage numbers, GL enums and log names.
 */
#include "Runtime/GfxDevice/opengles/ApiGLES.h"

#include <vector>

#include "Runtime/Utilities/Logging.h"

namespace
{
// The index is the stage number, and the name table below has to keep the same order and length.
// Stage 4, for example, gives GL_FRAGMENT_SHADER here and "fragment evaluation shader" there.
const GLenum kApiGLESShaderStages[] = {GL_VERTEX_SHADER,   GL_TESS_CONTROL_SHADER, GL_TESS_EVALUATION_SHADER,
                                       GL_GEOMETRY_SHADER, GL_FRAGMENT_SHADER,     GL_COMPUTE_SHADER};
const char* const kApiGLESShaderStageNames[] = {"vertex shader",
                                                "tessellation control shader",
                                                "tessellation evaluation shader",
                                                "geometry evaluation shader",
                                                "fragment evaluation shader",
                                                "compute evaluation shader"};
const int32_t kApiGLESShaderStageCount = 6;
}

uint32_t GLES::TranslateShaderStage(int32_t stage)
{
    return stage >= 0 && stage < kApiGLESShaderStageCount ? kApiGLESShaderStages[stage] : kGLESUnsupported;
}

// An unknown type comes back as kGLESUnsupported cast to signed, so a caller must compare against
// the same cast.
int32_t GLES::ShaderStageFromGL(GLenum type)
{
    for (int32_t stage = 0; stage < kApiGLESShaderStageCount; ++stage)
        if (kApiGLESShaderStages[stage] == type)
            return stage;
    return (int32_t)kGLESUnsupported;
}

const char* GLES::GetShaderStageName(int32_t stage)
{
    return stage >= 0 && stage < kApiGLESShaderStageCount ? kApiGLESShaderStageNames[stage] : "unknown shader";
}

// Returns 0 for a stage outside the table. Otherwise the name is returned even if compilation
// failed, and CheckShader has to follow.
GLuint ApiGLES::CompileShader(int32_t stage, const char* source) const
{
    const uint32_t type = GLES::TranslateShaderStage(stage);
    if (type == kGLESUnsupported)
    {
        LogMessage(FormatString("GLES: no shader stage %d", stage).c_str(), 0, __FILE__, __LINE__, kLogModeError);
        return 0;
    }
    const GLuint shader = glCreateShader(type);
    // The null length array makes GL read up to the terminator, so source must be null-terminated.
    // GL copies the text, and the caller may release it afterwards.
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

bool ApiGLES::CheckShader(GLuint& shader) const
{
    // The query leaves status untouched when GL rejects the name, so starting from GL_FALSE turns
    // a bad name into a failure.
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE)
        return true;

    GLint logLength = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength > 0)
    {
        // The extra zeroed element guarantees a terminator for the %s below: a length of 120
        // allocates 121 characters.
        std::vector<GLchar> log((size_t)logLength + 1, 0);
        glGetShaderInfoLog(shader, logLength, nullptr, log.data());
        GLint sourceLength = 0;
        glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &sourceLength);
        if (sourceLength > 0)
        {
            std::vector<GLchar> source((size_t)sourceLength + 1, 0);
            glGetShaderSource(shader, sourceLength, nullptr, source.data());
            GLint type = 0;
            glGetShaderiv(shader, GL_SHADER_TYPE, &type);
            PrintConsole("-------- Shader compilation failed\n");
            PrintLines(source.data());
            PrintConsole("-------- failed compiling:\n");
            PrintLines(GLES::GetShaderStageName(GLES::ShaderStageFromGL((GLenum)type)));
        }
        PrintConsole("%s\n", log.data());
    }
    else
    {
        LogMessage("GLSL compilation failed, no infolog provided", 0, __FILE__, __LINE__, kLogModeError);
    }
    DeleteShader(shader);
    return false;
}

// Resetting the name makes a second call a no-op. A shader still attached to a program is only
// marked by GL and goes away once it is detached.
void ApiGLES::DeleteShader(GLuint& shader) const
{
    if (shader != 0 && shader != kGLESInvalidName)
        glDeleteShader(shader);
    shader = kGLESInvalidName;
}

// Zero means the stage is absent; kGLESInvalidName is not filtered out, so it must not be passed.
// The program is returned unlinked, and settings that GL reads at link time can still be made
// before LinkProgram.
GLuint ApiGLES::CreateProgram(GLuint vertex, GLuint tessControl, GLuint tessEvaluation, GLuint geometry,
                              GLuint fragment) const
{
    const GLuint program = glCreateProgram();
    // GL applies this hint at the next link, so it has to be set before LinkProgram.
    if (m_ProgramBinaryRetrievable && glProgramParameteri != nullptr)
        glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    for (GLuint shader : {vertex, tessControl, tessEvaluation, geometry, fragment})
        if (shader != 0)
            glAttachShader(program, shader);
    return program;
}

GLuint ApiGLES::CreateComputeProgram(GLuint compute) const
{
    const GLuint program = glCreateProgram();
    glAttachShader(program, compute);
    glLinkProgram(program);
    return program;
}

void ApiGLES::LinkProgram(GLuint program) const
{
    glLinkProgram(program);
}

bool ApiGLES::CheckProgram(GLuint& program) const
{
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == GL_TRUE)
        return true;

    GLint logLength = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength > 0)
    {
        std::vector<GLchar> log((size_t)logLength + 1, 0);
        glGetProgramInfoLog(program, logLength, nullptr, log.data());
        LogMessage(FormatString("-------- GLSL link error: %s\n\n", log.data()).c_str(), 0, __FILE__, __LINE__,
                   kLogModeError);
    }
    else
    {
        LogMessage("-------- GLSL link failed, no info log provided.", 0, __FILE__, __LINE__, kLogModeError);
    }
    if (program != 0 && program != kGLESInvalidName)
    {
        // Until the state cache tracks the bound program, ask GL which one is in use.
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        // GL only marks a program that is in use, so it is taken out of use first and the deletion
        // happens at once.
        if ((GLuint)current == program)
            glUseProgram(0);
        glDeleteProgram(program);
    }
    program = kGLESInvalidName;
    return false;
}
