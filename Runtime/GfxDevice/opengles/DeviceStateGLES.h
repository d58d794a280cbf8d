// The device-level state of the GLES device: the interned render-state objects and which ones
// are applied, the texture-unit records one level above the API's cache, viewport, scissor
// and the built-in matrix dirty bits. Applying a state object issues only the GL calls for
// the fields that differ from the one applied before.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/MemoryBarriersGLES.h"
#include "Runtime/GfxDevice/opengles/StateObjectsGLES.h"

class ApiGLES;
class ContextManagerGLES;

// Orders descriptions by their bytes, as they are compared.
template <typename Desc>
struct BytewiseLessGLES
{
    bool operator()(const Desc& a, const Desc& b) const { return memcmp(&a, &b, sizeof(Desc)) < 0; }
};

class DeviceStateGLES
{
public:
    enum : uint32_t
    {
        kMatrixWorldDirty = 1,
        kMatrixViewDirty = 2,
        kMatrixProjectionDirty = 4,
    };
    // Texture-unit sampler kinds: 0 point/clamp, 1 linear/clamp, 2 point/repeat, 3 linear/repeat.
    enum : int32_t
    {
        kSamplerKindNone = 4,
    };

    explicit DeviceStateGLES(ApiGLES& api);
    ~DeviceStateGLES();
    DeviceStateGLES(const DeviceStateGLES&) = delete;
    DeviceStateGLES& operator=(const DeviceStateGLES&) = delete;

    // Equal descriptions give the same object for the device's life.
    const DeviceBlendState* InternBlend(const BlendStateDesc& desc);
    const DeviceDepthState* InternDepth(const DepthStateDesc& desc);
    const DeviceStencilState* InternStencil(const StencilStateDesc& desc);
    const DeviceRasterState* InternRaster(const RasterStateDesc& desc);

    // colorTargetFailed / depthTargetFailed: the bound surface's back end could not be made.
    void ApplyBlendState(const DeviceBlendState* state, bool colorTargetFailed);
    void ApplyDepthState(const DeviceDepthState* state, bool depthTargetFailed);
    void ApplyStencilState(const DeviceStencilState* state, int32_t reference);
    // The requested state, with the user depth bias added and the forced cull mode (-1 none).
    void ApplyRasterState(const DeviceRasterState* requested, float userBias, float userSlope, GfxCullMode forcedCull);
    const DeviceRasterState* GetRequestedRaster() const { return m_RequestedRaster; }
    // glFrontFace: clockwise when the user flip equals the winding flip.
    void ApplyFrontFace(bool userFrontFaceFlip);
    void SetWindingFlip(bool flip) { m_WindingFlip = flip; }
    bool GetWindingFlip() const { return m_WindingFlip; }
    void SetSRGBRequest(bool enable) { m_SRGBRequest = enable; }

    const DeviceBlendState* GetBlend() const { return m_Blend; }
    const DeviceDepthState* GetDepth() const { return m_Depth; }
    const DeviceStencilState* GetStencil() const { return m_Stencil; }
    int32_t GetStencilReference() const { return m_StencilReference; }
    const DeviceRasterState* GetRaster() const { return m_Raster; }
    const DeviceDepthState* GetDefaultDepth() const { return m_DefaultDepth; }
    const DeviceBlendState* GetNoColorWriteBlend() const { return m_NoColorBlend; }
    size_t GetStateObjectCount() const;

    // Uses the program (unless it is in use already); a tessellating program sets its patch
    // size.
    void SetProgram(uint32_t program, bool hasTessellation, int32_t patchVertices);

    // Binds the texture on the unit unless the unit's record holds it (units beyond the
    // highest used so far always bind); with compute, the inline sampler kind's object too.
    void SetTextureUnit(uint32_t name, int32_t dimension, int32_t unit, int32_t samplerKind);
    // Units whose record holds the name forget it (the name is being deleted).
    void ForgetTexture(uint32_t name);
    // Forgets every unit, then ResetState.
    void InvalidateTextureUnits(ContextManagerGLES* contexts);
    // The context's default GL state, then the initial state objects applied against it.
    void ResetState(ContextManagerGLES* contexts);
    // Deletes the sampler objects (device teardown).
    void Destroy();
    // The barrier clock only moves forward: resetting the state leaves it.
    MemoryBarriersGLES& GetBarriers() { return m_Barriers; }

    uint32_t matrixDirty = 0;
    GfxRectInt viewport = {0, 0, 0, 0};
    GfxRectInt scissor = {0, 0, 0, 0};
    bool scissorEnabled = false;
    // GL_RASTERIZER_DISCARD is on for the whole context (frames drawn for nobody), not only for
    // the transform-feedback skinning's passes.
    bool rasterizationDiscarded = false;

private:
    struct TextureUnit
    {
        uint32_t name;
        int32_t samplerKind;
        int32_t dimension;
    };
    uint32_t SamplerForKind(int32_t kind);

    ApiGLES& m_Api;
    std::map<BlendStateDesc, DeviceBlendState, BytewiseLessGLES<BlendStateDesc>> m_BlendStates;
    std::map<DepthStateDesc, DeviceDepthState, BytewiseLessGLES<DepthStateDesc>> m_DepthStates;
    std::map<StencilStateDesc, DeviceStencilState, BytewiseLessGLES<StencilStateDesc>> m_StencilStates;
    std::map<RasterStateDesc, DeviceRasterState, BytewiseLessGLES<RasterStateDesc>> m_RasterStates;
    const DeviceBlendState* m_Blend = nullptr;
    const DeviceDepthState* m_Depth = nullptr;
    const DeviceStencilState* m_Stencil = nullptr;
    const DeviceRasterState* m_Raster = nullptr;
    const DeviceRasterState* m_RequestedRaster = nullptr;
    const DeviceDepthState* m_DefaultDepth = nullptr;
    const DeviceBlendState* m_NoColorBlend = nullptr;
    int32_t m_StencilReference = -1;
    bool m_WindingFlip = false;
    bool m_SRGBRequest = false;
    TextureUnit m_Units[32];
    int32_t m_UsedUnits = 0;
    int32_t m_ActiveUnit = -1;
    uint32_t m_Samplers[4] = {0, 0, 0, 0};
    MemoryBarriersGLES m_Barriers;
};
