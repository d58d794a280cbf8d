/*
 * Turns blend, depth, stencil, raster, program and texture requests into GL calls, and skips calls
 * whose effect the context already has. Descriptions are interned in maps, so equal descriptions
 * share one object and the Apply methods detect "nothing changed" by comparing pointers. When the
 * pointer differs, most of them compare fields with the previously applied object and send just
 * the differing parts. ResetState has to run before the first Apply call, and again whenever GL
 * state was changed elsewhere, because it creates the fallback objects and makes the tracked
 * pointers match the context.
 */
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"

namespace devicestategles
{
BlendStateDesc InitialBlend(uint32_t writeMask)
{
    BlendStateDesc desc;
    memset(&desc, 0, sizeof(desc));
    desc.writeMask = writeMask;
    desc.srcColor = 1;
    desc.dstColor = 0;
    desc.srcAlpha = 1;
    desc.dstAlpha = 0;
    return desc;
}

StencilStateDesc InitialStencil()
{
    StencilStateDesc desc;
    memset(&desc, 0, sizeof(desc));
    desc.readMask = 0xFF;
    desc.writeMask = 0xFF;
    desc.frontCompare = desc.backCompare = 8;
    return desc;
}

RasterStateDesc MakeRaster(GfxCullMode cullMode, int32_t bias, float slope)
{
    RasterStateDesc desc;
    memset(&desc, 0, sizeof(desc));
    desc.cullMode = cullMode;
    desc.depthBias = bias;
    desc.slopeScaledDepthBias = slope;
    return desc;
}

// Returns the one object for a description, calling make only on a miss. Callers keep the returned
// pointer and compare it later, so the map type must not move its elements when it grows, and
// entries must not be erased while a pointer is held.
template <typename Map, typename Make>
const typename Map::mapped_type* Intern(Map& map, const typename Map::key_type& desc, Make make)
{
    auto found = map.find(desc);
    if (found == map.end())
        found = map.emplace(desc, make(desc)).first;
    return &found->second;
}
}

DeviceStateGLES::DeviceStateGLES(ApiGLES& api) : m_Api(api), m_Barriers(api)
{
    for (TextureUnit& unit : m_Units)
        unit = TextureUnit{kGLESInvalidName, kSamplerKindNone, 0};
}

DeviceStateGLES::~DeviceStateGLES() = default;

const DeviceBlendState* DeviceStateGLES::InternBlend(const BlendStateDesc& desc)
{
    return devicestategles::Intern(m_BlendStates, desc, GLES::MakeBlendStateGL);
}

const DeviceDepthState* DeviceStateGLES::InternDepth(const DepthStateDesc& desc)
{
    return devicestategles::Intern(m_DepthStates, desc, GLES::MakeDepthStateGL);
}

const DeviceStencilState* DeviceStateGLES::InternStencil(const StencilStateDesc& desc)
{
    return devicestategles::Intern(m_StencilStates, desc, GLES::MakeStencilStateGL);
}

// Raster states need no translated GL values, so the object just wraps its description.
const DeviceRasterState* DeviceStateGLES::InternRaster(const RasterStateDesc& desc)
{
    return devicestategles::Intern(m_RasterStates, desc, [](const RasterStateDesc& d) { return DeviceRasterState{d}; });
}

// Includes the variants the Apply methods intern themselves, such as biased raster states, so the
// count can exceed the number of states callers requested.
size_t DeviceStateGLES::GetStateObjectCount() const
{
    return m_BlendStates.size() + m_DepthStates.size() + m_StencilStates.size() + m_RasterStates.size();
}

// A null state leaves the context as it is.
void DeviceStateGLES::ApplyBlendState(const DeviceBlendState* state, bool colorTargetFailed)
{
    if (state == nullptr)
        return;
    if (colorTargetFailed)
    {
        // Copies the description so the shared object stays untouched, and clears just the write
        // mask; the blend factors and equations remain those requested.
        BlendStateDesc desc = state->desc;
        desc.writeMask = 0;
        state = InternBlend(desc);
    }
    else if (state->desc.writeMask == 0)
    {
        // With no channel written, the blend settings have no visible effect, so all such states
        // collapse into one object and switching between them costs no GL call.
        state = m_NoColorBlend;
    }
    if (state == m_Blend)
        return;
    const DeviceBlendState* previous = m_Blend;
    m_Blend = state;
    if (previous == nullptr || previous->desc.writeMask != state->desc.writeMask)
    {
        const uint32_t mask = state->desc.writeMask;
        // Bit 8 is red, 4 green, 2 blue and 1 alpha: a mask of 9 writes red and alpha only.
        m_Api.glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
    }
    const bool wasOn = previous != nullptr && GLES::IsBlendingEnabled(*previous);
    if (!GLES::IsBlendingEnabled(*state))
    {
        if (wasOn || previous == nullptr)
            m_Api.SetCapability(kGLESCapBlend, false);
    }
    else
    {
        if (!wasOn)
            m_Api.SetCapability(kGLESCapBlend, true);
        // While blending is off, factors and equations are not sent, so the previous object may
        // hold values GL never received. Going from state A (on) through B (off) to C (on), C must
        // send everything even where it equals B.
        if (!wasOn || previous->srcColor != state->srcColor || previous->dstColor != state->dstColor ||
            previous->srcAlpha != state->srcAlpha || previous->dstAlpha != state->dstAlpha)
            m_Api.glBlendFuncSeparate(state->srcColor, state->dstColor, state->srcAlpha, state->dstAlpha);
        if (!wasOn || previous->colorEquation != state->colorEquation ||
            previous->alphaEquation != state->alphaEquation)
        {
            const DeviceCapabilities& caps = m_Api.GetCaps();
            if ((state->equationClass & kBlendEquationAdvanced) != 0)
            {
                // Advanced equations are accepted only by the non-separate call, so one equation
                // covers colour and alpha.
                if (caps.supportsAdvancedBlendOps)
                    m_Api.glBlendEquation(state->colorEquation);
            }
            else if ((state->equationClass & kBlendEquationMinMax) == 0 || caps.supportsBlendMinMax)
            {
                m_Api.glBlendEquationSeparate(state->colorEquation, state->alphaEquation);
            }
        }
    }
    m_Api.SetCapability(kGLESCapAlphaToCoverage, state->desc.alphaToMask != 0);
}

void DeviceStateGLES::ApplyDepthState(const DeviceDepthState* state, bool depthTargetFailed)
{
    if (state == nullptr)
        return;
    // Falls back to the object with test and writes both off.
    if (depthTargetFailed)
        state = m_DefaultDepth;
    if (state == m_Depth)
        return;
    const DeviceDepthState* previous = m_Depth;
    m_Depth = state;
    if (previous == nullptr || previous->desc.depthFunc != state->desc.depthFunc)
    {
        // A compare function of 0 means the depth test is off; no function is sent then, and the
        // next non-zero one enables the test again.
        if (state->desc.depthFunc == 0)
        {
            m_Api.SetCapability(kGLESCapDepthTest, false);
        }
        else
        {
            if (previous == nullptr || previous->desc.depthFunc == 0)
                m_Api.SetCapability(kGLESCapDepthTest, true);
            m_Api.glDepthFunc(state->depthFunc);
        }
    }
    if (previous == nullptr || previous->desc.depthWrite != state->desc.depthWrite)
        m_Api.glDepthMask(state->desc.depthWrite != 0 ? GL_TRUE : GL_FALSE);
}

// The reference value is not part of the interned object, so the same state with a new reference
// must still be sent.
void DeviceStateGLES::ApplyStencilState(const DeviceStencilState* state, int32_t reference)
{
    if (state == nullptr || (state == m_Stencil && reference == m_StencilReference))
        return;
    m_Stencil = state;
    m_StencilReference = reference;
    m_Api.SetStencilState(state, reference);
}

void DeviceStateGLES::ApplyRasterState(const DeviceRasterState* requested, float userBias, float userSlope,
                                       GfxCullMode forcedCull)
{
    if (requested == nullptr)
        return;
    // Remembers the state as requested, before user bias or a forced cull mode replaces it.
    m_RequestedRaster = requested;
    const DeviceRasterState* state = requested;
    // The sum is cut toward zero: a depth bias of 1 plus a user bias of 2.7 gives 3. Each distinct
    // result interns another object.
    if (userBias != 0.0f || userSlope != 0.0f)
        state = InternRaster(devicestategles::MakeRaster(state->desc.cullMode,
                                                         (int32_t)((float)state->desc.depthBias + userBias),
                                                         state->desc.slopeScaledDepthBias + userSlope));
    // Runs after the bias step and reads from its result, so both overrides combine.
    if (forcedCull != GfxCullMode::NotForced)
        state = InternRaster(
            devicestategles::MakeRaster(forcedCull, state->desc.depthBias, state->desc.slopeScaledDepthBias));
    if (state == m_Raster)
        return;
    const DeviceRasterState* previous = m_Raster;
    m_Raster = state;
    if (previous == nullptr || previous->desc.cullMode != state->desc.cullMode)
        m_Api.SetCullMode(int32_t(state->desc.cullMode));
    const float bias = (float)state->desc.depthBias;
    const float slope = state->desc.slopeScaledDepthBias;
    if (previous == nullptr || (float)previous->desc.depthBias != bias || previous->desc.slopeScaledDepthBias != slope)
    {
        // GL takes the slope factor first and the constant units second.
        m_Api.glPolygonOffset(slope, bias);
        m_Api.SetCapability(kGLESCapPolygonOffsetFill, slope != 0.0f || bias != 0.0f);
    }
}

void DeviceStateGLES::ApplyFrontFace(bool userFrontFaceFlip)
{
    // Equal flags give clockwise, so two flips cancel out; exactly one flip gives
    // counter-clockwise.
    m_Api.glFrontFace(userFrontFaceFlip == m_WindingFlip ? GL_CW : GL_CCW);
}

void DeviceStateGLES::SetProgram(uint32_t program, bool hasTessellation, int32_t patchVertices)
{
    if (m_Api.GetProgram() != program)
        m_Api.UseProgram(program, hasTessellation);
    // Sent even when the program is unchanged, since the patch size can differ between draws with
    // one program.
    if (hasTessellation && GLES::GetCapsGLES().hasTessellationShaders)
        m_Api.SetPatchVertices(patchVertices);
}

// Creates samplers on first use. Bit 0 of the kind selects linear filtering and kinds from 2 up
// repeat, so kind 1 is linear and clamped, kind 2 nearest and repeating. Out-of-range kinds,
// including kSamplerKindNone, give 0, which leaves sampling to the texture's own parameters.
uint32_t DeviceStateGLES::SamplerForKind(int32_t kind)
{
    if (kind < 0 || kind >= kSamplerKindNone)
        return 0;
    if (m_Samplers[kind] == 0)
    {
        const GLint filter = (kind & 1) != 0 ? GL_LINEAR : GL_NEAREST;
        const GLint wrap = kind >= 2 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        m_Api.glGenSamplers(1, &m_Samplers[kind]);
        m_Api.glSamplerParameteri(m_Samplers[kind], GL_TEXTURE_MIN_FILTER, filter);
        m_Api.glSamplerParameteri(m_Samplers[kind], GL_TEXTURE_MAG_FILTER, filter);
        m_Api.glSamplerParameteri(m_Samplers[kind], GL_TEXTURE_WRAP_S, wrap);
        m_Api.glSamplerParameteri(m_Samplers[kind], GL_TEXTURE_WRAP_T, wrap);
        m_Api.glSamplerParameteri(m_Samplers[kind], GL_TEXTURE_WRAP_R, wrap);
    }
    return m_Samplers[kind];
}

void DeviceStateGLES::SetTextureUnit(uint32_t name, int32_t dimension, int32_t unit, int32_t samplerKind)
{
    if (unit < 0 || unit >= kGLESMaxTextureUnits)
        return;
    // The texture bind below acts on the active unit, so this must come first.
    if (m_ActiveUnit != unit)
    {
        m_Api.ActiveTexture(unit);
        m_ActiveUnit = unit;
    }
    TextureUnit& record = m_Units[unit];
    if (samplerKind != record.samplerKind && m_Api.GetCaps().supportsComputeShaders)
    {
        m_Api.BindSampler(unit, SamplerForKind(samplerKind));
        record.samplerKind = samplerKind;
    }
    // A unit at or above the high-water mark is bound whatever its record says. Using unit 3 first
    // raises the mark to 4, after which unit 1 is judged by its recorded name.
    if (unit >= m_UsedUnits)
        m_UsedUnits = unit + 1;
    else if (record.name == name)
        return;
    m_Api.BindTexture(name, dimension);
    record.name = name;
    record.dimension = dimension;
}

// GL may hand a deleted name out again; without this, a new texture with the same number would
// look already bound and its bind would be skipped.
void DeviceStateGLES::ForgetTexture(uint32_t name)
{
    for (TextureUnit& unit : m_Units)
        if (unit.name == name)
            unit.name = kGLESInvalidName;
}

void DeviceStateGLES::InvalidateTextureUnits(ContextManagerGLES* contexts)
{
    for (TextureUnit& unit : m_Units)
        unit = TextureUnit{kGLESInvalidName, kSamplerKindNone, 0};
    m_UsedUnits = 0;
    // Matches no unit, so the next SetTextureUnit selects its unit explicitly.
    m_ActiveUnit = -1;
    ResetState(contexts);
}

void DeviceStateGLES::ResetState(ContextManagerGLES* contexts)
{
    // The GL reset comes first, because the assignments below merely record its result and send
    // nothing themselves.
    GLES::ContextState::Reset(m_Api, contexts);
    DepthStateDesc depth = {0, 0};
    m_DefaultDepth = InternDepth(depth);
    m_NoColorBlend = InternBlend(devicestategles::InitialBlend(0));
    // The GL defaults the reset left: the initial objects describe them.
    m_Depth = m_DefaultDepth;
    m_Blend = InternBlend(devicestategles::InitialBlend(15));
    m_Stencil = InternStencil(devicestategles::InitialStencil());
    m_Raster = InternRaster(devicestategles::MakeRaster(GfxCullMode::Back, 0, 0.0f));
    m_RequestedRaster = m_Raster;
    // Differs from any non-negative reference, so the first such stencil request is sent even if
    // its state equals the initial one.
    m_StencilReference = -1;
    m_WindingFlip = false;
    m_SRGBRequest = false;
}

// Needs a current context. Zeroing the names makes a second call harmless and lets SamplerForKind
// create the samplers again.
void DeviceStateGLES::Destroy()
{
    for (uint32_t& sampler : m_Samplers)
        if (sampler != 0)
        {
            m_Api.glDeleteSamplers(1, &sampler);
            sampler = 0;
        }
}
