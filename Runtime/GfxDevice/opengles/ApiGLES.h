// The one object through which the GLES device reaches GL: a slot per entry point, looked up
// by name in the process when the context is initialised. A function the driver lacks leaves
// an empty slot; the callers decide what they need.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/opengles/ApiGLESEntryPoints.h"
#include "Runtime/GfxDevice/opengles/ContextLevelGLES.h"
#include "Runtime/GfxDevice/opengles/TranslationTablesGLES.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/EngineString.h"

class ContextManagerGLES;
struct DeviceCapabilities;
struct DeviceStencilState;

// Capability indices of the cached enable mask (the capability translation table's order).
enum CapabilityGLES : int32_t
{
    kGLESCapBlend = 0,
    kGLESCapCullFace = 2,
    kGLESCapDepthTest = 6,
    kGLESCapDither = 7,
    kGLESCapFramebufferSRGB = 8,
    kGLESCapLineSmooth = 9,
    kGLESCapMultisample = 10,
    kGLESCapPolygonOffsetFill = 11,
    kGLESCapPolygonOffsetLine = 12,
    kGLESCapAlphaToCoverage = 18,
    kGLESCapScissorTest = 23,
    kGLESCapStencilTest = 24,
    kGLESCapSeamlessCubemap = 25,
};

// Buffer-target indices of the cache (the buffer-target translation table's order).
enum BufferTargetGLES : int32_t
{
    kGLESBufferElementArray = 0,
    kGLESBufferArray = 1,
    kGLESBufferCopyWrite = 2,
    kGLESBufferCopyRead = 3,
    kGLESBufferDispatchIndirect = 6,
    kGLESBufferDrawIndirect = 7,
    kGLESBufferParameter = 8,
    kGLESBufferQuery = 9,
    kGLESCachedBufferTargets = 10,
};

enum : int32_t
{
    kGLESMaxTextureUnits = 32,
    kGLESMaxVertexAttributes = 11,
    kGLESMaxUniformBufferBindings = 64,
    kGLESMaxTransformFeedbackBindings = 4,
    kGLESMaxStorageBufferBindings = 24,
    kGLESMaxAtomicCounterBindings = 8,
};

// One vertex attribute as last sent to GL.
struct VertexAttributeGLES
{
    uint64_t offset;
    uint32_t stride;
    uint32_t buffer;
    uint8_t key;
};

class ApiGLES
{
public:
    ApiGLES();
    ApiGLES(const ApiGLES&) = delete;
    ApiGLES& operator=(const ApiGLES&) = delete;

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

    // Records the current native context, publishes this API as the current one, loads the
    // entry points for the level, detects the capabilities (which may lower the level), then
    // fills the translation tables and proves the render-texture formats.
    void Init(DeviceCapabilities& caps, ContextLevel& level);
    // The first core function of the level whose slot is empty, or null when all are there.
    const char* FindMissingCoreFunction(ContextLevel level) const;
    const TranslationTablesGLES& GetTables() const { return m_Tables; }
    const DeviceCapabilities& GetCaps() const { return *m_Caps; }
    uint64_t GetNativeContext() const { return m_NativeContext; }

    // --- Cached state (ApiGLESState.cpp). Each setter skips GL when the cache is valid and
    // already holds the value. ---
    void SetCapability(int32_t capability, bool enabled);
    bool IsCapabilityEnabled(int32_t capability) const { return (m_Capabilities >> capability) & 1u; }
    void UseProgram(GLuint program, bool hasTessellation);
    GLuint GetProgram() const { return m_Program; }
    // index 0 draw, 1 read; a target that is GL_FRAMEBUFFER for both sets both words.
    void BindFramebuffer(int32_t index, GLuint name);
    GLuint GetFramebufferBinding(int32_t index) const { return m_Framebuffers[index & 1]; }
    // Binds for an upload; returns the GL target used (the upload target unless the GPU
    // needs each buffer on its own target).
    GLenum BindBuffer(GLuint name, int32_t target);
    void BindElementBuffer(GLuint name);
    void BindArrayBuffer(GLuint name);
    void BindDrawIndirectBuffer(GLuint name);
    void BindDispatchIndirectBuffer(GLuint name);
    void BindUniformBufferBase(int32_t slot, GLuint name);
    void BindTransformFeedbackBufferBase(int32_t slot, GLuint name);
    void BindStorageBufferBase(int32_t slot, GLuint name);
    void BindAtomicCounterBufferBase(int32_t slot, GLuint name);
    void BindVertexArray(GLuint name);
    void ActiveTexture(int32_t unit);
    void BindTexture(GLuint name, int32_t dimension);
    void BindTextureOnUnit(int32_t unit, GLuint name, int32_t dimension);
    void BindSampler(int32_t unit, GLuint name);
    GLuint GetBoundTexture(int32_t unit) const { return m_TextureNames[unit]; }
    int32_t GetBoundTextureDimension(int32_t unit) const { return m_TextureDimensions[unit]; }
    int32_t GetActiveTextureUnit() const { return (int32_t)m_ActiveTexture; }
    void SetVertexAttribute(int32_t index, GLuint buffer, int32_t kind, int32_t count, int32_t format, uint32_t stride,
                            uint64_t offset);
    void DisableVertexAttribute(int32_t index);
    void SetStencilState(const DeviceStencilState* state, int32_t reference);
    void SetCullMode(int32_t mode);
    int32_t GetCullMode() const { return m_CullMode; }
    void SetWireframe(bool wireframe);
    bool IsCacheValid() const { return m_CacheValid; }
    // GLES::ContextState::Reset.
    void ResetContextState(ContextManagerGLES* contexts);
    // Deletion with every cached binding of the name dropped first; the name becomes invalid.
    void DeleteTexture(GLuint& name);
    void DeleteBuffer(GLuint& name);
    void DeleteFramebuffer(GLuint& name, GLuint& replacement);
    void DeleteProgram(GLuint& name);
    void SetPatchVertices(int32_t count);
    // Draws with 16-bit indices; a program with tessellation draws patches. Instances above 1
    // and a base vertex are used where the device supports them.
    void DrawArrays(int32_t topology, int32_t first, int32_t count, int32_t instances);
    void DrawElements(int32_t topology, uintptr_t indexOffset, int32_t indexCount, int32_t baseVertex,
                      int32_t instances);
    void DrawArraysIndirect(int32_t topology, uintptr_t bufferOffset);
    // Captures the vertices of a plain draw into the bound transform-feedback buffer.
    void DrawTransformFeedback(int32_t topology, int32_t vertexCount);
    GLuint GenFramebuffer() const;
    GLint GetInteger(GLenum name) const;
    bool IsVertexArray(GLuint name) const;
    // glClear of the bits (colour 0x4000, depth 0x100, stencil 0x400); alpha-only masks RGB.
    void Clear(GLbitfield bits, const float color[4], bool alphaOnly, int32_t stencil, float depth);

    // --- Buffers (ApiGLESBuffers.cpp); each binds through BindBuffer ---
    GLuint CreateBuffer(int32_t target, GLsizeiptr size, const void* data, GLenum usage);
    GLuint BufferData(GLuint name, int32_t target, GLsizeiptr size, const void* data, GLenum usage);
    void BufferSubData(GLuint name, int32_t target, GLintptr offset, GLsizeiptr size, const void* data);
    void* MapBufferRange(GLuint name, int32_t target, GLintptr offset, GLsizeiptr length, GLbitfield access);
    void UnmapBuffer(GLuint name, int32_t target);
    void FlushMappedBufferRange(GLuint name, int32_t target, GLintptr offset, GLsizeiptr length);
    // The destination through the copy-write target, the source on the copy-read target.
    void CopyBufferSubData(GLuint source, GLuint destination, GLintptr sourceOffset, GLintptr destinationOffset,
                           GLsizeiptr size);
    void ClearBuffer(GLuint name, int32_t target);
    void ClearBufferRange(GLuint name, int32_t target, GLintptr offset, GLsizeiptr size);

    // --- Textures (ApiGLESTextures.cpp). Each keeps the active unit's cached binding. ---
    // Allocates the levels of a texture of the GL format index and returns the mip count the
    // storage holds: levels smaller than the format's block are dropped. An immutable texture
    // is left as it is.
    int32_t AllocateTexture(GLuint name, int32_t dimension, int32_t formatIndex, int32_t mipCount, int32_t samples,
                            int32_t width, int32_t height, int32_t depth);
    // One level of a face (cube), layer (2D array) or the whole volume; size is the byte size.
    void UploadTextureLevel(GLuint name, int32_t dimension, int32_t formatIndex, int32_t face, int32_t level,
                            int32_t width, int32_t height, int32_t depth, uint32_t size, const void* data);
    void UpdateTextureRegion(GLuint name, int32_t dimension, int32_t formatIndex, int32_t level, int32_t x, int32_t y,
                             int32_t z, int32_t width, int32_t height, int32_t depth, uint32_t size, const void* data);
    // glCopyImageSubData of each layer and level; nothing without image copies.
    void CopyTextureImage(GLuint source, int32_t sourceDimension, int32_t sourceLevel, int32_t sourceSlice,
                          GLuint destination, int32_t destinationDimension, int32_t destinationLevel,
                          int32_t destinationSlice, int32_t x, int32_t y, int32_t width, int32_t height, int32_t depth,
                          int32_t layers, int32_t mipCount);
    void GenerateMipmap(GLuint name, int32_t dimension);
    // filter 0 point, 1 bilinear, 2 trilinear; wrap 0 repeat, 1 clamp; shadow mode 0 compare,
    // 1 no compare, other leaves both; srgbDecode 0 decode, 1 skip, -1 leaves it.
    void SetSamplerParameters(GLuint name, int32_t dimension, bool hasMipmaps, int32_t filter, int32_t wrap,
                              int32_t anisotropy, float lodBias, int32_t shadowMode, int32_t srgbDecode);
    // The four swizzle sources of the format's swizzle row.
    void SetSwizzle(GLuint name, int32_t dimension, int32_t formatIndex);
    GLuint CreateSampler(int32_t filter, int32_t wrap, int32_t anisotropy);
    GLuint CreateRenderbuffer(int32_t samples, int32_t formatIndex, int32_t width, int32_t height);
    void DeleteRenderbuffer(GLuint& name);
    // Sparse 2D storage; false (logged) when the size is not a multiple of the driver's page.
    bool CreateSparseTexture(GLuint name, int32_t formatIndex, int32_t width, int32_t height, int32_t mipCount,
                             int32_t& tileWidth, int32_t& tileHeight, int32_t& sparseLevels);
    void CommitSparsePages(GLuint name, int32_t level, int32_t x, int32_t y, int32_t width, int32_t height,
                           bool commit);

    // --- Framebuffers (ApiGLESFramebuffers.cpp) ---
    // Blits a rectangle of the source's read buffer (readIndex into the colour-buffer table; 1
    // keeps the read buffer) into the destination; maskIndex into the blit-mask table. A scaled
    // multisampled blit the driver cannot scale resolves into the intermediate first.
    void BlitFramebuffer(GLuint source, int32_t readIndex, GLuint destination, GLuint intermediate,
                         const GfxRectInt& sourceRect, const GfxRectInt& destinationRect, int32_t maskIndex);
    void BlitFramebufferSimple(GLuint source, int32_t readIndex, GLuint destination, int32_t width, int32_t height,
                               int32_t maskIndex);
    // Whether the framebuffer is complete; with report the failure and its attachments go to the
    // console.
    bool CheckFramebufferStatus(GLuint framebuffer, bool report);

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

    void BindIndexedBuffer(GLuint* words, int32_t count, GLenum target, int32_t slot, GLuint name);
    void BindCachedTarget(int32_t target, GLenum glTarget, GLuint name);

    ContextLevel m_Level = kGLContextNone;
    bool m_ProgramBinaryRetrievable = false;
    TranslationTablesGLES m_Tables{};
    const DeviceCapabilities* m_Caps = nullptr;

    GLuint m_Program = 0;
    bool m_ProgramHasTessellation = false;
    GLuint m_Framebuffers[2] = {};
    GLuint m_Buffers[kGLESCachedBufferTargets] = {};
    GLuint m_UniformBuffers[kGLESMaxUniformBufferBindings] = {};
    GLuint m_TransformFeedbackBuffers[kGLESMaxTransformFeedbackBindings] = {};
    GLuint m_StorageBuffers[kGLESMaxStorageBufferBindings] = {};
    GLuint m_AtomicCounterBuffers[kGLESMaxAtomicCounterBindings] = {};
    GLuint m_VertexArray = 0;
    VertexAttributeGLES m_Attributes[kGLESMaxVertexAttributes] = {};
    uint32_t m_EnabledAttributes = 0;
    int32_t m_CullMode = 0;
    int32_t m_PatchVertices = 0;
    bool m_Wireframe = false;
    const DeviceStencilState* m_StencilState = nullptr;
    int32_t m_StencilReference = 0;
    uint64_t m_Capabilities = 0;
    uint32_t m_ActiveTexture = 0;
    GLuint m_TextureNames[kGLESMaxTextureUnits] = {};
    int32_t m_TextureDimensions[kGLESMaxTextureUnits] = {};
    GLuint m_Samplers[kGLESMaxTextureUnits] = {};
    bool m_CacheValid = false;
    uint64_t m_NativeContext = 0;
    ThreadID m_Thread{};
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
// The API of the device being initialised or used (one GLES device at a time); null without.
ApiGLES* GetCurrentApi();
void SetCurrentApi(ApiGLES* api);

namespace ContextState
{
// Puts the context into the default state, fills the cache with it and marks it valid; binds
// the current context's default framebuffer and vertex array object (none without a manager).
void Reset(ApiGLES& api, ContextManagerGLES* contexts);
}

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
// Object labels (kind 0 buffer .. 10 framebuffer), only where the driver has debug labels; a
// length of 0 means a zero-terminated label.
void SetObjectLabel(const ApiGLES& api, int32_t kind, GLuint name, GLsizei length, const char* label);
void GetObjectLabel(const ApiGLES& api, int32_t kind, GLuint name, GLsizei bufferSize, GLsizei* length, char* label);
}
