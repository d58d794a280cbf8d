/*
 * Ties a light component's life cycle to its shared parameter record and to the light, flare and
 * halo managers. Loading, transform messages and setters write through GetWritableLightData, so
 * holders of the old record keep reading unchanged values. RefreshLightData then recomputes what
 * derives from the parameters and brings the flare and halo entries up to date. Matrices have to
 * be updated before that refresh, because the vertex data, flare and halo take position and
 * direction from them.
 */
#include "Runtime/Camera/Lighting/Light.h"

#include <algorithm>

#include "Runtime/Camera/Lighting/FlareManager.h"
#include "Runtime/Camera/Lighting/HaloManager.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Camera/Lighting/LightPropertyBinding.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Transform/Transform.h"

namespace lightclass
{
IMPLEMENT_OBJECT_SERIALIZE(Light, s_LightTransfer);

constexpr uint32_t kLightFieldMetaFlags = 0x800;
constexpr uint32_t kBakedIndexMetaFlags = 0x800001;
constexpr uint32_t kAreaSizeMetaFlags = 0x200000;
constexpr MemoryLabel kLightDataLabel = kMemLightData;

// A flare reference resolves only to an object of the flare class.
bool FlareResolves(int32_t instanceID)
{
    Object* object = PPtrBase::Dereference(instanceID);
    return object != nullptr && object->IsDerivedFromClassID(FlareReference::kClassID);
}
} // namespace lightclass

// The cast holds because InitializeClass registers this handler under Light's own class ID.
void LightTransformChangedThunk(Object& receiver, int32_t, MessageData&)
{
    static_cast<Light&>(receiver).OnTransformChanged();
}

IMPLEMENT_OBJECT_CLASS(Light, &Light::InitializeClass, nullptr, &Light::CleanupClass)

// The stored name "m_IndirectIntensity" of older files is in the engine's field-rename table.
void Light::InitializeClass()
{
    RegisterObjectTransferFunctions(kClassID, &lightclass::s_LightTransfer);
    RegisterMessageHandler(kClassID, kOnTransformChanged, &LightTransformChangedThunk, kMessageParamInt);
    LightPropertyBinding::Register();
}

void Light::CleanupClass()
{
    LightPropertyBinding::Unregister();
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

Light::Light(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_LightData(VORNA_NEW(SharedLightData, lightclass::kLightDataLabel)())
{
}

Light::~Light()
{
    // Objects destroyed without the engine's destruction path (stack objects of tests) still
    // leave the list and free the record.
    if (LightManager* manager = GetLightManager())
        manager->RemoveLight(*this);
    // CleanupBeforeDestroy leaves the pointer null, which keeps the reference from being released
    // twice.
    if (m_LightData != nullptr)
        m_LightData->Release(lightclass::kLightDataLabel);
}

// Copy on write: a sole holder edits in place, but when a job also holds the record the light
// clones it and moves to the clone. A reference fetched earlier may then point at the old record,
// so fetch it again for each change. The record must still exist, so this can't be called after
// CleanupBeforeDestroy.
SharedLightData& Light::GetWritableLightData()
{
    if (m_LightData->GetRefCount() == 1)
        return *m_LightData;
    SharedLightData* copy = VORNA_NEW(SharedLightData, lightclass::kLightDataLabel)(*m_LightData);
    // The light's reference is given up only after the copy, since another holder could release
    // its own meanwhile and free the source.
    m_LightData->Release(lightclass::kLightDataLabel);
    m_LightData = copy;
    return *m_LightData;
}

void Light::CleanupBeforeDestroy()
{
    if (m_LightData != nullptr)
    {
        // Other holders may keep the record alive past this Release, so its command buffer lists
        // are dropped here instead of waiting for its destructor.
        m_LightData->RemoveAllCommandBuffers();
        m_LightData->Release(lightclass::kLightDataLabel);
        m_LightData = nullptr;
    }
    Super::CleanupBeforeDestroy();
}

// One body serves writing, reading, reference remapping and type tree building, so the order of
// the calls and the Align steps is the stored layout. A changed field needs a new version number
// and a branch for older data.
template<class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    // Only passes that modify fields need a private record; writing out reads the shared one and
    // avoids a copy.
    SharedLightData& data = transfer.IsReading() || transfer.IsReadingPPtr() ? GetWritableLightData() : *m_LightData;
    transfer.Transfer(data.m_Type, "m_Type", lightclass::kLightFieldMetaFlags);
    transfer.Transfer(data.m_Color, "m_Color", lightclass::kLightFieldMetaFlags);
    transfer.Transfer(data.m_Intensity, "m_Intensity");
    transfer.Transfer(data.m_Range, "m_Range", lightclass::kLightFieldMetaFlags);
    transfer.Transfer(data.m_SpotAngle, "m_SpotAngle", lightclass::kLightFieldMetaFlags);
    // Data up to version 2 takes the cookie size from the spot angle, 30 giving 60, so the angle
    // has to be read first.
    if (transfer.IsVersionSmallerOrEqual(2))
        data.m_CookieSize = 2.0f * data.m_SpotAngle;
    else
        transfer.Transfer(data.m_CookieSize, "m_CookieSize");
    transfer.Transfer(data.m_Shadows, "m_Shadows");
    transfer.Transfer(data.m_Cookie, "m_Cookie");
    transfer.Transfer(data.m_DrawHalo, "m_DrawHalo", lightclass::kLightFieldMetaFlags);
    transfer.Align();
    if (transfer.IsVersionSmallerOrEqual(6))
    {
        // Up to version 6 a flag stood in place of the index: true becomes -1 and false becomes
        // -2.
        bool actuallyLightmapped = data.m_BakedIndex >= 0;
        transfer.Transfer(actuallyLightmapped, "m_ActuallyLightmapped");
        data.m_BakedIndex = actuallyLightmapped ? -1 : -2;
    }
    else
        transfer.Transfer(data.m_BakedIndex, "m_BakedIndex", lightclass::kBakedIndexMetaFlags);
    transfer.Align();
    transfer.Transfer(m_Flare, "m_Flare");
    transfer.Transfer(data.m_RenderMode, "m_RenderMode");
    transfer.Transfer(data.m_CullingMask, "m_CullingMask");
    transfer.Transfer(data.m_Lightmapping, "m_Lightmapping");
    transfer.Transfer(data.m_AreaSize, "m_AreaSize", lightclass::kAreaSizeMetaFlags);
    transfer.Transfer(m_BounceIntensity, "m_BounceIntensity");
    // Up to version 5 intensity is doubled, so 1 becomes 2. In linear space the doubled value is
    // then gamma-encoded, because Precalc passes intensity times colour through the opposite
    // conversion. Doubling after the encoding would give a different result.
    if (transfer.IsVersionSmallerOrEqual(5))
    {
        data.m_Intensity *= 2.0f;
        if (IsShaderColorSpaceLinear())
            data.m_Intensity = ShaderLinearToGamma(data.m_Intensity);
    }
}

// The template body is visible only in this source file, so a transfer kind used elsewhere needs
// its instantiation here to link.
template void Light::Transfer(BinaryWriteTransfer&);
template void Light::Transfer(BinaryReadTransfer&);
template void Light::Transfer(ReferenceRemapTransfer&);
template void Light::Transfer(TypeTreeBuildTransfer&);
template void Light::Transfer(SwappedBinaryReadTransfer&);
template void Light::Transfer(ConvertingReadTransfer&);

void Light::Reset()
{
    Super::Reset();
    GetWritableLightData().Reset();
    m_BounceIntensity = 1.0f;
}

void Light::CheckConsistency()
{
    Super::CheckConsistency();
    GetWritableLightData().CheckConsistency();
}

void Light::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Errors logged from the record name their object through this ID.
    GetWritableLightData().ownerInstanceID = GetInstanceID();
    // An unlit light can wait for its matrices, as AddToManager computes them on registration.
    if ((mode & 1) == 0 && IsLit())
        UpdateMatricesFromTransform();
    RefreshLightData();
}

bool Light::IsLit() const
{
    return GetEnabled() && IsActive();
}

void Light::UpdateMatricesFromTransform()
{
    const GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform<Transform>() : nullptr;
    // Without a game object or transform the matrices keep their last values.
    if (transform != nullptr)
        GetWritableLightData().UpdateTransformMatrices(*transform);
}

void Light::AddToManager()
{
    // Transform messages are ignored while the light is unregistered, so the matrices may be stale
    // by now.
    UpdateMatricesFromTransform();
    if (LightManager* manager = GetLightManager())
        manager->AddLight(*this);
    UpdateFlare();
    UpdateHalo();
}

void Light::RemoveFromManager()
{
    if (LightManager* manager = GetLightManager())
        manager->RemoveLight(*this);
    ReleaseFlare();
    ReleaseHalo();
}

void Light::OnTransformChanged()
{
    if (!IsAddedToManager())
        return;
    UpdateMatricesFromTransform();
    RefreshLightData();
}

// Also fits a light that is switched off: UpdateFlare and UpdateHalo then release their entries
// instead of filling them.
void Light::RefreshLightData()
{
    GetWritableLightData().Precalc();
    UpdateFlare();
    UpdateHalo();
}

void Light::SetColor(const ColorRGBAf& color)
{
    GetWritableLightData().m_Color = color;
    RefreshLightData();
}

void Light::SetIntensity(float intensity)
{
    GetWritableLightData().m_Intensity = std::clamp(intensity, 0.0f, 8.0f);
    RefreshLightData();
}

void Light::SetShadowStrength(float strength)
{
    // No refresh is needed, as neither Precalc nor the flare and halo entries read the shadow
    // settings.
    GetWritableLightData().m_Shadows.m_Strength = std::clamp(strength, 0.0f, 1.0f);
}

void Light::ReleaseFlare()
{
    if (m_FlareHandle == -1)
        return;
    // The Try form keeps a release during shutdown from creating a new manager; the handle is
    // forgotten either way.
    if (FlareManager* flares = TryGetFlareManager())
        flares->DeleteFlare(m_FlareHandle);
    m_FlareHandle = -1;
}

void Light::UpdateFlare()
{
    const GameObject* gameObject = GetGameObjectPtr();
    // Any failed condition falls through to ReleaseFlare, so disabling the light or losing the
    // flare asset also gives the record back.
    if (m_LightData != nullptr && gameObject != nullptr && IsLit() && lightclass::FlareResolves(m_Flare.GetInstanceID()))
    {
        const SharedLightData& data = *m_LightData;
        const bool directional = data.m_Type == kLightDirectional;
        // A directional light has no meaningful position, so its direction goes in that slot.
        const Vector3f where = directional ? data.GetForward() : data.GetWorldPosition();
        FlareManager& flares = GetFlareManager();
        if (m_FlareHandle == -1)
            m_FlareHandle = flares.AddFlare();
        const float i = data.m_Intensity;
        const ColorRGBAf color(data.m_Color.r * i, data.m_Color.g * i, data.m_Color.b * i, data.m_Color.a * i);
        const RenderSettings* settings = GetRenderSettings();
        const float strength = settings != nullptr ? settings->GetFlareStrength() : 1.0f;
        const float fadeSpeed = settings != nullptr ? settings->GetFlareFadeSpeed() : 3.0f;
        // The layer travels as a single bit, layer 5 as 32, and the remainder keeps the shift
        // below 32.
        flares.UpdateFlare(m_FlareHandle, m_Flare.GetInstanceID(), where, directional, color, int32_t(1u << (gameObject->GetLayer() % 32)),
                           6u, strength, fadeSpeed);
        return;
    }
    ReleaseFlare();
}

void Light::ReleaseHalo()
{
    if (m_HaloHandle == 0)
        return;
    if (HaloManager* halos = TryGetHaloManager())
        halos->RemoveHalo(int32_t(m_HaloHandle));
    m_HaloHandle = 0;
}

void Light::UpdateHalo()
{
    const GameObject* gameObject = GetGameObjectPtr();
    HaloManager* halos = TryGetHaloManager();
    // Switching the halo option off or disabling the light removes an existing entry here, and a
    // missing manager just resets the handle.
    if (halos == nullptr || m_LightData == nullptr || gameObject == nullptr || !m_LightData->m_DrawHalo || !IsLit())
    {
        ReleaseHalo();
        return;
    }
    if (m_HaloHandle == 0)
        m_HaloHandle = uint32_t(halos->AddHalo());
    const SharedLightData& data = *m_LightData;
    const RenderSettings* settings = GetRenderSettings();
    // Strength counts twice: gamma-encoded it scales the colour, and unencoded it scales the size.
    // At 0.5, a range of 10 gives size 5, and a 4 by 2 area light, measured by its longer side,
    // gives 2.
    const float strength = settings != nullptr ? settings->GetHaloStrength() : 0.5f;
    const float scale = data.m_Intensity * ShaderLinearToGamma(strength);
    const ColorRGBAf color(data.m_Color.r * scale, data.m_Color.g * scale, data.m_Color.b * scale, data.m_Color.a * scale);
    const float extent = data.m_Type == kLightArea ? std::max(data.m_AreaSize.x, data.m_AreaSize.y) : data.m_Range;
    halos->UpdateHalo(int32_t(m_HaloHandle), data.GetWorldPosition(), ColorToRGBA32(color), 1u << (gameObject->GetLayer() % 32),
                      strength * extent);
}
