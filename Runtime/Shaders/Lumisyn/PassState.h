// The render state of a pass as values that are literals or float-property references, the
// device state objects made from them per state key, the six stage programs and the keyword
// sets found unsupported on the device.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/Lumisyn/Program.h"
#include "Runtime/Shaders/Lumisyn/ReadWriteSpinLock.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Utilities/dynamic_array.h"

class Shader;
class ShaderPropertySheet;
struct ShaderPassContext;

namespace Lumisyn
{
class SubProgram;

enum : int32_t
{
    kMaxSubProgramSelectionRetries = 10,
};

// A literal (property -1) or the float property whose value is used.
struct StateValue
{
    float value = 0.0f;
    int32_t property = -1;
};

enum StateValueIndex : int32_t
{
    kStateSrcBlend,
    kStateDstBlend,
    kStateSrcBlendAlpha,
    kStateDstBlendAlpha,
    kStateBlendOp,
    kStateBlendOpAlpha,
    kStateColorMask,
    kStateAlphaToMask,
    kStateDepthWrite,
    kStateDepthTest,
    kStateCull,
    kStateDepthBias,
    kStateSlopeDepthBias,
    kStateStencilReadMask,
    kStateStencilWriteMask,
    // Three operation groups of four: compare, pass, fail, depth-fail.
    kStateStencilGeneral,
    kStateStencilFront = kStateStencilGeneral + 4,
    kStateStencilBack = kStateStencilFront + 4,
    kStateValueCount = kStateStencilBack + 4,
};

enum : int32_t
{
    kBlendZero = 0,
    kBlendOne = 1,
    kBlendDstColor = 2,
    kBlendSrcColor = 3,
    kBlendOneMinusDstColor = 4,
    kBlendSrcAlpha = 5,
    kBlendOneMinusSrcColor = 6,
    kBlendOneMinusSrcAlpha = 10,
    kBlendOpSubtract = 1,
    kBlendOpReverseSubtract = 2,
    kBlendOpMin = 3,
    kBlendOpMax = 4,
    kBlendOpFirstLogical = 5,
    kBlendOpLastLogical = 20,
    kBlendOpFirstAdvanced = 21,
    kBlendOpLastAdvanced = 35,
    kCompareAlways = 8,
    kCullOff = int32_t(GfxCullMode::Off),
    kCullFront = int32_t(GfxCullMode::Front),
    kCullBack = int32_t(GfxCullMode::Back),
};

struct DeviceStateSet
{
    int32_t key = 0;
    const DeviceBlendState* blend = nullptr;
    const DeviceDepthState* depth = nullptr;
    const DeviceRasterState* raster = nullptr;
    const DeviceStencilState* stencil = nullptr;
    // Kept for the support test: the objects themselves are opaque.
    BlendStateDesc blendDesc = {};
};

// The descriptions CreateDeviceStates hands to the device.
struct DeviceStateDescs
{
    BlendStateDesc blend;
    DepthStateDesc depth;
    RasterStateDesc raster;
    StencilStateDesc stencil;
};

class PassState
{
public:
    PassState();
    ~PassState();
    PassState(const PassState&) = delete;
    PassState& operator=(const PassState&) = delete;

    // A program holding variants takes the stage slot (one more reference) and merges its
    // unsupported sets; any other program leaves the slot empty and marks an unusable stage.
    void AddProgram(int32_t stage, Program* program);
    Program* GetProgram(int32_t stage) const { return m_Programs[stage]; }
    bool HasUnusableStage() const { return m_HasUnusableStage; }
    void SetHasUnusableStage() { m_HasUnusableStage = true; }

    // The pass's state property ids (non-built-in properties the values refer to), added to the
    // shader-wide list; per-apply states when one is not a float of the defaults.
    void CollectStateProperties(const ShaderPropertySheet* defaults, dynamic_array<int32_t>& shaderStateIds);
    // The descriptions from the values evaluated against the two sheets, with every clamp.
    DeviceStateDescs MakeDeviceStateDescs(const ShaderPropertySheet* sheet, const ShaderPropertySheet* second) const;
    DeviceStateSet CreateDeviceStates(const ShaderPropertySheet* sheet, const ShaderPropertySheet* second) const;
    // Appends the set for the key when absent; true when it did.
    bool EnsureDeviceStates(int32_t key, const ShaderPropertySheet* sheet, const ShaderPropertySheet* second);
    // The set for the key, or the first one (null when there is none).
    const DeviceStateSet* FindDeviceStates(int32_t key) const;
    // The device-capability test on the first set's blend description.
    bool IsRenderStateSupported() const;
    // Deletes every variant listed in the unsupported union from each stage program.
    void PruneUnsupportedVariants();
    // Merges every stage program's unsupported sets into the pass's union (write lock).
    void MergeProgramUnsupportedSets();
    // The variant of every stage for the context's keywords, retrying past variants the device
    // rejects; falls back to the error shader's programs and queues the shader when it must.
    void SelectSubPrograms(const ShaderPassContext& context, const Shader* shader,
                           SubProgram* chosen[kProgramStageCount]);

    float EvaluateStateValue(const StateValue& value, const ShaderPropertySheet* sheet,
                             const ShaderPropertySheet* second) const;

    StateValue values[kStateValueCount];
    StateValue stencilReference;
    int32_t lightMode = 0;
    int32_t gpuProgramId = -1;

    bool HasPerApplyStates() const { return m_PerApplyStates; }
    const dynamic_array<int32_t>& GetStatePropertyIds() const { return m_StatePropertyIds; }
    const dynamic_array<DeviceStateSet>& GetDeviceStateSets() const { return m_DeviceStates; }
    dynamic_array<ShaderKeywordSet>& GetUnsupportedSets() { return m_UnsupportedSets; }
    ReadWriteSpinLock& GetLock() { return m_Lock; }

private:
    // Adds the sets not held yet, under the write lock.
    void AddUnsupportedSets(const dynamic_array<ShaderKeywordSet>& sets);

    dynamic_array<DeviceStateSet> m_DeviceStates{kMemDynamicArray};
    Program* m_Programs[kProgramStageCount] = {};
    bool m_HasUnusableStage = false;
    dynamic_array<int32_t> m_StatePropertyIds{kMemDynamicArray};
    bool m_PerApplyStates = false;
    dynamic_array<ShaderKeywordSet> m_UnsupportedSets{kMemDynamicArray};
    ReadWriteSpinLock m_Lock;
};

// What pass application needs of the shader asset, installed by its class: the error shader's
// runtime form and the two pending lists. Without them nothing is bound as fallback and nothing
// is queued.
struct ShaderFallbackHooks
{
    const class RuntimeShader* (*errorShaderRuntime)();
    void (*queueRevalidate)(const Shader* shader);
    void (*queueSwitchToDefault)(const Shader* shader);
};
void SetShaderFallbackHooks(const ShaderFallbackHooks* hooks);

// 0 for no ids; else MurmurHash2 (seed 0x9747b28c) over the float bits of each id's value
// (material sheet, then global sheet, then 0).
uint32_t ComputeStateKey(const dynamic_array<int32_t>& ids, const ShaderPropertySheet* material,
                         const ShaderPropertySheet* global);
}
