// The one object through which the GLES device reaches GL: a slot per entry point, looked up
// by name in the process when the context is initialised. A function the driver lacks leaves
// an empty slot; the callers decide what they need.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/opengles/ApiGLESEntryPoints.h"
#include "Runtime/GfxDevice/opengles/ContextLevelGLES.h"
#include "Runtime/Utilities/EngineString.h"

class ApiGLES
{
public:
#define VORNA_GLES_DECLARE_CORE_SLOT(name) decltype(&::name) name = nullptr;
#define VORNA_GLES_DECLARE_TYPED_SLOT(name, type) type name = nullptr;
    VORNA_GLES_CORE_ENTRY_POINTS(VORNA_GLES_DECLARE_CORE_SLOT)
    VORNA_GLES_DESKTOP_ENTRY_POINTS(VORNA_GLES_DECLARE_TYPED_SLOT)
    VORNA_GLES_EXTRA_ENTRY_POINTS(VORNA_GLES_DECLARE_TYPED_SLOT)
#undef VORNA_GLES_DECLARE_CORE_SLOT
#undef VORNA_GLES_DECLARE_TYPED_SLOT

    // Fills every slot for the level: the core functions, then the variants, the debug and
    // timer functions and the extension functions, each only into an empty slot (the
    // multisample EXT storage function replaces the core one). A suffixed name is asked of
    // EGL only when its extension is present: EGL answers a stub for any name.
    void LoadEntryPoints(ContextLevel level);
    // The level the slots were loaded for (extension queries depend on it).
    ContextLevel GetContextLevel() const { return m_Level; }
    void SetContextLevel(ContextLevel level) { m_Level = level; }

    // kind 0 glFlush, 1 glFinish, anything else nothing.
    void Flush(int32_t kind) const;

    // --- Building programs (ApiGLESShaders.cpp) ---
    // Creates, sources and compiles a shader of the stage (0 vertex .. 5 compute); no status check.
    GLuint CompileShader(int32_t stage, const char* source) const;
    // True when the shader compiled; otherwise dumps source, stage name and info log to the
    // console (or logs that there was no log), deletes the shader and makes the name invalid.
    bool CheckShader(GLuint& shader) const;
    void DeleteShader(GLuint& shader) const;
    // A program with each non-zero stage attached in pipeline order.
    GLuint CreateProgram(GLuint vertex, GLuint tessControl, GLuint tessEvaluation, GLuint geometry,
                         GLuint fragment) const;
    GLuint CreateComputeProgram(GLuint compute) const;
    void LinkProgram(GLuint program) const;
    // True when the program linked; otherwise logs the link error, stops using the program
    // when it is current, deletes it and makes the name invalid.
    bool CheckProgram(GLuint& program) const;
    // Whether programs are created with the retrievable-binary hint (decided with the capabilities).
    void SetProgramBinaryRetrievable(bool retrievable) { m_ProgramBinaryRetrievable = retrievable; }

private:
    void LoadVariants();
    void LoadDebugAndTimerFunctions();
    void LoadExtensionFunctions();

    ContextLevel m_Level = kGLContextNone;
    bool m_ProgramBinaryRetrievable = false;
};

enum : GLuint
{
    kGLESInvalidName = 0xFFFFFFFFu,
};
// Engine value without a GL equivalent in a translation.
enum : uint32_t
{
    kGLESUnsupported = 0xBEEFBEEFu,
};

namespace GLES
{
// A GL function by name from the process's global symbols (null when absent).
void* LookupCoreFunction(const char* name);
// A suffixed function: the process's symbols, else EGL's lookup when the extension is present.
void* LookupExtensionFunction(const ApiGLES& api, const char* name, const char* extension);

// Whole-name match against the context's extensions; false for every name when the command
// line holds "no-extensions".
bool HasExtension(const ApiGLES& api, const char* name);
// Every extension as one text (on level 1 the driver's string; otherwise each name after a space).
core::string GetExtensionString(const ApiGLES& api);
// glGetString of GL_VENDOR + kind (0 vendor, 1 renderer, 2 version, 3 extensions); "" when absent.
const char* GetDriverString(const ApiGLES& api, int32_t kind);
// Reports every pending GL error (at most eleven, then a notice) through the log.
void CheckErrors(const ApiGLES& api, const char* prefix, const char* file, int32_t line);
void ReportError(const char* prefix, const char* text, const char* file, int32_t line);
const char* GetErrorText(GLenum error);
// Shader stage 0..5 to its GL type and back (kGLESUnsupported for anything else).
uint32_t TranslateShaderStage(int32_t stage);
int32_t ShaderStageFromGL(GLenum type);
// The name a failure report gives the stage.
const char* GetShaderStageName(int32_t stage);
}
