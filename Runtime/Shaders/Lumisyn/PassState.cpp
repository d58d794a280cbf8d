/*
 * Turns a pass's table of literals and property references into device state objects, and keeps
 * its stage programs along with the keyword sets the device refused. Values are looked up in two
 * property sheets, clamped into descriptions and made into objects stored under a state key.
 * CollectStateProperties fixes which ids the key covers, ComputeStateKey hashes their current
 * values, and EnsureDeviceStates has to run for a key before FindDeviceStates can return that
 * key's set. Refused sets flow from the programs into a union guarded by m_Lock, and
 * PruneUnsupportedVariants then strips them from every stage.
 */
#include "Runtime/Shaders/Lumisyn/PassState.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/ShaderPropertyLookup.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/MurmurHash.h"

namespace passstate
{
constexpr uint32_t kStateKeySeed = 0x9747b28cu;
constexpr int32_t kStackStateKeyValues = 496;

const BuiltinShaderParamValues& BuiltinValues()
{
    static const BuiltinShaderParamValues s_None;
    const GfxDevice* device = CurrentGfxDeviceUnchecked();
    return device != nullptr ? device->GetBuiltinParamValues() : s_None;
}

bool IsBuiltinId(int32_t id)
{
    return (uint32_t(id) & 0xC0000000u) != 0;
}

float LookupFloat(int32_t id, const ShaderPropertySheet* first, const ShaderPropertySheet* second)
{
    int32_t arraySize = 0;
    const float* value = FindShaderFloat(first, second, BuiltinValues(), id, &arraySize, nullptr);
    return value != nullptr ? *value : 0.0f;
}

uint8_t ClampToByte(float value, int32_t low, int32_t high)
{
    return uint8_t(std::clamp(int32_t(value), low, high));
}

// A group is "default" when it is the literal Always compare with three literal Keep operations.
bool IsDefaultStencilGroup(const Lumisyn::StateValue* group)
{
    // A property reference is not default whatever it evaluates to, so the answer depends on the
    // stored values and not on the sheets.
    if (group[0].property != -1 || group[0].value != float(Lumisyn::kCompareAlways))
        return false;
    for (int32_t i = 1; i < 4; ++i)
    {
        if (group[i].property != -1 || group[i].value != 0.0f)
            return false;
    }
    return true;
}
}

// The other values start as the literal 0. With compare raised to Always, all three stencil groups
// of an untouched pass satisfy IsDefaultStencilGroup, which leaves stencil disabled.
Lumisyn::PassState::PassState()
{
    values[kStateStencilReadMask].value = 255.0f;
    values[kStateStencilWriteMask].value = 255.0f;
    for (int32_t group : {kStateStencilGeneral, kStateStencilFront, kStateStencilBack})
        values[group].value = float(kCompareAlways);
}

Lumisyn::PassState::~PassState()
{
    for (Program*& program : m_Programs)
    {
        if (program != nullptr)
            program->Release(kMemShader);
        program = nullptr;
    }
}

void Lumisyn::PassState::AddProgram(int32_t stage, Program* program)
{
    if (stage < 0 || stage >= kProgramStageCount)
        return;
    if (program == nullptr || !program->HasSubPrograms())
    {
        m_HasUnusableStage = true;
        return;
    }
    // The new reference is taken before the old one is dropped, so adding the program already in
    // the slot can't bring its count to zero in between.
    program->AddRef();
    if (m_Programs[stage] != nullptr)
        m_Programs[stage]->Release(kMemShader);
    m_Programs[stage] = program;
    // GetUnsupportedKeywordSets returns with the program's read lock held, so EndRead must follow.
    // The pass lock is therefore taken inside the program lock.
    AddUnsupportedSets(program->GetUnsupportedKeywordSets());
    program->EndRead();
    program->UpdateShadowVariantFlag();
}

// Rebuilds the pass's list with each id once and in a fixed order. The order matters because
// ComputeStateKey hashes values by position. The shader-wide list is not cleared, so it gathers
// ids over successive calls.
void Lumisyn::PassState::CollectStateProperties(const ShaderPropertySheet* defaults,
                                                dynamic_array<int32_t>& shaderStateIds)
{
    m_StatePropertyIds.clear();
    m_PerApplyStates = false;
    // The blend block first, as the state key's order; the stencil reference is not a state.
    static const int32_t kBlendOrder[] = {kStateSrcBlend,  kStateDstBlend,  kStateSrcBlendAlpha, kStateDstBlendAlpha,
                                          kStateColorMask, kStateAlphaToMask, kStateBlendOp,     kStateBlendOpAlpha};
    auto visit = [&](const StateValue& value) {
        if (value.property == -1 || passstate::IsBuiltinId(value.property))
            return;
        if (std::find(m_StatePropertyIds.begin(), m_StatePropertyIds.end(), value.property) == m_StatePropertyIds.end())
            m_StatePropertyIds.push_back(value.property);
        if (defaults == nullptr || defaults->FindFloatOffset(value.property) == -1)
            m_PerApplyStates = true;
    };
    for (int32_t index : kBlendOrder)
        visit(values[index]);
    for (int32_t index = kStateDepthWrite; index < kStateValueCount; ++index)
        visit(values[index]);
    for (int32_t id : m_StatePropertyIds)
    {
        if (std::find(shaderStateIds.begin(), shaderStateIds.end(), id) == shaderStateIds.end())
            shaderStateIds.push_back(id);
    }
}

float Lumisyn::PassState::EvaluateStateValue(const StateValue& value, const ShaderPropertySheet* sheet,
                                             const ShaderPropertySheet* second) const
{
    if (value.property == -1)
        return value.value;
    return passstate::LookupFloat(value.property, sheet, second);
}

Lumisyn::DeviceStateDescs Lumisyn::PassState::MakeDeviceStateDescs(const ShaderPropertySheet* sheet,
                                                                   const ShaderPropertySheet* second) const
{
    using passstate::ClampToByte;
    auto eval = [&](int32_t index) { return EvaluateStateValue(values[index], sheet, second); };
    DeviceStateDescs d;
    // Whatever isn't written below stays 0, which leaves stencil disabled and its operations at
    // Keep when both sides use a default group.
    std::memset(&d, 0, sizeof(d));
    d.blend.writeMask = ClampToByte(eval(kStateColorMask), 0, 15);
    d.blend.srcColor = ClampToByte(eval(kStateSrcBlend), 0, 10);
    d.blend.dstColor = ClampToByte(eval(kStateDstBlend), 0, 10);
    d.blend.srcAlpha = ClampToByte(eval(kStateSrcBlendAlpha), 0, 10);
    d.blend.dstAlpha = ClampToByte(eval(kStateDstBlendAlpha), 0, 10);
    d.blend.colorOp = ClampToByte(eval(kStateBlendOp), 0, 35);
    d.blend.alphaOp = ClampToByte(eval(kStateBlendOpAlpha), 0, 35);
    d.blend.alphaToMask = eval(kStateAlphaToMask) != 0.0f ? 1 : 0;

    d.depth.depthWrite = eval(kStateDepthWrite) != 0.0f ? 1 : 0;
    d.depth.depthFunc = ClampToByte(eval(kStateDepthTest), 0, 8);

    d.raster.cullMode = GfxCullMode(ClampToByte(eval(kStateCull), 0, 2));
    d.raster.depthBias = int32_t(eval(kStateDepthBias));
    d.raster.slopeScaledDepthBias = eval(kStateSlopeDepthBias);

    // The masks keep their low eight bits instead of being clamped: 256 becomes 0, not 255.
    d.stencil.readMask = uint8_t(int32_t(eval(kStateStencilReadMask)) & 0xFF);
    d.stencil.writeMask = uint8_t(int32_t(eval(kStateStencilWriteMask)) & 0xFF);
    d.stencil.frontCompare = d.stencil.backCompare = kCompareAlways;
    const StateValue* general = &values[kStateStencilGeneral];
    const StateValue* front = &values[kStateStencilFront];
    const StateValue* back = &values[kStateStencilBack];
    const StateValue* frontGroup = front;
    const StateValue* backGroup = back;
    // A general group that isn't default replaces the front and back groups, except on the culled
    // side, which keeps its own. With Cull Off both sides use general; with Cull Back the front
    // uses general and the back uses the back group. The cull mode must be evaluated before this.
    if (!passstate::IsDefaultStencilGroup(general))
    {
        frontGroup = d.raster.cullMode == GfxCullMode::Front ? front : general;
        backGroup = d.raster.cullMode == GfxCullMode::Back ? back : general;
    }
    // A default group keeps the Always compare set above. One side with another group is enough to
    // enable stencil for the whole description.
    auto writeSide = [&](const StateValue* group, uint8_t& compare, uint8_t& pass, uint8_t& fail, uint8_t& zfail) {
        if (passstate::IsDefaultStencilGroup(group))
            return;
        compare = ClampToByte(EvaluateStateValue(group[0], sheet, second), 0, 8);
        pass = ClampToByte(EvaluateStateValue(group[1], sheet, second), 0, 7);
        fail = ClampToByte(EvaluateStateValue(group[2], sheet, second), 0, 7);
        zfail = ClampToByte(EvaluateStateValue(group[3], sheet, second), 0, 7);
        d.stencil.enabled = 1;
    };
    writeSide(frontGroup, d.stencil.frontCompare, d.stencil.frontPass, d.stencil.frontFail, d.stencil.frontZFail);
    writeSide(backGroup, d.stencil.backCompare, d.stencil.backPass, d.stencil.backFail, d.stencil.backZFail);
    return d;
}

Lumisyn::DeviceStateSet Lumisyn::PassState::CreateDeviceStates(const ShaderPropertySheet* sheet,
                                                               const ShaderPropertySheet* second) const
{
    DeviceStateSet set;
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    if (device == nullptr)
        return set;
    const DeviceStateDescs d = MakeDeviceStateDescs(sheet, second);
    set.blendDesc = d.blend;
    set.blend = device->CreateBlendState(d.blend);
    set.depth = device->CreateDepthState(d.depth);
    set.raster = device->CreateRasterState(d.raster);
    set.stencil = device->CreateStencilState(d.stencil);
    return set;
}

// The sheets are read only when the key is new. A known key keeps the objects made first, so
// callers must use a different key whenever the evaluated values differ.
bool Lumisyn::PassState::EnsureDeviceStates(int32_t key, const ShaderPropertySheet* sheet,
                                            const ShaderPropertySheet* second)
{
    for (const DeviceStateSet& set : m_DeviceStates)
    {
        if (set.key == key)
            return false;
    }
    DeviceStateSet set = CreateDeviceStates(sheet, second);
    set.key = key;
    m_DeviceStates.push_back(set);
    return true;
}

// The result points into m_DeviceStates, so it holds only until EnsureDeviceStates appends another
// set. For an unknown key, the set returned was built from another key's values.
const Lumisyn::DeviceStateSet* Lumisyn::PassState::FindDeviceStates(int32_t key) const
{
    for (const DeviceStateSet& set : m_DeviceStates)
    {
        if (set.key == key)
            return &set;
    }
    return m_DeviceStates.empty() ? nullptr : &m_DeviceStates[0];
}

// Apart from the stage flag, only blending is judged, and only for the first set; sets stored
// later are not looked at.
bool Lumisyn::PassState::IsRenderStateSupported() const
{
    if (m_HasUnusableStage)
        return false;
    // The first set's blend description; before any set exists, the values against no sheet.
    const BlendStateDesc blend =
        m_DeviceStates.empty() ? MakeDeviceStateDescs(nullptr, nullptr).blend : m_DeviceStates[0].blendDesc;
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    const int32_t s = blend.srcColor, dst = blend.dstColor, sa = blend.srcAlpha, da = blend.dstAlpha;
    const int32_t o = blend.colorOp, oa = blend.alphaOp;
    if ((dst == kBlendOneMinusDstColor || dst == kBlendDstColor || s == kBlendSrcColor || s == kBlendOneMinusSrcColor) &&
        !caps.blendSrcDstColorFactors)
        return false;
    if ((s != sa || dst != da || o != oa) && !caps.supportsSeparateAlphaBlend)
        return false;
    for (int32_t op : {o, oa})
    {
        if ((op == kBlendOpSubtract || op == kBlendOpReverseSubtract) && !caps.supportsBlendSubtract)
            return false;
        if ((op == kBlendOpMin || op == kBlendOpMax) && !caps.supportsBlendMinMax)
            return false;
        // Advanced operations must also match between colour and alpha: 21 for colour with 0 for
        // alpha fails even where they are supported.
        if (op >= kBlendOpFirstAdvanced && op <= kBlendOpLastAdvanced && (!caps.supportsAdvancedBlendOps || o != oa))
            return false;
    }
    if (o >= kBlendOpFirstLogical && o <= kBlendOpLastLogical && !caps.supportsBlendLogicOps)
        return false;
    return true;
}

void Lumisyn::PassState::AddUnsupportedSets(const dynamic_array<ShaderKeywordSet>& sets)
{
    WriteLockScope write(m_Lock);
    for (const ShaderKeywordSet& set : sets)
    {
        if (std::find(m_UnsupportedSets.begin(), m_UnsupportedSets.end(), set) == m_UnsupportedSets.end())
            m_UnsupportedSets.push_back(set);
    }
}

// AddProgram merged the sets known at that time. FindSubProgram can record more once a variant is
// created and proves unusable, and this picks them up.
void Lumisyn::PassState::MergeProgramUnsupportedSets()
{
    for (Program* program : m_Programs)
    {
        if (program == nullptr)
            continue;
        AddUnsupportedSets(program->GetUnsupportedKeywordSets());
        program->EndRead();
    }
}

void Lumisyn::PassState::PruneUnsupportedVariants()
{
    dynamic_array<ShaderKeywordSet> sets(kMemTempAlloc);
    {
        // The copy lets the pass lock go before RemoveVariants takes a program's write lock.
        // Holding both would reverse the order used in MergeProgramUnsupportedSets and could
        // deadlock.
        ReadLockScope read(m_Lock);
        sets = m_UnsupportedSets;
    }
    for (Program* program : m_Programs)
    {
        if (program == nullptr)
            continue;
        program->RemoveVariants(sets);
        if (program->GetVariantCount() == 0)
            m_HasUnusableStage = true;
    }
}

// The hash covers float bits and not numeric values, so 0 and -0 give different keys.
uint32_t Lumisyn::ComputeStateKey(const dynamic_array<int32_t>& ids, const ShaderPropertySheet* material,
                                  const ShaderPropertySheet* global)
{
    if (ids.empty())
        return 0;
    // Up to 496 values, 1984 bytes, stay on the stack. From 497 on they go to heapValues, which
    // must outlive the branch because values points into it.
    float stackValues[passstate::kStackStateKeyValues];
    dynamic_array<float> heapValues(kMemTempAlloc);
    float* values = stackValues;
    if (ids.size() > size_t(passstate::kStackStateKeyValues))
    {
        heapValues.resize(ids.size());
        values = heapValues.data();
    }
    for (size_t i = 0; i < ids.size(); ++i)
        values[i] = passstate::LookupFloat(ids[i], material, global);
    return MurmurHash2A(values, int32_t(ids.size() * sizeof(float)), passstate::kStateKeySeed);
}
