/*
 * Stores, serializes and hands out the project's graphics settings. Transfer streams the fields
 * under the class version and passes generic object references through typed ones, so that they
 * carry the right class names. The getters map a feature type, tier or material kind to a record
 * and have an answer for out-of-range values. Initializing the class also brings up the render and
 * halo managers and the camera steps, and its cleanup takes them down. Collection warm-up goes
 * through an installed callback.
 */
#include "Runtime/Camera/Cameras/GraphicsSettings.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/Lighting/HaloManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Serialize/TransferKinds.h"

namespace
{
// The referenced classes' names, for the references' type-tree names.
struct ShaderReference
{
    static constexpr const char* kClassName = "Shader";
};
struct ShaderVariantCollectionReference
{
    static constexpr const char* kClassName = "ShaderVariantCollection";
};
struct MaterialReference
{
    static constexpr const char* kClassName = "Material";
};

// Null until SetShaderVariantCollectionWarmUp is called; preloading checks for that.
ShaderVariantCollectionWarmUp s_WarmUp = nullptr;

template<class Target, class TransferFunction>
void TransferReference(TransferFunction& transfer, PPtr<Object>& reference, const char* name)
{
    // Only the instance ID crosses between the generic and the typed reference. It is copied back
    // solely when the transfer reads references, so writing leaves the field untouched.
    PPtr<Target> typed(reference.GetInstanceID());
    transfer.Transfer(typed, name);
    if (transfer.IsReadingPPtr())
        reference.SetInstanceID(typed.GetInstanceID());
}

template<class Target, class TransferFunction>
void TransferReferences(TransferFunction& transfer, std::vector<PPtr<Object>>& references, const char* name)
{
    std::vector<PPtr<Target>> typed;
    typed.reserve(references.size());
    for (const PPtr<Object>& reference : references)
        typed.emplace_back(reference.GetInstanceID());
    transfer.Transfer(typed, name);
    if (!transfer.IsReadingPPtr())
        return;
    // The list read may be longer or shorter than the one held: with 2 entries held and 5 read,
    // the resize makes room for all 5 IDs, and in the opposite case it drops the surplus.
    references.resize(typed.size());
    for (size_t i = 0; i < typed.size(); ++i)
        references[i].SetInstanceID(typed[i].GetInstanceID());
}

IMPLEMENT_OBJECT_SERIALIZE(GraphicsSettings, s_GraphicsSettingsTransfer);

// The class callbacks also make and drop the render and halo managers and put the camera loop
// into the frame.
void InitializeGraphicsSettingsClass()
{
    RegisterObjectTransferFunctions(GraphicsSettings::kClassID, &s_GraphicsSettingsTransfer);
    CreateRenderManager();
    CreateHaloManager();
    InstallCameraRenderSteps();
}

void CleanupGraphicsSettingsClass()
{
    // Exact reverse of the set-up: the camera steps leave the frame before the managers created
    // ahead of them are destroyed.
    RemoveCameraRenderSteps();
    DestroyHaloManager();
    DestroyRenderManager();
    RegisterObjectTransferFunctions(GraphicsSettings::kClassID, nullptr);
}
}

IMPLEMENT_OBJECT_CLASS(GraphicsSettings, &InitializeGraphicsSettingsClass, nullptr, &CleanupGraphicsSettingsClass)

template<class TransferFunction>
void BuiltinShaderSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Mode, "m_Mode");
    TransferReference<ShaderReference>(transfer, m_Shader, "m_Shader");
}

template<class TransferFunction>
void PlatformShaderSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(useCascadedShadowMaps, "useCascadedShadowMaps");
    // Pads after the one-byte flag so that the next record starts aligned; dropping it would
    // change the stored layout.
    transfer.Align();
}

// Other field lists (older or partial stored forms) hold these records too.
#define INSTANTIATE_SETTINGS_RECORD_TRANSFERS(Record)                          \
    template void Record::Transfer(BinaryWriteTransfer&);                      \
    template void Record::Transfer(BinaryReadTransfer&);                       \
    template void Record::Transfer(ReferenceRemapTransfer&);                   \
    template void Record::Transfer(TypeTreeBuildTransfer&);                    \
    template void Record::Transfer(SwappedBinaryReadTransfer&);                \
    template void Record::Transfer(ConvertingReadTransfer&);
// The Transfer templates are defined in this source file, so other source files can link only
// against the transfer kinds instantiated here.
INSTANTIATE_SETTINGS_RECORD_TRANSFERS(BuiltinShaderSettings)
INSTANTIATE_SETTINGS_RECORD_TRANSFERS(PlatformShaderSettings)
#undef INSTANTIATE_SETTINGS_RECORD_TRANSFERS

void SetShaderVariantCollectionWarmUp(ShaderVariantCollectionWarmUp warmUp)
{
    s_WarmUp = warmUp;
}

GraphicsSettings::GraphicsSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

GraphicsSettings::~GraphicsSettings() = default;

template<class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    // The order of these calls is the order of storage, so moving one changes the serialized form.
    // It is not the order of the feature enum: m_LegacyDeferred comes fourth here but is type 2
    // there.
    transfer.Transfer(m_Deferred, "m_Deferred");
    transfer.Transfer(m_DeferredReflections, "m_DeferredReflections");
    transfer.Transfer(m_ScreenSpaceShadows, "m_ScreenSpaceShadows");
    transfer.Transfer(m_LegacyDeferred, "m_LegacyDeferred");
    transfer.Transfer(m_DepthNormals, "m_DepthNormals");
    transfer.Transfer(m_MotionVectors, "m_MotionVectors");
    transfer.Transfer(m_LightHalo, "m_LightHalo");
    transfer.Transfer(m_LensFlare, "m_LensFlare");
    TransferReferences<ShaderReference>(transfer, m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
    TransferReferences<ShaderVariantCollectionReference>(transfer, m_PreloadedShaders, "m_PreloadedShaders");
    TransferReference<MaterialReference>(transfer, m_SpritesDefaultMaterial, "m_SpritesDefaultMaterial");
    transfer.Transfer(m_ShaderSettings_Tier1, "m_ShaderSettings_Tier1");
    transfer.Transfer(m_ShaderSettings_Tier2, "m_ShaderSettings_Tier2");
    transfer.Transfer(m_ShaderSettings_Tier3, "m_ShaderSettings_Tier3");
}

void GraphicsSettings::Reset()
{
    Super::Reset();
    for (BuiltinShaderSettings* setting : {&m_Deferred, &m_DeferredReflections, &m_ScreenSpaceShadows, &m_LegacyDeferred,
                                           &m_DepthNormals, &m_MotionVectors, &m_LightHalo, &m_LensFlare})
        setting->m_Mode = 1;
    m_ShaderSettings_Tier1.useCascadedShadowMaps = false;
    m_ShaderSettings_Tier2.useCascadedShadowMaps = false;
    m_ShaderSettings_Tier3.useCascadedShadowMaps = false;
}

const BuiltinShaderSettings& GraphicsSettings::GetBuiltinShaderSetting(int32_t type) const
{
    switch (type)
    {
    case kBuiltinShaderDeferredReflections:
        return m_DeferredReflections;
    case kBuiltinShaderLegacyDeferredLighting:
        return m_LegacyDeferred;
    case kBuiltinShaderScreenSpaceShadows:
        return m_ScreenSpaceShadows;
    case kBuiltinShaderDepthNormals:
        return m_DepthNormals;
    case kBuiltinShaderLightHalo:
        return m_LightHalo;
    case kBuiltinShaderLensFlare:
        return m_LensFlare;
    case kBuiltinShaderMotionVectors:
        return m_MotionVectors;
    // Type 0 has no case of its own and arrives here together with unknown values, so a caller
    // cannot tell the two apart by the result.
    default:
        return m_Deferred;
    }
}

PPtr<Object> GraphicsSettings::GetSpritesDefaultMaterial(int32_t kind) const
{
    return kind == 0 ? m_SpritesDefaultMaterial : PPtr<Object>();
}

const PlatformShaderSettings& GraphicsSettings::GetTierSettings(int32_t tier) const
{
    const PlatformShaderSettings* tiers[kTierCount] = {&m_ShaderSettings_Tier1, &m_ShaderSettings_Tier2, &m_ShaderSettings_Tier3};
    // Tier 5 clamps to index 2 and yields the Tier3 record, -1 yields Tier1. The array has to list
    // the records in tier order.
    return *tiers[std::clamp(tier, 0, kTierCount - 1)];
}

void GraphicsSettings::PreloadShaderVariantCollections() const
{
    for (const PPtr<Object>& entry : m_PreloadedShaders)
    {
        // The reference is resolved before the callback is checked, so the collections are looked
        // up even when no warm-up is installed.
        Object* collection = entry.Get();
        if (collection != nullptr && s_WarmUp != nullptr)
            s_WarmUp(*collection);
    }
}

GraphicsSettings& GetGraphicsSettings()
{
    // Dereferences without a check, so the slot must be filled; code that can run without the
    // manager uses TryGetGraphicsSettings.
    return *TryGetGraphicsSettings();
}

GraphicsSettings* TryGetGraphicsSettings()
{
    return static_cast<GraphicsSettings*>(GetManagerFromContext(kGraphicsSettingsSlot));
}
