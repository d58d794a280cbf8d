/*
 * Keeps the material's runtime record in step with its package, inputs and textures, and asks the
 * substance system for new renders. Loading builds the record and, for two loading behaviours,
 * queues a first generation; later requests go through QueueRegeneration. These methods share
 * m_Data, whose flags say whether the material failed, is frozen or still uses its source's
 * textures. Finished renders come back into it through ApplyRenderResult, which then updates the
 * textures.
 */
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"

#include <algorithm>

#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/SubstanceArchive.h"
#include "Runtime/Graphics/Procedural/SubstanceLinkedData.h"
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/Logging.h"

namespace proceduralmaterial
{
const char kFrozenMessage[] = "ProceduralMaterial %s has been frozen with FreezeAndReleaseSourceData() and %s() cannot be used anymore.";
} // namespace proceduralmaterial

IMPLEMENT_OBJECT_CLASS(ProceduralMaterial, &ProceduralMaterial::InitializeProceduralMaterialClass, nullptr,
                       &ProceduralMaterial::CleanupProceduralMaterialClass)

ProceduralMaterial::ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode) : Material(label, mode) {}

ProceduralMaterial::~ProceduralMaterial() = default;

void ProceduralMaterial::CleanupBeforeDestroy()
{
    Super::CleanupBeforeDestroy();
    ReleaseLinkedData();
    SubstanceSystem* system = GetSubstanceSystem();
    if (system != nullptr && (m_Data.flags & kProceduralAnimated) != 0)
        system->RemoveAnimatedMaterial(GetInstanceID());
    for (const PPtr<ProceduralTexture>& entry : m_Textures)
        if (ProceduralTexture* texture = entry.GetIfLoaded())
            texture->ClearOwnerIf(this);
}

// A new material has no textures yet, so BuildRuntimeData marks it as failed during the awake and
// no generation is queued. CloneMaterial later overwrites that flag with the source's flags.
ProceduralMaterial* ProceduralMaterial::Create(AwakeFromLoadMode mode, MemoryLabel label)
{
    auto* material = static_cast<ProceduralMaterial*>(Object::Produce(kClassID, 0, label, kCreateObjectDefault));
    if (material == nullptr)
        return nullptr;
    material->Reset();
    material->AwakeFromLoad(mode);
    return material;
}

void ProceduralMaterial::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    m_Data.materialID = GetInstanceID();
    BuildRuntimeData();
    // Must follow BuildRuntimeData, because it searches the outputs copied there from the
    // textures.
    ResolveAlphaSources();
    SubstanceSystem* system = GetSubstanceSystem();
    const int32_t behavior = m_Data.loadingBehavior;
    // Only these two behaviours generate at load. The count is set before the request is queued
    // because the system lowers it.
    if ((behavior == kProceduralLoadingGenerate || behavior == kProceduralLoadingCache) && (m_Data.flags & kProceduralFailed) == 0)
    {
        m_PendingGenerations = 1;
        if (system != nullptr)
            system->QueueSubstance(*this, false);
    }
    if (system != nullptr)
        system->AddAnimatedMaterial(*this);
}

void ProceduralMaterial::SetSubstancePackage(SubstanceArchive* archive)
{
    m_SubstancePackage = PPtr<SubstanceArchive>(archive);
}

bool ProceduralMaterial::TakePackageData()
{
    SubstanceArchive* archive = m_SubstancePackage.Get();
    if (archive == nullptr)
        return false;
    m_Data.SetPackageData(archive->GetPackageData());
    return true;
}

// Rebuilds what the record derives from other objects: package data, image texture IDs and output
// descriptions. Each early return leaves the failed flag set, which stops generation at load,
// setting inputs by name and rendering. Nothing here clears that flag.
void ProceduralMaterial::BuildRuntimeData()
{
    if (m_Textures.empty())
    {
        m_Data.flags |= kProceduralFailed;
        return;
    }
    if (!TakePackageData())
    {
        m_SubstancePackage.SetInstanceID(0);
        if (m_Data.loadingBehavior != kProceduralLoadingBakeAndDiscard)
        {
            m_Data.flags |= kProceduralFailed;
            return;
        }
        m_Data.SetPackageData(nullptr);
    }
    // Counts image inputs only. With inputs float, image, float, image, the images get entries 0
    // and 1 of inputImages. ApplyInputs finds its entries by the same count, so the two must
    // agree.
    size_t imageIndex = 0;
    for (SubstanceInput& input : m_Data.inputs)
    {
        if (input.internalType != kSubstanceImage)
            continue;
        Texture2D* texture = input.value.texture.Get();
        if (texture == nullptr)
            input.value.texture.SetInstanceID(0);
        if (m_Data.inputImages.size() <= imageIndex)
            m_Data.inputImages.emplace_back();
        m_Data.inputImages[imageIndex++].textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    }
    m_Data.outputs.resize(m_Textures.size());
    // outputs[i] describes m_Textures[i]. A missing texture ends the loop, so later textures are
    // neither described nor given this owner.
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        ProceduralTexture* texture = m_Textures[i].Get();
        if (texture == nullptr)
        {
            m_Textures[i].SetInstanceID(0);
            m_Data.outputs[i] = ProceduralOutputDesc();
            m_Data.flags |= kProceduralFailed;
            return;
        }
        m_Data.outputs[i] = texture->GetOutputDesc();
        texture->SetOwnerIfUnset(this);
    }
}

// Turns an alpha source given as an output type into a uid. If an output asks for type 3 and the
// first output of type 3 has uid 70, its alphaSourceUID becomes 70. A uid already set is kept;
// without a match it stays 0.
void ProceduralMaterial::ResolveAlphaSources()
{
    for (ProceduralOutputDesc& output : m_Data.outputs)
    {
        if (output.alphaSource == 0 || output.alphaSourceUID != 0)
            continue;
        const auto source = std::find_if(m_Data.outputs.begin(), m_Data.outputs.end(),
                                         [&](const ProceduralOutputDesc& other) { return other.type == output.alphaSource; });
        if (source != m_Data.outputs.end())
            output.alphaSourceUID = source->uid;
    }
}

// The push mark makes ApplyInputs treat an input as due even if its value is the same, and the
// flag makes Render add every output to the compute set.
void ProceduralMaterial::MarkEverythingForRegeneration()
{
    for (SubstanceInput& input : m_Data.inputs)
        input.flags |= kSubstanceInputPush;
    m_Data.flags |= kProceduralRegenerateAll;
}

bool ProceduralMaterial::CheckNotFrozen(const char* operation) const
{
    if ((m_Data.flags & kProceduralFrozen) == 0)
        return true;
    ErrorStringObject(FormatString(proceduralmaterial::kFrozenMessage, GetName(), operation).c_str(), GetInstanceID());
    return false;
}

void ProceduralMaterial::CheckNotFrozenOrRaise(const char* operation) const
{
    if ((m_Data.flags & kProceduralFrozen) != 0)
        RaiseInvalidOperationException(proceduralmaterial::kFrozenMessage, GetName(), operation);
}

void ProceduralMaterial::QueueRegeneration()
{
    // DetachClonedTextures queues the work and keeps the count itself, so going on from here would
    // request it twice.
    if ((m_Data.flags & kProceduralSharesClonedTextures) != 0)
    {
        DetachClonedTextures();
        return;
    }
    if (IsWorldPlaying() && m_Data.loadingBehavior == kProceduralLoadingBakeAndDiscard)
        return;
    ++m_PendingGenerations;
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueSubstance(*this, false);
}

void ProceduralMaterial::ReleaseLinkedData()
{
    // The handle is unregistered while linkedData still leads to it; only then are the references
    // dropped. Everything is marked afterwards, since a handle linked later has received none of
    // the inputs.
    if (m_Data.linkedData != nullptr)
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->UnregisterMaterialHandle(m_Data.linkedData->handle, GetInstanceID());
    m_Data.SetLinkedData(nullptr);
    m_Data.SetPackageData(nullptr);
    MarkEverythingForRegeneration();
}

ProceduralHandle* ProceduralMaterial::GetSubstanceHandle() const
{
    return m_Data.linkedData != nullptr ? m_Data.linkedData->handle : nullptr;
}

// Takes over the whole snapshot, linked data included, then puts the current input values back by
// index. If the snapshot was taken at 0.5 and the input has been set to 0.8 since, Assign writes
// 0.5 and the loop restores 0.8.
void ProceduralMaterial::ApplyRenderResult(const ProceduralMaterialData& snapshot)
{
    std::vector<SubstanceValue> kept;
    kept.reserve(m_Data.inputs.size());
    for (const SubstanceInput& input : m_Data.inputs)
        kept.push_back(input.value);
    m_Data.Assign(snapshot);
    for (size_t i = 0; i < m_Data.inputs.size() && i < kept.size(); ++i)
        m_Data.inputs[i].value = kept[i];
    m_Data.ApplyOutputsToTextures();
}

Material* ProceduralMaterial::CloneMaterial(Material& source)
{
    if (!source.IsDerivedFromClassID(kClassID))
        return nullptr;
    ProceduralMaterial& from = static_cast<ProceduralMaterial&>(source);
    ProceduralMaterial* clone = Create(kAwakeFromLoadCreatedByCode, kMemBaseObject);
    if (clone == nullptr)
        return nullptr;
    clone->m_SubstancePackage = from.m_SubstancePackage;
    clone->m_Data.prototypeName = from.m_Data.prototypeName;
    clone->m_Width = from.m_Width;
    clone->m_Height = from.m_Height;
    clone->m_GenerateMipmaps = from.m_GenerateMipmaps;
    clone->m_Textures = from.m_Textures;
    clone->m_AnimationUpdateRate = from.m_AnimationUpdateRate;
    clone->m_Data.inputs = from.m_Data.inputs;
    clone->m_Data.loadingBehavior = from.m_Data.loadingBehavior;
    clone->m_Data.hash = from.m_Data.hash;
    clone->m_Data.SetPackageData(from.m_Data.packageData);
    // Replaces the failed flag that Create left. Without the constant-special-inputs flag, the
    // clone's "$outputsize" and "$randomseed" are pushed like other inputs. The sharing flag makes
    // the first QueueRegeneration copy the textures.
    clone->m_Data.flags = (from.m_Data.flags & ~kProceduralConstantSpecialInputs) | kProceduralStoreLinkedData |
                          kProceduralSharesClonedTextures;
    if ((from.m_Data.flags & kProceduralFrozen) == 0)
        clone->BuildRuntimeData();
    return clone;
}

void ProceduralMaterial::DetachClonedTextures()
{
    // Cleared first, so later requests take the ordinary path in QueueRegeneration, even when the
    // return below leaves the textures shared.
    m_Data.flags &= ~kProceduralSharesClonedTextures;
    if (IsWorldPlaying() && m_Data.loadingBehavior == kProceduralLoadingBakeAndDiscard)
        return;
    for (PPtr<ProceduralTexture>& entry : m_Textures)
    {
        ProceduralTexture* source = entry.Get();
        // A texture that is missing or cannot be copied leaves a null entry, which
        // BuildRuntimeData then treats as a failure.
        ProceduralTexture* copy = source != nullptr ? ProceduralTexture::CloneForMaterial(*source, this) : nullptr;
        if (copy != nullptr)
            copy->SetName((core::string(source->GetName()) + " (Clone)").c_str());
        entry = PPtr<ProceduralTexture>(copy);
    }
    MarkEverythingForRegeneration();
    // Until this rebuild the outputs still describe the shared textures; now they come from the
    // copies.
    BuildRuntimeData();
    if (m_Data.loadingBehavior == kProceduralLoadingDoNothing || m_Data.loadingBehavior == kProceduralLoadingDoNothingCached)
        m_Data.flags |= kProceduralGenerationRequested;
    if (SubstanceSystem* system = GetSubstanceSystem())
        if (!system->QueueLink(*this))
            ++m_PendingGenerations;
}

void ProceduralMaterial::ReloadAll(bool unload, bool load)
{
    dynamic_array<Object*> materials(kMemTempAlloc);
    Object::FindObjectsOfType(kClassID, materials, true);
    if (materials.empty())
        return;
    SubstanceSystem* system = GetSubstanceSystem();
    // Renders in progress must end before the textures they feed are released below.
    if (system != nullptr)
        system->WaitForAll(nullptr);
    for (Object* object : materials)
    {
        ProceduralMaterial& material = static_cast<ProceduralMaterial&>(*object);
        bool regenerate = load;
        if (unload)
        {
            for (const PPtr<ProceduralTexture>& entry : material.m_Textures)
            {
                ProceduralTexture* texture = entry.Get();
                if (texture == nullptr)
                    continue;
                // Only textures with baked or generated pixels are released. A single texture in
                // another state turns regeneration off for the whole material.
                const int32_t state = texture->GetOutputDesc().uploadState;
                if (state == kProceduralUploadBaked || state == kProceduralUploadGenerated)
                {
                    texture->ClearGeneratedFlag();
                    texture->ReleaseDeviceTexture(false);
                }
                else
                    regenerate = false;
            }
        }
        if (!regenerate || !load)
            continue;
        // QueueRegeneration does nothing for this behaviour while the world plays, so the device
        // textures are created directly.
        if (material.m_Data.loadingBehavior == kProceduralLoadingBakeAndDiscard)
        {
            for (const PPtr<ProceduralTexture>& entry : material.m_Textures)
                if (ProceduralTexture* texture = entry.Get())
                    texture->CreateDeviceTexture();
        }
        else
        {
            material.MarkEverythingForRegeneration();
            material.QueueRegeneration();
        }
    }
    if (system != nullptr)
        system->WaitForAll(nullptr);
}

void ProceduralMaterial::InitializeProceduralMaterialClass()
{
    InitializeProceduralMaterialTransfer();
    Material::SetCloneMaterialHook(&ProceduralMaterial::CloneMaterial);
    Texture::SetProceduralReloadHook(&ProceduralMaterial::ReloadAll);
}

void ProceduralMaterial::CleanupProceduralMaterialClass()
{
    // The hooks are cleared so that Material and Texture keep no pointers to this class's
    // functions after its cleanup.
    CleanupProceduralMaterialTransfer();
    Material::SetCloneMaterialHook(nullptr);
    Texture::SetProceduralReloadHook(nullptr);
}
