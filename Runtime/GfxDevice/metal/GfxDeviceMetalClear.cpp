// Clears of the Metal device: by the load actions of a new pass, or with a quad inside an open
// pass, so that the draws already encoded in it stay and the pass is not split.
#include <cstring>

#include "Runtime/GfxDevice/DeviceMatricesState.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"

namespace
{
constexpr uint8_t kCompareAlways = 8;
constexpr uint8_t kStencilOperationZero = 1;
} // namespace

void GfxDeviceMetal::Clear(GfxClearFlags flags, const float color[4], float depth, int32_t stencil)
{
    if (m_PassOpen)
        ClearWithQuad(flags, color);
    else
        BeginRenderPass(flags, color, depth, stencil);
}

// The quad lies at the far clip depth and writes stencil 0: inside a pass depth clears to 1 and
// stencil to 0 whatever the call asks.
void GfxDeviceMetal::ClearWithQuad(GfxClearFlags flags, const float color[4])
{
    m_ClearResources.Ensure(*m_Device);
    const BlendStateDesc* savedBlend = m_Blend;
    const RasterStateDesc* savedRaster = m_Raster;
    const DepthStateDesc* savedDepth = m_Depth;
    const StencilStateDesc* savedStencil = m_Stencil;
    const int32_t savedReference = m_StencilReference;
    GpuProgramStageBindings saved = {};
    for (int32_t stage = 0; stage < kProgramStages; ++stage)
    {
        saved.programs[stage] = m_Programs[stage];
        saved.parameterSets[stage] = m_ParameterSets[stage];
    }
    // The saved programs get their block back after the quad, so the next draw reads its values.
    const uint8_t* block = m_ConstantRing.GetBlockData();
    m_SavedConstantBlock.assign(block, block ? block + m_ConstantRing.GetBlockSize() : block);

    dynamic_array<uint8_t> vertexValues{kMemGfxDevice};
    dynamic_array<uint8_t> fragmentValues{kMemGfxDevice};
    GpuProgramStageBindings clear = {};
    clear.programs[0] = m_ClearResources.GetVertexProgram();
    clear.programs[1] = m_ClearResources.GetFragmentProgram();
    clear.parameterSets[0] = &m_ClearResources.GetVertexParameters();
    clear.parameterSets[1] = &m_ClearResources.GetFragmentParameters();
    for (int32_t stage = 0; stage < 2; ++stage)
    {
        dynamic_array<uint8_t>& values = stage == 0 ? vertexValues : fragmentValues;
        ApplyGpuProgramParameters(*clear.parameterSets[stage], nullptr, nullptr, GetBuiltinParamValues(), values, 0, nullptr, nullptr);
        clear.parameterBuffers[stage] = values.data();
    }
    BindProgramsOnDeviceThread(clear);

    const bool colour = HasAnyFlag(flags, GfxClearFlags::Color);
    const bool depth = HasAnyFlag(flags, GfxClearFlags::Depth);
    const bool stencil = HasAnyFlag(flags, GfxClearFlags::Stencil);
    BlendStateDesc blend;
    std::memset(&blend, 0, sizeof(blend));
    blend.writeMask = colour ? 15 : 0;
    blend.srcColor = blend.srcAlpha = 1;
    DepthStateDesc depthDesc = {uint8_t(depth ? 1 : 0), kCompareAlways};
    StencilStateDesc stencilDesc;
    std::memset(&stencilDesc, 0, sizeof(stencilDesc));
    stencilDesc.enabled = stencil ? 1 : 0;
    stencilDesc.readMask = stencilDesc.writeMask = 255;
    stencilDesc.frontCompare = stencilDesc.backCompare = kCompareAlways;
    if (stencil)
        stencilDesc.frontPass = stencilDesc.backPass = kStencilOperationZero;
    RasterStateDesc raster;
    std::memset(&raster, 0, sizeof(raster));
    raster.cullMode = GfxCullMode::Off;
    SetBlendState(CreateBlendState(blend));
    SetDepthState(CreateDepthState(depthDesc));
    SetStencilState(CreateStencilState(stencilDesc), 0);
    SetRasterState(CreateRasterState(raster));

    const bool wireframe = m_Wireframe;
    SetWireframe(false);
    {
        DeviceMatricesState matrices(*this);
        DeviceMatricesState::LoadUnitOrthographic(*this);
        ImmediateStart(GfxPrimitiveType::Quads, &m_ClearResources.GetBindings());
        ImmediateSetColor(color[0], color[1], color[2], color[3]);
        ImmediateAddVertex(0.0f, 0.0f, -100.0f);
        ImmediateAddVertex(0.0f, 1.0f, -100.0f);
        ImmediateAddVertex(1.0f, 1.0f, -100.0f);
        ImmediateAddVertex(1.0f, 0.0f, -100.0f);
        ImmediateFinish();
    }
    SetWireframe(wireframe);
    BindProgramsOnDeviceThread(saved);
    if (uint8_t* restored = m_ConstantRing.GetBlockData(); restored && m_ConstantRing.GetBlockSize() == int32_t(m_SavedConstantBlock.size()))
        std::memcpy(restored, m_SavedConstantBlock.data(), m_SavedConstantBlock.size());
    // Forgets what the encoder holds before the saved states go back (it resets the reference).
    ResetCachedState();
    m_Blend = savedBlend;
    m_Raster = savedRaster;
    m_Depth = savedDepth;
    m_Stencil = savedStencil;
    m_StencilReference = savedReference;
}
