// Shader constants of the Metal device: each draw's values live in the constant ring's current
// block, laid out when programs are bound and copied forward after every draw.
#include "Runtime/GfxDevice/BuiltinInstanceMatrices.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/ShaderPropertyReader.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalConstantValues.h"

#include <cstring>

#include "Platform/Metal/MetalRenderEncoder.h"

// Lays out and fills the shader constants that draws read. Binding programs opens a block in the
// constant ring, reserves a region for each stage that needs one, and fixes the layout before any
// value is written. Property sheets later overwrite values in the current block through the same
// writer, and PrepareDraw adds the per-draw matrices, binds the regions and has the block copied
// forward. Programs therefore have to be bound before a sheet is applied or a draw prepared, since
// both work from the stored parameter sets and stage sizes.
void GfxDeviceMetal::BindProgramsOnDeviceThread(const GpuProgramStageBindings& bindings)
{
    EnsureRenderPass();
    m_ConstantRing.BeginBlock();
    for (int32_t stage = 0; stage < kProgramStages; ++stage)
    {
        m_Programs[stage] = static_cast<GpuProgramMetal*>(bindings.programs[stage]);
        m_ParameterSets[stage] = m_Programs[stage] ? bindings.parameterSets[stage] : nullptr;
        m_StageConstantSizes[stage] = m_ParameterSets[stage] ? GetMetalStageConstantSize(*m_ParameterSets[stage]) : 0;
        if (m_StageConstantSizes[stage] > 0)
            m_ConstantRing.ReserveStage(stage + 1, m_StageConstantSizes[stage]);
    }
    // Regions are written only once the layout is fixed, so the parameter buffers wait for a
    // second loop.
    m_ConstantRing.FinishLayout(int32_t(m_FrameNumber.load()), m_LastCompletedFrame.load());
    for (int32_t stage = 0; stage < kProgramStages; ++stage)
        if (m_ParameterSets[stage] && bindings.parameterBuffers[stage])
            WriteStageParameters(stage, bindings.parameterBuffers[stage]);
}

void GfxDeviceMetal::WriteStageParameters(int32_t stage, const uint8_t* values)
{
    const ProgramParameterSet& set = *m_ParameterSets[stage];
    // Metal programs keep every value in a constant buffer: the globals are stepped over.
    const uint8_t* at = WriteMetalValueBlock(set.GetGlobals(), values, nullptr, 0);
    const dynamic_array<ShaderConstantBuffer>& buffers = set.GetConstantBuffers();
    for (size_t i = 0; at && i < buffers.size(); ++i)
    {
        // Only the first constant buffer has a region; the others' values are stepped over.
        uint8_t* region = i == 0 ? m_ConstantRing.GetStageData(stage + 1) : nullptr;
        // A null region still yields the position after the block, which the next buffer and the
        // textures need.
        at = WriteMetalValueBlock(buffers[i].values, at, region, region ? size_t(m_StageConstantSizes[stage]) : 0);
    }
    // Texture bindings follow the last constant buffer in the value stream; a null position skips
    // them.
    if (at)
        ProgramParameterSet::BindTexture(at, *this, stage);
}

void GfxDeviceMetal::ApplyPropertySheetCopy(const ShaderPropertySheet& sheet)
{
    EnsureRenderPass();
    ReadShaderPropertySheet(
        sheet,
        [](const ShaderPropertyReader& reader, void* user) {
            auto* device = static_cast<GfxDeviceMetal*>(user);
            for (int32_t stage = 0; stage < kProgramStages; ++stage)
            {
                if (!device->m_ParameterSets[stage])
                    continue;
                // One scratch array serves all stages, so it is emptied before each stage collects
                // its overrides.
                device->m_PropertyOverrides.resize_uninitialized(0);
                device->m_ParameterSets[stage]->PrepareOverrides(reader, device->m_PropertyOverrides);
                device->WriteStageParameters(stage, device->m_PropertyOverrides.data());
            }
        },
        this);
}

void GfxDeviceMetal::PrepareDraw()
{
    const Matrix4x4f& worldView = GetWorldViewMatrix();
    EnsureRenderPass();
    for (int32_t stage = 0; stage < kProgramStages; ++stage)
    {
        if (!m_Programs[stage])
            continue;
        if (const ProgramParameterSet* set = m_ParameterSets[stage])
        {
            uint8_t* block = m_ConstantRing.GetStageData(stage + 1);
            for (int32_t index = 0; block && index < kShaderInstanceMatCount; ++index)
            {
                const ShaderInstanceMatrixEntry& entry = set->GetInstanceMatrix(index);
                // A negative location is skipped, and all 64 bytes must fit: in a 128-byte region,
                // location 64 is written, but 80 would end at 144 and is left out.
                if (entry.location < 0 || entry.location + 64 > m_StageConstantSizes[stage])
                    continue;
                const Matrix4x4f value =
                    ComputeBuiltinInstanceMatrix(index, m_BuiltinParamValues.matrices[kShaderMatProj], m_WorldMatrix, worldView);
                std::memcpy(block + entry.location, value.GetPtr(), 64);
            }
        }
        if (m_Encoder)
            m_ConstantRing.BindStage(stage + 1, *m_Encoder);
    }
    // Comes after the binds: this draw keeps reading the bound block while later writes go to the
    // copy.
    m_ConstantRing.CopyForward(int32_t(m_FrameNumber.load()), m_LastCompletedFrame.load());
}
