// The cached setters: each compares and stores before it calls GL, so the device can re-apply
// its whole state before a draw without flooding the driver.
#include <cstring>

#include "Platform/Shell/ShellGLES.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/ContextManagerGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/StateObjectsGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"

namespace stategles
{
// Limits loops over the per-unit cache to units that both the device and the cache have: the
// smaller of the two counts wins.
int32_t TextureUnitCount(const ApiGLES& api)
{
    const int32_t units = api.GetCaps().maxTextureUnits;
    return units < kGLESMaxTextureUnits ? units : kGLESMaxTextureUnits;
}

// Turns a reported limit into a loop bound: 84 against a limit of 64 gives 64, and -1 gives 0, so
// the loop does not run.
int32_t ClampCount(int32_t count, int32_t limit)
{
    return count < 0 ? 0 : (count > limit ? limit : count);
}
}

void GLES::ContextState::Reset(ApiGLES& api, ContextManagerGLES* contexts)
{
    api.ResetContextState(contexts);
}

// Puts the current context and the cached words into one known state. It must run with the target
// context current, on the thread that will use it, because both are recorded here.
void ApiGLES::ResetContextState(ContextManagerGLES* contexts)
{
    const DeviceCapabilitiesGLES& g = GLES::GetCapsGLES();
    const DeviceCapabilities& caps = GetCaps();
    m_NativeContext = GetCurrentNativeGLESContext();
    m_Thread = Thread::GetCurrentThreadID();
    // While this is false, most setters skip their comparison and call GL even if the cached word
    // already matches. That is what makes the calls below reach a context whose real state is
    // unknown.
    m_CacheValid = false;
    m_Capabilities = 0;

    SetCapability(kGLESCapDepthTest, false);
    SetCapability(kGLESCapBlend, false);
    SetCapability(kGLESCapAlphaToCoverage, false);
    SetCapability(kGLESCapStencilTest, false);
    SetCapability(kGLESCapPolygonOffsetFill, false);
    SetCapability(kGLESCapScissorTest, false);
    if (g.hasSRGBWriteControl)
        SetCapability(kGLESCapFramebufferSRGB, false);
    SetCapability(kGLESCapDither, true);
    if (GLES::IsDesktopCoreLevel(m_Level) && caps.supportsMSAA)
        SetCapability(kGLESCapMultisample, true);
    if (g.enableSeamlessCubemaps)
        SetCapability(kGLESCapSeamlessCubemap, true);

    glDepthFunc(GL_NEVER);
    // GL applies the depth mask to clears too, and Clear does not open it, so a depth clear has no
    // effect until depth writes are enabled again.
    glDepthMask(GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    for (GLenum face : {GL_FRONT, GL_BACK})
    {
        glStencilFuncSeparate(face, GL_ALWAYS, 0, 0xFF);
        glStencilOpSeparate(face, GL_KEEP, GL_KEEP, GL_KEEP);
    }
    glStencilMask(0xFF);
    // SetStencilState does not look at m_CacheValid. The null pointer is what forces the next
    // state through, since a null argument is rejected there.
    m_StencilState = nullptr;
    m_StencilReference = 0;

    // Mode 2 culls back faces, and the next line makes clockwise triangles the front ones.
    SetCullMode(2);
    glFrontFace(GL_CW);
    if (g.hasPolygonMode)
        SetWireframe(false);

    const int32_t units = stategles::TextureUnitCount(*this);
    // Words for units that are not bound below keep the invalid name, which matches no real
    // sampler, so the first bind on them still reaches GL.
    for (GLuint& sampler : m_Samplers)
        sampler = kGLESInvalidName;
    if (g.hasSamplerObjects)
        for (int32_t unit = 0; unit < units; ++unit)
            BindSampler(unit, 0);

    // Targets this context lacks keep the invalid name. DeleteBuffer rejects that name up front,
    // so it never unbinds a target that was not set here or by a later bind.
    for (GLuint& buffer : m_Buffers)
        buffer = kGLESInvalidName;
    BindArrayBuffer(0);
    BindElementBuffer(0);
    // The assignment inside the call sets the cached word and the GL binding to 0 together; the
    // lines below use the same form.
    if (g.hasQueryBufferObject)
        glBindBuffer(0x9192 /* GL_QUERY_BUFFER */, m_Buffers[kGLESBufferQuery] = 0);
    if (g.hasIndirectParameters)
        glBindBuffer(0x80EE /* GL_PARAMETER_BUFFER */, m_Buffers[kGLESBufferParameter] = 0);
    if (g.hasDrawIndirect)
        glBindBuffer(GL_DRAW_INDIRECT_BUFFER, m_Buffers[kGLESBufferDrawIndirect] = 0);
    if (g.hasCopyBuffer)
    {
        glBindBuffer(GL_COPY_WRITE_BUFFER, m_Buffers[kGLESBufferCopyWrite] = 0);
        glBindBuffer(GL_COPY_READ_BUFFER, m_Buffers[kGLESBufferCopyRead] = 0);
    }

    if (g.hasUniformBuffers)
        for (int32_t slot = 0; slot < stategles::ClampCount(g.maxUniformBufferBindings, 64); ++slot)
            glBindBufferBase(GL_UNIFORM_BUFFER, (GLuint)slot, m_UniformBuffers[slot] = 0);
    // No real patch size is -1, so the first SetPatchVertices call goes through.
    m_PatchVertices = -1;
    if (caps.supportsTransformFeedback)
        for (int32_t slot = 0; slot < stategles::ClampCount(g.maxTransformFeedbackBuffers, 4); ++slot)
            glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, (GLuint)slot, m_TransformFeedbackBuffers[slot] = 0);
    if (caps.supportsComputeShaders)
    {
        for (int32_t slot = 0; slot < stategles::ClampCount(g.maxStorageBufferBindings, 24); ++slot)
            glBindBufferBase(GL_SHADER_STORAGE_BUFFER, (GLuint)slot, m_StorageBuffers[slot] = 0);
        for (int32_t slot = 0; slot < stategles::ClampCount(g.maxAtomicCounterBufferBindings, 8); ++slot)
            glBindBufferBase(GL_ATOMIC_COUNTER_BUFFER, (GLuint)slot, m_AtomicCounterBuffers[slot] = 0);
        glBindBuffer(GL_DISPATCH_INDIRECT_BUFFER, m_Buffers[kGLESBufferDispatchIndirect] = 0);
    }

    m_Program = 0;
    m_ProgramHasTessellation = false;
    glUseProgram(0);
    m_ActiveTexture = kGLESInvalidName;
    // Counting down leaves unit 0 active at the end: with 16 units the order is 15 to 0.
    // BindTextureOnUnit also records the active unit, replacing the invalid name set above.
    for (int32_t unit = units - 1; unit >= 0; --unit)
    {
        m_TextureNames[unit] = 0;
        BindTextureOnUnit(unit, 0, kTexDim2D);
    }

    // Row length is part of desktop GL and of ES 3.0 and up, but not of core ES 2.0, so the level
    // is tested first.
    if (GLES::IsDesktopCoreLevel(m_Level) || (m_Level >= kGLES30 && m_Level <= kGLES31AEP))
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // An alignment of 1 means tightly packed rows. A row of three RGB8 pixels is 9 bytes, while
    // GL's default alignment of 4 would step 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    // BindFramebuffer compares without looking at m_CacheValid, so the invalid name is needed to
    // force the binds below.
    m_Framebuffers[0] = m_Framebuffers[1] = kGLESInvalidName;
    BindFramebuffer(0, contexts != nullptr ? contexts->GetCurrentDefaultFramebuffer() : 0);
    BindFramebuffer(1, 0);

    const GLuint vertexArray = contexts != nullptr ? contexts->GetCurrentVertexArray(this) : 0;
    // Attribute enables are stored in the bound vertex array, so it has to be bound before the
    // loop below disables them.
    if (g.hasVertexArrayObjects)
    {
        m_VertexArray = kGLESInvalidName;
        BindVertexArray(vertexArray);
    }

    for (int32_t index = 0; index < stategles::ClampCount(g.maxVertexAttributes, kGLESMaxVertexAttributes); ++index)
        glDisableVertexAttribArray((GLuint)index);
    m_EnabledAttributes = 0;
    for (VertexAttributeGLES& attribute : m_Attributes)
        attribute = VertexAttributeGLES{};
    // Set last, because from here on the setters trust the cached words and may skip GL calls.
    m_CacheValid = true;
}

// Keeps one bit per capability in m_Capabilities, so capability must lie between 0 and 63.
// Capability 3, for example, uses bit value 8.
void ApiGLES::SetCapability(int32_t capability, bool enabled)
{
    const uint64_t bit = 1ull << capability;
    if (m_CacheValid && ((m_Capabilities & bit) != 0) == enabled)
        return;
    const GLenum value = GLES::TranslateCapability(capability);
    if (enabled)
    {
        glEnable(value);
        m_Capabilities |= bit;
    }
    else
    {
        glDisable(value);
        m_Capabilities &= ~bit;
    }
}

// Only the name is compared, so hasTessellation must be the same each time a given program is
// passed. DrawArrays and DrawElements read the stored flag to choose the primitive mode.
void ApiGLES::UseProgram(GLuint program, bool hasTessellation)
{
    if (m_CacheValid && m_Program == program)
        return;
    glUseProgram(program);
    m_Program = program;
    m_ProgramHasTessellation = hasTessellation;
}

void ApiGLES::BindFramebuffer(int32_t index, GLuint name)
{
    // Folds any index onto the two slots: 2 becomes 0 and 3 becomes 1.
    index &= 1;
    if (m_Framebuffers[index] == name)
        return;
    const GLenum target = m_Tables.FramebufferTarget(index);
    glBindFramebuffer(target, name);
    // GL_FRAMEBUFFER binds for drawing and reading at once, so both words must change or the other
    // slot would report a stale name.
    if (target == GL_FRAMEBUFFER)
        m_Framebuffers[0] = m_Framebuffers[1] = name;
    else
        m_Framebuffers[index] = name;
}

// Returns the GL target actually used, also when the bind is skipped, and the caller must address
// the buffer through it. Without isMaliBufferBinding the requested target is ignored in favour of
// the shared upload target.
GLenum ApiGLES::BindBuffer(GLuint name, int32_t target)
{
    const DeviceCapabilitiesGLES& g = GLES::GetCapsGLES();
    const int32_t used = g.isMaliBufferBinding ? target : g.bufferUploadTarget;
    const GLenum glTarget = m_Tables.BufferTarget(used);
    // A target beyond the cached range has no word to compare with, so it is bound on each call.
    if (used >= 0 && used < kGLESCachedBufferTargets)
    {
        if (m_CacheValid && m_Buffers[used] == name)
            return glTarget;
        m_Buffers[used] = name;
    }
    glBindBuffer(glTarget, name);
    return glTarget;
}

void ApiGLES::BindElementBuffer(GLuint name)
{
    BindCachedTarget(kGLESBufferElementArray, GL_ELEMENT_ARRAY_BUFFER, name);
}

void ApiGLES::BindArrayBuffer(GLuint name)
{
    BindCachedTarget(kGLESBufferArray, GL_ARRAY_BUFFER, name);
}

// The two target arguments must name the same binding point, since DeleteBuffer later derives the
// GL target from the cache index alone.
void ApiGLES::BindCachedTarget(int32_t target, GLenum glTarget, GLuint name)
{
    if (m_CacheValid && m_Buffers[target] == name)
        return;
    glBindBuffer(glTarget, name);
    m_Buffers[target] = name;
}

// DrawArraysIndirect takes its arguments from the buffer bound here.
void ApiGLES::BindDrawIndirectBuffer(GLuint name)
{
    BindCachedTarget(kGLESBufferDrawIndirect, GL_DRAW_INDIRECT_BUFFER, name);
}

void ApiGLES::BindDispatchIndirectBuffer(GLuint name)
{
    BindCachedTarget(kGLESBufferDispatchIndirect, GL_DISPATCH_INDIRECT_BUFFER, name);
}

// The slot is checked against the size of the cache, not the driver's limit, and a slot outside it
// is ignored silently. Name 0 empties the slot.
void ApiGLES::BindIndexedBuffer(GLuint* words, int32_t count, GLenum target, int32_t slot, GLuint name)
{
    if (slot < 0 || slot >= count || (m_CacheValid && words[slot] == name))
        return;
    glBindBufferBase(target, (GLuint)slot, name);
    words[slot] = name;
}

void ApiGLES::BindUniformBufferBase(int32_t slot, GLuint name)
{
    BindIndexedBuffer(m_UniformBuffers, kGLESMaxUniformBufferBindings, GL_UNIFORM_BUFFER, slot, name);
}

void ApiGLES::BindTransformFeedbackBufferBase(int32_t slot, GLuint name)
{
    BindIndexedBuffer(m_TransformFeedbackBuffers, kGLESMaxTransformFeedbackBindings, GL_TRANSFORM_FEEDBACK_BUFFER,
                      slot, name);
}

void ApiGLES::BindStorageBufferBase(int32_t slot, GLuint name)
{
    BindIndexedBuffer(m_StorageBuffers, kGLESMaxStorageBufferBindings, GL_SHADER_STORAGE_BUFFER, slot, name);
}

void ApiGLES::BindAtomicCounterBufferBase(int32_t slot, GLuint name)
{
    BindIndexedBuffer(m_AtomicCounterBuffers, kGLESMaxAtomicCounterBindings, GL_ATOMIC_COUNTER_BUFFER, slot, name);
}

// Without vertex array support the call does nothing and the cached word stays as it was.
void ApiGLES::BindVertexArray(GLuint name)
{
    if (glBindVertexArray == nullptr || (m_CacheValid && m_VertexArray == name))
        return;
    glBindVertexArray(name);
    m_VertexArray = name;
}

void ApiGLES::ActiveTexture(int32_t unit)
{
    if (m_CacheValid && m_ActiveTexture == (uint32_t)unit)
        return;
    glActiveTexture(GL_TEXTURE0 + (GLenum)unit);
    m_ActiveTexture = (uint32_t)unit;
}

// Binds on whichever unit is active, so ActiveTexture or BindTextureOnUnit decides where the
// texture lands. An active unit outside the cache falls back to word 0.
void ApiGLES::BindTexture(GLuint name, int32_t dimension)
{
    const uint32_t unit = m_ActiveTexture < (uint32_t)kGLESMaxTextureUnits ? m_ActiveTexture : 0;
    if (m_CacheValid && m_TextureNames[unit] == name)
        return;
    glBindTexture(m_Tables.TextureTarget(dimension), name);
    m_TextureNames[unit] = name;
    // DeleteTexture reads this back to unbind the texture from the same target it was bound to.
    m_TextureDimensions[unit] = dimension;
}

// The unit is made active even if the texture is already bound there, and it stays active after
// the call.
void ApiGLES::BindTextureOnUnit(int32_t unit, GLuint name, int32_t dimension)
{
    if (!m_CacheValid || m_ActiveTexture != (uint32_t)unit)
    {
        glActiveTexture(GL_TEXTURE0 + (GLenum)unit);
        m_ActiveTexture = (uint32_t)unit;
    }
    BindTexture(name, dimension);
}

// Name 0 hands sampling back to the texture's own parameters. The sampler entry point is not
// tested here, so callers have to check hasSamplerObjects first, as ResetContextState does.
void ApiGLES::BindSampler(int32_t unit, GLuint name)
{
    if (unit < 0 || unit >= kGLESMaxTextureUnits || (m_CacheValid && m_Samplers[unit] == name))
        return;
    glBindSampler((GLuint)unit, name);
    m_Samplers[unit] = name;
}

// Enables an attribute and describes its source, skipping whichever part is already current. The
// kind selects the conversion: for a byte of 255, kind 1 gives the shader 1.0, kind 2 the integer
// 255, and other kinds 255.0.
void ApiGLES::SetVertexAttribute(int32_t index, GLuint buffer, int32_t kind, int32_t count, int32_t format,
                                 uint32_t stride, uint64_t offset)
{
    if (index < 0 || index >= kGLESMaxVertexAttributes)
        return;
    const uint32_t bit = 1u << index;
    if (!m_CacheValid || (m_EnabledAttributes & bit) == 0)
    {
        glEnableVertexAttribArray((GLuint)index);
        m_EnabledAttributes |= bit;
    }
    // The key combines kind, count and format, so a change in any of them respecifies the
    // attribute even when buffer, stride and offset match.
    VertexAttributeGLES record{offset, stride, buffer, GLES::VertexAttributeKey(kind, count, format)};
    VertexAttributeGLES& stored = m_Attributes[index];
    if (m_CacheValid && stored.offset == record.offset && stored.stride == record.stride &&
        stored.buffer == record.buffer && stored.key == record.key)
        return;
    stored = record;
    // The pointer call captures whatever buffer is bound to GL_ARRAY_BUFFER at that moment, so
    // this bind must come first. The pointer argument is then a byte offset into that buffer.
    BindArrayBuffer(buffer);
    const GLenum type = m_Tables.VertexComponentType(format);
    const void* pointer = reinterpret_cast<const void*>((uintptr_t)offset);
    if (kind == 2)
        glVertexAttribIPointer((GLuint)index, count, type, (GLsizei)stride, pointer);
    else
        glVertexAttribPointer((GLuint)index, count, type, kind == 1 ? GL_TRUE : GL_FALSE, (GLsizei)stride, pointer);
}

// The stored layout is kept, so enabling the attribute again with the same layout needs only the
// enable call.
void ApiGLES::DisableVertexAttribute(int32_t index)
{
    if (index < 0 || index >= kGLESMaxVertexAttributes)
        return;
    const uint32_t bit = 1u << index;
    if (m_CacheValid && (m_EnabledAttributes & bit) == 0)
        return;
    glDisableVertexAttribArray((GLuint)index);
    m_EnabledAttributes &= ~bit;
}

// States are compared by address, not content, so a state object changed in place would not be
// sent again. The reference is part of the comparison because GL takes it together with the
// compare function.
void ApiGLES::SetStencilState(const DeviceStencilState* state, int32_t reference)
{
    if (state == nullptr || (m_StencilState == state && m_StencilReference == reference))
        return;
    m_StencilState = state;
    m_StencilReference = reference;
    const StencilStateDesc& d = state->desc;
    SetCapability(kGLESCapStencilTest, d.enabled != 0);
    glStencilFuncSeparate(GL_FRONT, GLES::TranslateCompareFunction(d.frontCompare), reference, d.readMask);
    glStencilOpSeparate(GL_FRONT, GLES::TranslateStencilOperation(d.frontFail),
                        GLES::TranslateStencilOperation(d.frontZFail), GLES::TranslateStencilOperation(d.frontPass));
    glStencilFuncSeparate(GL_BACK, GLES::TranslateCompareFunction(d.backCompare), reference, d.readMask);
    glStencilOpSeparate(GL_BACK, GLES::TranslateStencilOperation(d.backFail),
                        GLES::TranslateStencilOperation(d.backZFail), GLES::TranslateStencilOperation(d.backPass));
    // This mask also limits which stencil bits a later Clear can write.
    glStencilMask(d.writeMask);
}

// Mode 0 turns culling off, 1 culls front faces and 2 back faces. Any other value is remembered
// but changes nothing in GL.
void ApiGLES::SetCullMode(int32_t mode)
{
    if (m_CacheValid && m_CullMode == mode)
        return;
    m_CullMode = mode;
    if (mode == 0)
    {
        SetCapability(kGLESCapCullFace, false);
    }
    else if (mode == 1 || mode == 2)
    {
        glCullFace(mode == 1 ? GL_FRONT : GL_BACK);
        SetCapability(kGLESCapCullFace, true);
    }
}

void ApiGLES::SetWireframe(bool wireframe)
{
    if (!GLES::GetCapsGLES().hasPolygonMode || glPolygonMode == nullptr || (m_CacheValid && m_Wireframe == wireframe))
        return;
    // GL has separate polygon offset switches for filled and line polygons, so the line switch
    // follows the mode to keep a depth offset working in wireframe.
    SetCapability(kGLESCapPolygonOffsetLine, wireframe);
    glPolygonMode(GL_FRONT_AND_BACK, wireframe ? 0x1B01 /* GL_LINE */ : 0x1B02 /* GL_FILL */);
    m_Wireframe = wireframe;
}

// Unbinds the texture from each unit that holds it before deleting it. GL may hand the freed name
// out again, and a word still holding it would make BindTexture skip the new texture's first bind.
void ApiGLES::DeleteTexture(GLuint& name)
{
    if (name == 0 || name == kGLESInvalidName)
        return;
    const uint32_t active = m_ActiveTexture;
    const int32_t units = stategles::TextureUnitCount(*this);
    for (int32_t unit = 0; unit < units; ++unit)
        if (m_TextureNames[unit] == name)
            BindTextureOnUnit(unit, 0, m_TextureDimensions[unit]);
    // Unbinding may have moved the active unit. If texture 7 was on units 0 and 3 while unit 5 was
    // active, the loop ends on 3 and this puts 5 back.
    if (active < (uint32_t)kGLESMaxTextureUnits && (!m_CacheValid || m_ActiveTexture != active))
    {
        glActiveTexture(GL_TEXTURE0 + active);
        m_ActiveTexture = active;
    }
    glDeleteTextures(1, &name);
    name = kGLESInvalidName;
}

// Clears the cached words along with the GL bindings for the same reason as DeleteTexture: a
// reused name must not look already bound.
void ApiGLES::DeleteBuffer(GLuint& name)
{
    if (name == 0 || name == kGLESInvalidName)
        return;
    // A cached word holds the name only when it was bound through the cache, so the target
    // exists on this context.
    for (int32_t target : {kGLESBufferArray, kGLESBufferElementArray, kGLESBufferQuery, kGLESBufferParameter,
                           kGLESBufferCopyRead, kGLESBufferCopyWrite, kGLESBufferDispatchIndirect,
                           kGLESBufferDrawIndirect})
        if (m_Buffers[target] == name)
        {
            glBindBuffer(m_Tables.BufferTarget(target), 0);
            m_Buffers[target] = 0;
        }
    auto unbindIndexed = [this, name](GLuint* words, int32_t count, GLenum target) {
        for (int32_t slot = 0; slot < count; ++slot)
            if (words[slot] == name)
            {
                glBindBufferBase(target, (GLuint)slot, 0);
                words[slot] = 0;
            }
    };
    unbindIndexed(m_UniformBuffers, kGLESMaxUniformBufferBindings, GL_UNIFORM_BUFFER);
    unbindIndexed(m_TransformFeedbackBuffers, kGLESMaxTransformFeedbackBindings, GL_TRANSFORM_FEEDBACK_BUFFER);
    unbindIndexed(m_StorageBuffers, kGLESMaxStorageBufferBindings, GL_SHADER_STORAGE_BUFFER);
    unbindIndexed(m_AtomicCounterBuffers, kGLESMaxAtomicCounterBindings, GL_ATOMIC_COUNTER_BUFFER);
    glDeleteBuffers(1, &name);
    name = kGLESInvalidName;
}

// Slots that hold the deleted framebuffer move to the replacement, or to 0 if the replacement is
// the framebuffer being deleted. When one GL target serves both slots, the first rebind updates
// both words and the second pass finds nothing to do.
void ApiGLES::DeleteFramebuffer(GLuint& name, GLuint& replacement)
{
    if (name == 0 || name == kGLESInvalidName)
        return;
    const GLuint rebound = replacement == name ? 0 : replacement;
    for (int32_t index = 0; index < 2; ++index)
        if (m_Framebuffers[index] == name)
            BindFramebuffer(index, rebound);
    glDeleteFramebuffers(1, &name);
    name = kGLESInvalidName;
}

void ApiGLES::DeleteProgram(GLuint& name)
{
    if (name == 0 || name == kGLESInvalidName)
        return;
    // GL keeps a program alive while it is in use, so unbinding it first lets the deletion take
    // effect at once and keeps m_Program from naming a dead program.
    if (m_Program == name)
    {
        m_Program = 0;
        glUseProgram(0);
    }
    glDeleteProgram(name);
    name = kGLESInvalidName;
}

// Sets only the clear values for the requested bits, so color is not read without
// GL_COLOR_BUFFER_BIT. GL also applies the current write masks and the scissor to the clear.
void ApiGLES::Clear(GLbitfield bits, const float color[4], bool alphaOnly, int32_t stencil, float depth)
{
    if (bits == 0)
        return;
    if (alphaOnly)
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    if ((bits & GL_COLOR_BUFFER_BIT) != 0)
        glClearColor(color[0], color[1], color[2], color[3]);
    if ((bits & GL_DEPTH_BUFFER_BIT) != 0)
    {
        if (GLES::GetCapsGLES().hasES2CompatibilityFunctions || glClearDepth == nullptr)
            glClearDepthf(depth);
        else
            glClearDepth(depth);
    }
    if ((bits & GL_STENCIL_BUFFER_BIT) != 0)
        glClearStencil(stencil);
    glClear(bits);
    // The colour mask comes back fully open, not to its earlier value, so a caller that needs a
    // narrower mask has to set it again.
    if (alphaOnly)
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void ApiGLES::SetPatchVertices(int32_t count)
{
    if ((m_CacheValid && m_PatchVertices == count) || glPatchParameteri == nullptr)
        return;
    glPatchParameteri(GL_PATCH_VERTICES, count);
    m_PatchVertices = count;
}

// A program with tessellation accepts only patches, so the topology is ignored for it; UseProgram
// and SetPatchVertices have to come first. Without instancing support, or with a count of 1 or
// less, the geometry is drawn once.
void ApiGLES::DrawArrays(int32_t topology, int32_t first, int32_t count, int32_t instances)
{
    const GLenum mode = m_ProgramHasTessellation ? (GLenum)GL_PATCHES : GLES::TranslatePrimitiveType(topology);
    if (instances > 1 && GetCaps().supportsInstancing)
        glDrawArraysInstanced(mode, first, count, instances);
    else
        glDrawArrays(mode, first, count);
}

// Indices are 16-bit and indexOffset counts bytes into the bound element buffer, so starting at
// index 300 means an offset of 600. A baseVertex of 0 takes the plain calls, which need no base
// vertex support.
void ApiGLES::DrawElements(int32_t topology, uintptr_t indexOffset, int32_t indexCount, int32_t baseVertex,
                           int32_t instances)
{
    const GLenum mode = m_ProgramHasTessellation ? (GLenum)GL_PATCHES : GLES::TranslatePrimitiveType(topology);
    const void* offset = reinterpret_cast<const void*>(indexOffset);
    const bool instanced = GetCaps().supportsInstancing && instances >= 2;
    if (baseVertex != 0 && GLES::GetCapsGLES().hasBaseVertex)
    {
        if (instanced)
            glDrawElementsInstancedBaseVertex(mode, indexCount, GL_UNSIGNED_SHORT, offset, instances, baseVertex);
        else
            glDrawElementsBaseVertex(mode, indexCount, GL_UNSIGNED_SHORT, offset, baseVertex);
    }
    else if (instanced)
    {
        glDrawElementsInstanced(mode, indexCount, GL_UNSIGNED_SHORT, offset, instances);
    }
    else
    {
        glDrawElements(mode, indexCount, GL_UNSIGNED_SHORT, offset);
    }
}

// The offset is in bytes into the buffer set by BindDrawIndirectBuffer, where GL finds the vertex
// and instance counts.
void ApiGLES::DrawArraysIndirect(int32_t topology, uintptr_t bufferOffset)
{
    glDrawArraysIndirect(GLES::TranslatePrimitiveType(topology), reinterpret_cast<const void*>(bufferOffset));
}

// Captures the output of one non-instanced draw into the buffers set by
// BindTransformFeedbackBufferBase. Those buffers and the program must be in place before the begin
// call.
void ApiGLES::DrawTransformFeedback(int32_t topology, int32_t vertexCount)
{
    glBeginTransformFeedback(GLES::TranslatePrimitiveType(topology));
    DrawArrays(topology, 0, vertexCount, 1);
    glEndTransformFeedback();
}

// This only reserves a name; GL creates the framebuffer object when the name is first bound.
GLuint ApiGLES::GenFramebuffer() const
{
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    return name;
}

// There is room for one integer, so only single-valued names may be passed. The result stays 0 if
// GL rejects the name.
GLint ApiGLES::GetInteger(GLenum name) const
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// A name that was generated but never bound is not yet a vertex array to GL and gives false.
bool ApiGLES::IsVertexArray(GLuint name) const
{
    return glIsVertexArray != nullptr && glIsVertexArray(name) == GL_TRUE;
}
