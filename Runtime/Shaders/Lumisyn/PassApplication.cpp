// Applying a pass: choosing every stage's variant (with retries past variants the device
// rejects and the error-shader fallback), binding them with their parameters, and setting the
// device states of the pass's state key.
#include <algorithm>
#include <optional>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Lumisyn/SubProgram.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheetReader.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/MurmurHash.h"

namespace passapplication
{
// Both hook tables are borrowed, so a table has to live for as long as it is installed. Null
// switches the hooked behaviour off.
const Lumisyn::ShaderFallbackHooks* s_Hooks = nullptr;
const Lumisyn::GrabPassHooks* s_GrabHooks = nullptr;

void ClearChoices(Lumisyn::SubProgram* chosen[Lumisyn::kProgramStageCount])
{
    for (int32_t stage = 0; stage < Lumisyn::kProgramStageCount; ++stage)
        chosen[stage] = nullptr;
}

// The first variant of each stage of the error shader's first active pass; none without it.
void ChooseErrorShaderPrograms(Lumisyn::SubProgram* chosen[Lumisyn::kProgramStageCount])
{
    ClearChoices(chosen);
    // The counts are tested before pass 0 is fetched. Without hooks or a usable error shader every
    // choice stays null.
    const Lumisyn::RuntimeShader* runtime = s_Hooks != nullptr ? s_Hooks->errorShaderRuntime() : nullptr;
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0 || runtime->GetActiveSubShader().GetPassCount() == 0)
        return;
    const Lumisyn::PassState& state = runtime->GetActiveSubShader().GetPass(0)->state;
    for (int32_t stage = 0; stage < Lumisyn::kProgramStageCount; ++stage)
    {
        Lumisyn::Program* program = state.GetProgram(stage);
        if (program == nullptr || program->GetVariantCount() == 0)
            continue;
        // Variant 0 is taken without a keyword search, so its creation is asked for here, before
        // the caller binds it.
        chosen[stage] = program->GetVariant(0);
        program->EnsureCreated(*chosen[stage]);
    }
}
}

// Chooses one variant per stage for the context's keywords. The inner loop restarts when a stage's
// variant is unsupported; the outer loop prunes listed variants and chooses again. It ends with
// the choices made, or with the error shader's programs and a follow-up queued for the shader.
void Lumisyn::PassState::SelectSubPrograms(const ShaderPassContext& context, const Shader* shader,
                                           SubProgram* chosen[kProgramStageCount])
{
    const ShaderKeywordSet& requested = context.keywords;
    const uint32_t requestedHash = Program::HashKeywords(requested);
    int32_t retries = 0;
    bool unsupportedSeen = false;
    bool fallback = false;
    for (;;)
    {
        passapplication::ClearChoices(chosen);
        for (int32_t stage = 0; stage < kProgramStageCount; ++stage)
        {
            Program* program = m_Programs[stage];
            if (program == nullptr)
                continue;
            ShaderKeywordSet variantKeywords;
            int32_t status = kSubProgramFound;
            chosen[stage] = program->FindSubProgram(requested, requestedHash, &variantKeywords, &status);
            if (status != kSubProgramUnsupported)
                continue;
            // Both sets are listed in every program of the pass, not just the one that failed, so
            // the other stages learn of the rejection too.
            for (Program* other : m_Programs)
            {
                if (other == nullptr)
                    continue;
                other->AddUnsupportedKeywordSet(requested);
                other->AddUnsupportedKeywordSet(variantKeywords);
            }
            passapplication::ClearChoices(chosen);
            ++retries;
            unsupportedSeen = true;
            // The loop's ++stage turns -1 into 0, so all stages are chosen anew. At the retry
            // limit the loop runs on through the remaining stages, but the error shader's programs
            // replace whatever it chooses.
            if (retries < kMaxSubProgramSelectionRetries)
                stage = -1;
            else
                fallback = true;
        }
        if (!unsupportedSeen || fallback)
            break;
        MergeProgramUnsupportedSets();
        dynamic_array<ShaderKeywordSet> unionSets(kMemTempAlloc);
        {
            // Copied under the read lock, so the variant checks below work on a private list with
            // the lock released.
            ReadLockScope read(m_Lock);
            unionSets = m_UnsupportedSets;
        }
        bool holdsListed = false;
        for (Program* program : m_Programs)
            holdsListed = holdsListed || (program != nullptr && program->HasVariantIn(unionSets));
        // Either nothing is left to prune or a render loop forbids pruning: the choices stand
        // unless a stage is marked unusable.
        if (!holdsListed || context.renderLoopFlag)
        {
            if (holdsListed)
                WarningString("ShaderProgram is unsupported, but because jobified rendering is enabled the ShaderProgram "
                              "can not be removed.");
            fallback = fallback || m_HasUnusableStage;
            break;
        }
        // Pruning changes the variant lists, so the outer loop clears the choices and starts over.
        // retries and unsupportedSeen carry on across the rounds.
        PruneUnsupportedVariants();
        if (m_HasUnusableStage || retries > kMaxSubProgramSelectionRetries - 1)
        {
            fallback = true;
            break;
        }
    }
    if (!fallback)
    {
        // A combined GLSL program on the fragment stage needs the vertex stage chosen too.
        const SubProgram* vertex = chosen[kProgramStageVertex];
        const SubProgram* fragment = chosen[kProgramStageFragment];
        const GpuProgram* fragmentProgram = fragment != nullptr ? fragment->GetGpuProgram() : nullptr;
        // Returns with the choices as they are, even if all are null. Only a combined GLSL
        // fragment program without a vertex choice goes on to the error shader.
        if (vertex != nullptr || fragment == nullptr || fragmentProgram == nullptr ||
            fragmentProgram->GetKind() != GpuProgramKind::CombinedGlsl)
            return;
    }
    passapplication::ChooseErrorShaderPrograms(chosen);
    if (passapplication::s_Hooks == nullptr)
        return;
    // fallback is set only after an unsupported variant was seen, so the switch to the default is
    // queued just for the combined GLSL case without a rejection.
    if (unsupportedSeen)
        passapplication::s_Hooks->queueRevalidate(shader);
    else
        passapplication::s_Hooks->queueSwitchToDefault(shader);
}

void Lumisyn::SetShaderFallbackHooks(const ShaderFallbackHooks* hooks)
{
    passapplication::s_Hooks = hooks;
}

void Lumisyn::SetGrabPassHooks(const GrabPassHooks* hooks)
{
    passapplication::s_GrabHooks = hooks;
}

const VertexInputBindings* Lumisyn::Pass::ApplyPass(uint32_t stateKey, const ShaderPropertySheet* material,
                                                    const ShaderPassContext& context, const Shader* shader,
                                                    SubProgram* outSubPrograms[kProgramStageCount],
                                                    GrabPassCache* grabCache)
{
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    if (device != nullptr)
        device->AddBatchingStats(1);
    // Grab passes leave here, and so does a normal pass without a device. The choices are cleared
    // so that the caller does not read old entries.
    if (kind != kPassNormal || device == nullptr)
    {
        if (outSubPrograms != nullptr)
            passapplication::ClearChoices(outSubPrograms);
        const GrabPassHooks* grab = passapplication::s_GrabHooks;
        if (kind == kPassGrab && grab != nullptr)
        {
            // The grab texture is published in the context the pass is applied with.
            ShaderPassContext& target = const_cast<ShaderPassContext&>(context);
            if (grabCache != nullptr)
                grab->applyCached(grabTextureName, target, *grabCache);
            else
                grab->applyImmediate(grabTextureName, target);
        }
        return nullptr;
    }
    // Needs no initial values: SelectSubPrograms clears the array before it fills or reads it.
    SubProgram* chosen[kProgramStageCount];
    state.SelectSubPrograms(context, shader, chosen);
    if (outSubPrograms != nullptr)
        std::copy(chosen, chosen + kProgramStageCount, outSubPrograms);

    // The device's stages start at the vertex stage.
    const ShaderPropertySheet* global = &context.properties;
    // Without a material no local reader: the parameter writers read a missing one as empty.
    std::optional<ShaderPropertySheetReader> localReader;
    if (material != nullptr)
        localReader.emplace(*material);
    const ShaderPropertySheetReader globalReader(*global);
    // The device writes the values itself: a client straight into its command stream.
    GpuProgramStageParameters stages = {};
    // stages keeps pointers to both readers, so they must live until SetShadersWithParameters
    // returns.
    stages.local = localReader ? &*localReader : nullptr;
    stages.global = &globalReader;
    for (int32_t stage = kProgramStageVertex; stage < kProgramStageCount; ++stage)
    {
        if (chosen[stage] == nullptr)
            continue;
        // The vertex stage goes to slot 0 and the stage after it to slot 1. A stage with no choice
        // keeps its entry from the initialization.
        stages.programs[stage - kProgramStageVertex] = chosen[stage]->GetGpuProgram();
        stages.parameters[stage - kProgramStageVertex] = &chosen[stage]->GetParameters();
    }
    device->SetShadersWithParameters(stages);

    // Declared outside the branch because states may point at it for the rest of the call.
    DeviceStateSet fresh;
    const DeviceStateSet* states = nullptr;
    if (state.HasPerApplyStates())
    {
        fresh = state.CreateDeviceStates(material, global);
        states = &fresh;
    }
    else
        states = state.FindDeviceStates(int32_t(stateKey));
    // With no states found, the device keeps its current blend, depth and raster states.
    if (states != nullptr)
    {
        device->SetBlendState(states->blend);
        device->SetDepthState(states->depth);
        device->SetRasterState(states->raster);
    }
    // Evaluated at each application from the material and global values, not taken from the
    // prepared states.
    const int32_t reference = int32_t(state.EvaluateStateValue(state.stencilReference, material, global));
    if (context.stencilFromContext)
        device->SetStencilState(states != nullptr ? states->stencil : nullptr, reference);
    else
        device->SetDeviceFlag(reference);
    const SubProgram* vertex = chosen[kProgramStageVertex];
    // The result is borrowed from the chosen vertex variant; the caller does not own it.
    return vertex != nullptr ? &vertex->GetVertexInputs() : nullptr;
}

uint32_t Lumisyn::Pass::ComputeParameterHash(const ShaderKeywordSet& keywords, const ShaderPropertySheet* material,
                                             const ShaderPassContext& context) const
{
    dynamic_array<uint8_t> stream(kMemTempAlloc);
    const Pass* self = this;
    // The stream starts with the pass's address and the keyword words, so two passes with equal
    // parameters still feed different bytes to the hash. Because of the address, the value has no
    // meaning beyond this run of the program.
    stream.resize(sizeof(self) + sizeof(keywords.words));
    std::memcpy(stream.data(), &self, sizeof(self));
    std::memcpy(stream.data() + sizeof(self), keywords.words, sizeof(keywords.words));
    // Stands in for a missing material, so the parameter writer gets a local reader either way.
    ShaderPropertySheet empty(kMemTempAlloc);
    const ShaderPropertySheetReader localReader(material != nullptr ? *material : empty);
    const ShaderPropertySheetReader globalReader(context.properties);
    for (int32_t stage = 0; stage < kProgramStageCount; ++stage)
    {
        Program* program = state.GetProgram(stage);
        if (program == nullptr)
            continue;
        int32_t status = kSubProgramFound;
        const SubProgram* subProgram = program->FindSubProgram(keywords, nullptr, &status);
        if (subProgram != nullptr)
            GpuProgram::ApplyParameters(subProgram->GetParameters(), &localReader, &globalReader, stream, 0, nullptr,
                                        nullptr);
    }
    return MurmurHash2A(stream.data(), int32_t(stream.size()), 0x9747b28cu);
}

void Lumisyn::RuntimeShader::EnsureDeviceStates(int32_t key, const ShaderPropertySheet* material,
                                                const ShaderPropertySheet* global)
{
    // Goes through every sub-shader, not just the active one, so the states for this key are
    // prepared whichever becomes active. A pass shared between sub-shaders can be visited more
    // than once.
    for (SubShader* subShader : m_SubShaders)
    {
        for (Pass* pass : subShader->passes)
            pass->state.EnsureDeviceStates(key, material, global);
    }
}
