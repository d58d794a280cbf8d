/*
 * Fills an ApiGLES object with GL function pointers and offers helpers that query the driver
 * through them. Init loads in layers: core names first, then suffixed variants, then debug, timer
 * and other extension functions, where later layers mostly fill only slots still empty.
 * Capabilities and translation tables are worked out after that, since they depend on the loaded
 * functions and the context level. Which extensions count is decided by HasExtension, which itself
 * needs the level and a few core functions, so the order of loading matters. A plain static
 * pointer names the current object, without any locking.
 */
#include "Runtime/GfxDevice/opengles/ApiGLES.h"

#include <EGL/egl.h>
#include <dlfcn.h>

#include <cstring>
#include <mutex>

#include "Platform/Shell/ShellGLES.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Stores the function into the slot unless it is already filled (or nothing was found).
template <typename Slot>
void ApiGLESFillEmptySlot(Slot& slot, void* function)
{
    // The first function found keeps the slot, so the order of calls sets the preference among
    // variants, and a failed lookup does no harm.
    if (slot == nullptr && function != nullptr)
        slot = reinterpret_cast<Slot>(function);
}

template <typename Slot>
void ApiGLESAssign(Slot& slot, void* function)
{
    // Overwrites whatever is there, even with null, so a slot never keeps a pointer from an
    // earlier load.
    slot = reinterpret_cast<Slot>(function);
}

const int32_t kApiGLESMaxReportedErrors = 10;
ApiGLES* s_CurrentApiGLES = nullptr;
}

ApiGLES* GLES::GetCurrentApi()
{
    return s_CurrentApiGLES;
}

void GLES::SetCurrentApi(ApiGLES* api)
{
    s_CurrentApiGLES = api;
}

ApiGLES::ApiGLES() : m_NativeContext(GetCurrentNativeGLESContext()), m_Thread(Thread::GetCurrentThreadID())
{
    for (int32_t& dimension : m_TextureDimensions)
        dimension = kTexDim2D;
}

// Can run again on the same object: the context, the thread and every entry point are taken
// afresh. The GL context must already be current, because loading and the capability queries call
// into the driver.
void ApiGLES::Init(DeviceCapabilities& caps, ContextLevel& level)
{
    // The constructor took these too, but Init may run later, with another context current or on
    // another thread.
    m_NativeContext = GetCurrentNativeGLESContext();
    m_Thread = Thread::GetCurrentThreadID();
    m_Caps = &caps;
    // State cached before this call says nothing about the context now in use.
    m_CacheValid = false;
    GLES::SetCurrentApi(this);
    caps.glContextLevel = level;
    // Must precede InitCapsGLES, which is handed this object to query the driver with.
    LoadEntryPoints(level);
    GLES::InitCapsGLES(*this, caps, level);
    // LoadEntryPoints stored the level as it was before the capabilities were worked out; the
    // tables below are filled for the level as it stands after that.
    m_Level = level;
    m_Tables.Fill(level, caps, GLES::GetCapsGLES());
    // Runs last, once the tables are filled.
    GLES::InitRenderTextureFormatCapsGLES(*this, caps);
}

// Returns the name of the first empty slot in the order listed, or null when all that the level
// requires are filled. It looks only at the slots, so it tells something useful only after
// LoadEntryPoints. The level test names kGL21 on its own to keep it out of the ES 3.0 list; that
// level is held to the ES 2.0 list alone.
const char* ApiGLES::FindMissingCoreFunction(ContextLevel level) const
{
// The macro turns the slot's own name into the returned string, so the message cannot drift from
// the slot tested.
#define VORNA_GLES_CHECK_SLOT(name) \
    if (name == nullptr)            \
        return #name;
    // What the device calls at every level (the ES 2.0 core).
    VORNA_GLES_CHECK_SLOT(glActiveTexture) VORNA_GLES_CHECK_SLOT(glAttachShader) VORNA_GLES_CHECK_SLOT(glBindBuffer)
    VORNA_GLES_CHECK_SLOT(glBindFramebuffer) VORNA_GLES_CHECK_SLOT(glBindTexture)
    VORNA_GLES_CHECK_SLOT(glBlendEquationSeparate) VORNA_GLES_CHECK_SLOT(glBlendFuncSeparate)
    VORNA_GLES_CHECK_SLOT(glBufferData) VORNA_GLES_CHECK_SLOT(glBufferSubData)
    VORNA_GLES_CHECK_SLOT(glCheckFramebufferStatus) VORNA_GLES_CHECK_SLOT(glClear) VORNA_GLES_CHECK_SLOT(glClearColor)
    VORNA_GLES_CHECK_SLOT(glClearDepthf) VORNA_GLES_CHECK_SLOT(glClearStencil) VORNA_GLES_CHECK_SLOT(glColorMask)
    VORNA_GLES_CHECK_SLOT(glCompileShader) VORNA_GLES_CHECK_SLOT(glCreateProgram) VORNA_GLES_CHECK_SLOT(glCreateShader)
    VORNA_GLES_CHECK_SLOT(glCullFace) VORNA_GLES_CHECK_SLOT(glDeleteBuffers) VORNA_GLES_CHECK_SLOT(glDeleteFramebuffers)
    VORNA_GLES_CHECK_SLOT(glDeleteProgram) VORNA_GLES_CHECK_SLOT(glDeleteShader) VORNA_GLES_CHECK_SLOT(glDeleteTextures)
    VORNA_GLES_CHECK_SLOT(glDepthFunc) VORNA_GLES_CHECK_SLOT(glDepthMask) VORNA_GLES_CHECK_SLOT(glDisable)
    VORNA_GLES_CHECK_SLOT(glDisableVertexAttribArray) VORNA_GLES_CHECK_SLOT(glDrawArrays)
    VORNA_GLES_CHECK_SLOT(glDrawElements) VORNA_GLES_CHECK_SLOT(glEnable) VORNA_GLES_CHECK_SLOT(glEnableVertexAttribArray)
    VORNA_GLES_CHECK_SLOT(glFinish) VORNA_GLES_CHECK_SLOT(glFlush) VORNA_GLES_CHECK_SLOT(glFramebufferTexture2D)
    VORNA_GLES_CHECK_SLOT(glFrontFace) VORNA_GLES_CHECK_SLOT(glGenBuffers) VORNA_GLES_CHECK_SLOT(glGenFramebuffers)
    VORNA_GLES_CHECK_SLOT(glGenTextures) VORNA_GLES_CHECK_SLOT(glGetError) VORNA_GLES_CHECK_SLOT(glGetIntegerv)
    VORNA_GLES_CHECK_SLOT(glGetProgramiv) VORNA_GLES_CHECK_SLOT(glGetShaderiv) VORNA_GLES_CHECK_SLOT(glGetString)
    VORNA_GLES_CHECK_SLOT(glGetUniformLocation) VORNA_GLES_CHECK_SLOT(glLinkProgram) VORNA_GLES_CHECK_SLOT(glPixelStorei)
    VORNA_GLES_CHECK_SLOT(glPolygonOffset) VORNA_GLES_CHECK_SLOT(glReadPixels) VORNA_GLES_CHECK_SLOT(glScissor)
    VORNA_GLES_CHECK_SLOT(glShaderSource) VORNA_GLES_CHECK_SLOT(glStencilFuncSeparate)
    VORNA_GLES_CHECK_SLOT(glStencilMask) VORNA_GLES_CHECK_SLOT(glStencilOpSeparate) VORNA_GLES_CHECK_SLOT(glTexImage2D)
    VORNA_GLES_CHECK_SLOT(glTexParameteri) VORNA_GLES_CHECK_SLOT(glUseProgram)
    VORNA_GLES_CHECK_SLOT(glVertexAttribPointer) VORNA_GLES_CHECK_SLOT(glViewport)
    if (level >= kGLES30 && level != kGL21)
    {
        // The ES 3.0 core the device relies on above ES 2.0.
        VORNA_GLES_CHECK_SLOT(glGetStringi) VORNA_GLES_CHECK_SLOT(glBindBufferBase)
        VORNA_GLES_CHECK_SLOT(glBindSampler) VORNA_GLES_CHECK_SLOT(glBlitFramebuffer)
        VORNA_GLES_CHECK_SLOT(glClientWaitSync) VORNA_GLES_CHECK_SLOT(glCopyBufferSubData)
        VORNA_GLES_CHECK_SLOT(glDeleteSync) VORNA_GLES_CHECK_SLOT(glDrawBuffers) VORNA_GLES_CHECK_SLOT(glFenceSync)
        VORNA_GLES_CHECK_SLOT(glInvalidateFramebuffer) VORNA_GLES_CHECK_SLOT(glMapBufferRange)
        VORNA_GLES_CHECK_SLOT(glTexStorage2D) VORNA_GLES_CHECK_SLOT(glUnmapBuffer)
        VORNA_GLES_CHECK_SLOT(glVertexAttribIPointer)
    }
#undef VORNA_GLES_CHECK_SLOT
    return nullptr;
}

// Finds a function among the symbols already loaded into the process. Opening a null path gives a
// handle for the program itself and the libraries it was linked with, so no GL library is named
// here. The handle is opened once, even when several threads arrive together, and is kept for the
// life of the process. Null when the handle or the symbol is missing.
void* GLES::LookupCoreFunction(const char* name)
{
    static void* s_Program = nullptr;
    static std::once_flag s_Opened;
    std::call_once(s_Opened, []() { s_Program = dlopen(nullptr, RTLD_LAZY | RTLD_LOCAL); });
    return s_Program != nullptr ? dlsym(s_Program, name) : nullptr;
}

// An exported symbol is taken at once, without asking for the extension. Otherwise the extension
// must be listed before eglGetProcAddress is called, because EGL may return a non-null pointer for
// a function the current context does not support.
void* GLES::LookupExtensionFunction(const ApiGLES& api, const char* name, const char* extension)
{
    if (void* function = LookupCoreFunction(name))
        return function;
    if (!HasExtension(api, extension))
        return nullptr;
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

void ApiGLES::LoadEntryPoints(ContextLevel level)
{
    // Stored before anything else because HasExtension, used by the loaders below, chooses its
    // query by the context level.
    m_Level = level;
#define VORNA_GLES_LOAD_CORE(name) ApiGLESAssign(name, GLES::LookupCoreFunction(#name));
#define VORNA_GLES_LOAD_TYPED(name, type) ApiGLESAssign(name, GLES::LookupCoreFunction(#name));
// The extra slots have no lookup of their own here. They are cleared so that a second Init does
// not find old pointers in them, which the fill-if-empty loaders would then leave in place.
#define VORNA_GLES_CLEAR(name, type) name = nullptr;
    VORNA_GLES_CORE_ENTRY_POINTS(VORNA_GLES_LOAD_CORE)
    VORNA_GLES_DESKTOP_ENTRY_POINTS(VORNA_GLES_LOAD_TYPED)
    VORNA_GLES_EXTRA_ENTRY_POINTS(VORNA_GLES_CLEAR)
#undef VORNA_GLES_LOAD_CORE
#undef VORNA_GLES_LOAD_TYPED
#undef VORNA_GLES_CLEAR
    LoadVariants();
    LoadDebugAndTimerFunctions();
    LoadExtensionFunctions();
}

void ApiGLES::LoadVariants()
{
    using GLES::LookupCoreFunction;
    using GLES::LookupExtensionFunction;
    // The unsuffixed name is tried first; when it is found, the EXT lookup on the next line
    // changes nothing.
    ApiGLESFillEmptySlot(glBufferStorage, LookupCoreFunction("glBufferStorage"));
    ApiGLESFillEmptySlot(glBufferStorage, LookupExtensionFunction(*this, "glBufferStorageEXT", "GL_EXT_buffer_storage"));
    // The EXT storage function goes with the EXT render-to-texture path, so it wins over the core one.
    if (void* function = LookupExtensionFunction(*this, "glRenderbufferStorageMultisampleEXT",
                                                 "GL_EXT_multisampled_render_to_texture"))
        ApiGLESAssign(glRenderbufferStorageMultisample, function);
    // From here on variants only fill gaps, in the order EXT, IMG, APPLE, NV. On a driver where
    // both EXT functions were found, the IMG lines leave both slots alone, so the storage and
    // attachment functions come from the same extension.
    ApiGLESFillEmptySlot(glFramebufferTexture2DMultisample,
                         LookupExtensionFunction(*this, "glFramebufferTexture2DMultisampleEXT",
                                                 "GL_EXT_multisampled_render_to_texture"));
    ApiGLESFillEmptySlot(glRenderbufferStorageMultisample,
                         LookupExtensionFunction(*this, "glRenderbufferStorageMultisampleIMG",
                                                 "GL_IMG_multisampled_render_to_texture"));
    ApiGLESFillEmptySlot(glFramebufferTexture2DMultisample,
                         LookupExtensionFunction(*this, "glFramebufferTexture2DMultisampleIMG",
                                                 "GL_IMG_multisampled_render_to_texture"));
    ApiGLESFillEmptySlot(glRenderbufferStorageMultisample,
                         LookupExtensionFunction(*this, "glRenderbufferStorageMultisampleAPPLE",
                                                 "GL_APPLE_framebuffer_multisample"));
    // This resolve function exists only in the APPLE extension, so it has no fallback.
    ApiGLESFillEmptySlot(glResolveMultisampleFramebufferAPPLE,
                         LookupExtensionFunction(*this, "glResolveMultisampleFramebufferAPPLE",
                                                 "GL_APPLE_framebuffer_multisample"));
    ApiGLESFillEmptySlot(glRenderbufferStorageMultisample,
                         LookupExtensionFunction(*this, "glRenderbufferStorageMultisampleNV",
                                                 "GL_NV_framebuffer_multisample"));
}

void ApiGLES::LoadDebugAndTimerFunctions()
{
    using GLES::LookupCoreFunction;
    auto khr = [this](const char* name) { return GLES::LookupExtensionFunction(*this, name, "GL_KHR_debug"); };
    // ES drivers export the KHR_debug functions with a KHR suffix, desktop GL without one. Both
    // branches assign rather than fill, so a function that is not found leaves its slot null and
    // open to the ARB fallback below. A level that is neither keeps what was loaded before.
    if (GLES::IsESLevel(m_Level))
    {
        ApiGLESAssign(glDebugMessageControl, khr("glDebugMessageControlKHR"));
        ApiGLESAssign(glDebugMessageCallback, khr("glDebugMessageCallbackKHR"));
        ApiGLESAssign(glDebugMessageInsert, khr("glDebugMessageInsertKHR"));
        ApiGLESAssign(glObjectLabel, khr("glObjectLabelKHR"));
        ApiGLESAssign(glGetObjectLabel, khr("glGetObjectLabelKHR"));
        ApiGLESAssign(glPushDebugGroup, khr("glPushDebugGroupKHR"));
        ApiGLESAssign(glPopDebugGroup, khr("glPopDebugGroupKHR"));
    }
    else if (GLES::IsDesktopCoreLevel(m_Level))
    {
        ApiGLESAssign(glDebugMessageControl, LookupCoreFunction("glDebugMessageControl"));
        ApiGLESAssign(glDebugMessageCallback, LookupCoreFunction("glDebugMessageCallback"));
        ApiGLESAssign(glDebugMessageInsert, LookupCoreFunction("glDebugMessageInsert"));
        ApiGLESAssign(glObjectLabel, LookupCoreFunction("glObjectLabel"));
        ApiGLESAssign(glGetObjectLabel, LookupCoreFunction("glGetObjectLabel"));
        ApiGLESAssign(glPushDebugGroup, LookupCoreFunction("glPushDebugGroup"));
        ApiGLESAssign(glPopDebugGroup, LookupCoreFunction("glPopDebugGroup"));
    }
    auto fill = [this](auto& slot, const char* name, const char* extension) {
        ApiGLESFillEmptySlot(slot, GLES::LookupExtensionFunction(*this, name, extension));
    };
    // The older ARB extension covers only messages, so labels and debug groups get no fallback
    // from it.
    fill(glDebugMessageControl, "glDebugMessageControlARB", "GL_ARB_debug_output");
    fill(glDebugMessageCallback, "glDebugMessageCallbackARB", "GL_ARB_debug_output");
    fill(glDebugMessageInsert, "glDebugMessageInsertARB", "GL_ARB_debug_output");
    fill(glPushGroupMarkerEXT, "glPushGroupMarkerEXT", "GL_EXT_debug_marker");
    fill(glPopGroupMarkerEXT, "glPopGroupMarkerEXT", "GL_EXT_debug_marker");
    fill(glLabelObjectEXT, "glLabelObjectEXT", "GL_EXT_debug_label");
    fill(glGetObjectLabelEXT, "glGetObjectLabelEXT", "GL_EXT_debug_label");
    // Used only where no query function was loaded under its core name.
    fill(glGenQueries, "glGenQueriesEXT", "GL_EXT_disjoint_timer_query");
    fill(glDeleteQueries, "glDeleteQueriesEXT", "GL_EXT_disjoint_timer_query");
    fill(glGetQueryObjectui64v, "glGetQueryObjectui64vEXT", "GL_EXT_disjoint_timer_query");
    fill(glBeginQuery, "glBeginQueryEXT", "GL_EXT_disjoint_timer_query");
    fill(glEndQuery, "glEndQueryEXT", "GL_EXT_disjoint_timer_query");
    // A second chance for this one slot, when the EXT lookup above found nothing.
    fill(glGetQueryObjectui64v, "glGetQueryObjectui64vNV", "GL_NV_timer_query");
}

void ApiGLES::LoadExtensionFunctions()
{
    // This helper asks EGL directly and makes no extension check of its own, so each use has to
    // stand behind a has() test.
    auto fill = [](auto& slot, const char* name) {
        ApiGLESFillEmptySlot(slot, reinterpret_cast<void*>(eglGetProcAddress(name)));
    };
    auto has = [this](const char* extension) { return GLES::HasExtension(*this, extension); };
    if (has("GL_OES_texture_3D"))
    {
        fill(glTexImage3D, "glTexImage3DOES");
        fill(glTexSubImage3D, "glTexSubImage3DOES");
    }
    if (has("GL_OES_vertex_array_object"))
    {
        fill(glBindVertexArray, "glBindVertexArrayOES");
        fill(glDeleteVertexArrays, "glDeleteVertexArraysOES");
        fill(glGenVertexArrays, "glGenVertexArraysOES");
    }
    // The chains with else pick one vendor's version: when EXT is listed, NV is not looked at,
    // even if the EXT lookup returned null.
    if (has("GL_EXT_draw_buffers"))
        fill(glDrawBuffers, "glDrawBuffersEXT");
    else if (has("GL_NV_draw_buffers"))
        fill(glDrawBuffers, "glDrawBuffersNV");
    if (has("GL_NV_read_buffer"))
        fill(glReadBuffer, "glReadBufferNV");
    if (has("GL_NV_framebuffer_blit"))
        fill(glBlitFramebuffer, "glBlitFramebufferNV");
    // The EXT function takes the same parameters as glInvalidateFramebuffer, so it can share the
    // slot and callers need not know which they have.
    if (has("GL_EXT_discard_framebuffer"))
        fill(glInvalidateFramebuffer, "glDiscardFramebufferEXT");
    if (has("GL_EXT_map_buffer_range"))
    {
        fill(glMapBufferRange, "glMapBufferRangeEXT");
        fill(glFlushMappedBufferRange, "glFlushMappedBufferRangeEXT");
        // The extension itself relies on the OES unmap function, so that name is tried first; the
        // EXT name is used only if the slot is still empty.
        fill(glUnmapBuffer, "glUnmapBufferOES");
        fill(glUnmapBuffer, "glUnmapBufferEXT");
    }
    if (has("GL_OES_map_buffer"))
    {
        fill(glMapBuffer, "glMapBufferOES");
        fill(glUnmapBuffer, "glUnmapBufferOES");
    }
    if (has("GL_OES_get_program_binary"))
    {
        fill(glGetProgramBinary, "glGetProgramBinaryOES");
        fill(glProgramBinary, "glProgramBinaryOES");
    }
    if (has("GL_OES_copy_image"))
        fill(glCopyImageSubData, "glCopyImageSubDataOES");
    else if (has("GL_EXT_copy_image"))
        fill(glCopyImageSubData, "glCopyImageSubDataEXT");
    // Both functions are taken from the same extension, OES before EXT, so one vendor's set is not
    // mixed with the other's.
    if (has("GL_OES_tessellation_shader"))
    {
        fill(glPatchParameteri, "glPatchParameteriOES");
        fill(glPatchParameterfv, "glPatchParameterfvOES");
    }
    else if (has("GL_EXT_tessellation_shader"))
    {
        fill(glPatchParameteri, "glPatchParameteriEXT");
        fill(glPatchParameterfv, "glPatchParameterfvEXT");
    }
    if (has("GL_OES_draw_elements_base_vertex"))
    {
        fill(glDrawElementsBaseVertex, "glDrawElementsBaseVertexOES");
        fill(glDrawElementsInstancedBaseVertex, "glDrawElementsInstancedBaseVertexOES");
    }
    else if (has("GL_EXT_draw_elements_base_vertex"))
    {
        fill(glDrawElementsBaseVertex, "glDrawElementsBaseVertexEXT");
        fill(glDrawElementsInstancedBaseVertex, "glDrawElementsInstancedBaseVertexEXT");
    }
    if (has("GL_ARB_sparse_texture"))
        fill(glTexPageCommitment, "glTexPageCommitmentARB");
    else if (has("GL_EXT_sparse_texture"))
        fill(glTexPageCommitment, "glTexPageCommitmentEXT");
    // Gives contexts below ES 3.0 immutable texture storage; where the core functions were loaded
    // they stay.
    if (has("GL_EXT_texture_storage"))
    {
        fill(glTexStorage2D, "glTexStorage2DEXT");
        fill(glTexStorage3D, "glTexStorage3DEXT");
    }
    if (has("GL_KHR_blend_equation_advanced"))
        fill(glBlendBarrier, "glBlendBarrierKHR");
    else if (has("GL_NV_blend_equation_advanced"))
        fill(glBlendBarrier, "glBlendBarrierNV");
}

// Kind 0 hands queued commands to the driver without waiting, kind 1 blocks until they have
// completed, and other values do nothing. An unloaded function is skipped silently.
void ApiGLES::Flush(int32_t kind) const
{
    if (kind == 0 && glFlush != nullptr)
        glFlush();
    else if (kind == 1 && glFinish != nullptr)
        glFinish();
}

// Whether the driver lists exactly this extension. The no-extensions argument makes the answer
// false for every name, which leaves eglGetProcAddress unused by the loaders. Each call goes
// through the driver's list again, so this suits loading better than per-frame use.
bool GLES::HasExtension(const ApiGLES& api, const char* name)
{
    if (HasCommandLineArgument("no-extensions") || name == nullptr || name[0] == '\0')
        return false;
    // ES 2.0 has one space-separated string; the other levels are asked for names by index, which
    // needs glGetStringi.
    if (api.GetContextLevel() == kGLES20)
    {
        const char* list = api.glGetString != nullptr ? (const char*)api.glGetString(GL_EXTENSIONS) : nullptr;
        if (list == nullptr)
            return false;
        const size_t length = strlen(name);
        // A plain substring test would accept longer names. Looking for GL_EXT_texture in a list
        // holding GL_EXT_texture_storage gives a hit followed by '_', which is rejected, and the
        // search goes on one character later.
        for (const char* hit = strstr(list, name); hit != nullptr; hit = strstr(hit + 1, name))
        {
            // The comparison with the start of the list comes first, so hit[-1] is never read
            // before the string.
            const bool startsName = hit == list || hit[-1] == ' ';
            const char next = hit[length];
            if (startsName && (next == ' ' || next == '\0'))
                return true;
        }
        return false;
    }
    if (api.glGetIntegerv == nullptr || api.glGetStringi == nullptr)
        return false;
    // Starts at 0 so that a failed query means no extensions instead of a garbage count.
    GLint count = 0;
    api.glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        const char* extension = (const char*)api.glGetStringi(GL_EXTENSIONS, (GLuint)i);
        if (extension != nullptr && strcmp(extension, name) == 0)
            return true;
    }
    return false;
}

// On ES 2.0 this is the driver's own string; on other levels it is put together from the indexed
// names. There each name gets a space in front, so two names A and B give " A B", with a leading
// space. Empty when the functions needed are not loaded.
core::string GLES::GetExtensionString(const ApiGLES& api)
{
    if (api.GetContextLevel() == kGLES20)
        return GetDriverString(api, 3);
    core::string result;
    if (api.glGetIntegerv == nullptr || api.glGetStringi == nullptr)
        return result;
    GLint count = 0;
    api.glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        const char* extension = (const char*)api.glGetStringi(GL_EXTENSIONS, (GLuint)i);
        result += ' ';
        result += extension != nullptr ? extension : "";
    }
    return result;
}

// Never returns null, so callers can use the text directly. Kinds 0 to 3 are vendor, renderer,
// version and extensions.
const char* GLES::GetDriverString(const ApiGLES& api, int32_t kind)
{
    if (api.glGetString == nullptr || kind < 0 || kind > 3)
        return "";
    // The four GL enums are consecutive from GL_VENDOR, 0x1F00, so kind 3 gives 0x1F03,
    // GL_EXTENSIONS.
    const char* text = (const char*)api.glGetString(GL_VENDOR + (GLenum)kind);
    return text != nullptr ? text : "";
}

const char* GLES::GetErrorText(GLenum error)
{
    switch (error)
    {
        case 0x0500: return "GL_INVALID_ENUM: enum argument out of range";
        case 0x0501: return "GL_INVALID_VALUE: Numeric argument out of range";
        case 0x0502: return "GL_INVALID_OPERATION: Operation illegal in current state";
        case 0x0503: return "GL_STACK_OVERFLOW_KHR: OpenGL stack overflow";
        case 0x0504: return "GL_STACK_UNDERFLOW_KHR: OpenGL stack underflow";
        case 0x0505: return "GL_OUT_OF_MEMORY: Not enough memory left to execute command";
        case 0x0506: return "GL_INVALID_FRAMEBUFFER_OPERATION: Framebuffer is not complete or incompatible with command";
        default: return "Unknown error";
    }
}

// Reads until GL_NO_ERROR because glGetError returns and clears one recorded error at a time.
// Errors left over from earlier calls are therefore reported at this file and line too.
void GLES::CheckErrors(const ApiGLES& api, const char* prefix, const char* file, int32_t line)
{
    if (api.glGetError == nullptr)
        return;
    for (int32_t reported = 0;;)
    {
        const GLenum error = api.glGetError();
        if (error == GL_NO_ERROR)
            return;
        ReportError(prefix, GetErrorText(error), file, line);
        // Ends the loop if the driver keeps returning errors. The count is tested after reporting,
        // so with a limit of 10 the eleventh error is still logged, then the notice is printed and
        // the check stops.
        if (++reported > kApiGLESMaxReportedErrors)
        {
            PrintConsole("GLES: error count exceeds %i, stop reporting errors\n", kApiGLESMaxReportedErrors);
            return;
        }
    }
}

// A null prefix leaves the text to stand alone. The text itself must not be null.
void GLES::ReportError(const char* prefix, const char* text, const char* file, int32_t line)
{
    const core::string message = prefix != nullptr ? FormatString("%s: %s", prefix, text) : core::string(text);
    LogMessage(message.c_str(), 0, file, line, kLogModeAssert);
}

void GLES::SetObjectLabel(const ApiGLES& api, int32_t kind, GLuint name, GLsizei length, const char* label)
{
    // Needs both the capability and the function, since either can be absent without the other;
    // labels are a debugging aid, so the call is then dropped silently.
    if (!GetCapsGLES().hasDebugLabels || api.glLabelObjectEXT == nullptr)
        return;
    const uint32_t type = api.GetTables().ObjectLabelKind(kind);
    // The table maps the engine's kind to the GL enum for this level; kinds without one are
    // skipped so that the driver does not raise an error.
    if (type != kGLESUnsupported)
        api.glLabelObjectEXT(type, name, length, label);
}

void GLES::GetObjectLabel(const ApiGLES& api, int32_t kind, GLuint name, GLsizei bufferSize, GLsizei* length,
                          char* label)
{
    // On this and the unsupported-kind path, length and label are not written, so the caller
    // should set them beforehand.
    if (!GetCapsGLES().hasDebugLabels || api.glGetObjectLabelEXT == nullptr)
        return;
    const uint32_t type = api.GetTables().ObjectLabelKind(kind);
    if (type != kGLESUnsupported)
        api.glGetObjectLabelEXT(type, name, bufferSize, length, label);
}
