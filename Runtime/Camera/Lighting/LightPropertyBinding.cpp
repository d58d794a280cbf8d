/*
 * Animation curves reach a light's properties here in two stages. A path is first hashed and
 * matched against a table built in the constructor, and binding then stores the light and the
 * property's table index in the bound curve. Later reads and writes only check the target's class
 * and switch on that index, with no further hash lookup. One shared instance serves all lights and
 * is handed to the animation module between Register and Unregister.
 */
#include "Runtime/Camera/Lighting/LightPropertyBinding.h"

#include <cstring>

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Utilities/CRC32.h"

namespace lightbinding
{
// The values double as indices into kPropertyNames and m_Hashes, so this order and the name table
// must change together. The four colour channels must also stay adjacent and in r, g, b, a order,
// because the setter turns the enumerator into a channel offset.
enum LightProperty : int32_t
{
    kColorR,
    kColorG,
    kColorB,
    kColorA,
    kCookieSize,
    kDrawHalo,
    kIntensity,
    kRange,
    kShadowStrength,
    kShadowBias,
    kShadowNormalBias,
    kShadowNearPlane,
    kSpotAngle,
};

const char* const kPropertyNames[LightPropertyBinding::kPropertyCount] = {
    "m_Color.r",   "m_Color.g", "m_Color.b", "m_Color.a", "m_CookieSize", "m_DrawHalo", "m_Intensity", "m_Range",
    "m_Shadows.m_Strength", "m_Shadows.m_Bias", "m_Shadows.m_NormalBias", "m_Shadows.m_NearPlane", "m_SpotAngle"};

LightPropertyBinding* s_Binding = nullptr;

uint32_t HashOf(const char* text)
{
    return ComputeCRC32(text, std::strlen(text));
}

// Null for a missing target or one that is no light; the getter then yields 0 and the setter does
// nothing.
Light* LightOf(const BoundCurve& bound)
{
    Object* target = bound.targetObject;
    return target != nullptr && target->IsDerivedFromClassID(Light::kClassID) ? static_cast<Light*>(target) : nullptr;
}

// targetPtr carries a table index, not an address, and must not be dereferenced.
int32_t PropertyOf(const BoundCurve& bound)
{
    return int32_t(reinterpret_cast<intptr_t>(bound.targetPtr));
}
} // namespace lightbinding

LightPropertyBinding::LightPropertyBinding()
{
    for (int32_t i = 0; i < kPropertyCount; ++i)
        m_Hashes[i] = lightbinding::HashOf(lightbinding::kPropertyNames[i]);
}

int32_t LightPropertyBinding::FindProperty(uint32_t hash) const
{
    for (int32_t i = 0; i < kPropertyCount; ++i)
        if (m_Hashes[i] == hash)
            return i;
    return -1;
}

float LightPropertyBinding::GetFloatValue(const BoundCurve& bound) const
{
    using namespace lightbinding;
    const Light* light = LightOf(bound);
    if (light == nullptr)
        return 0.0f;
    const SharedLightData& data = light->GetLightData();
    switch (PropertyOf(bound))
    {
        case kColorR: return data.m_Color.r;
        case kColorG: return data.m_Color.g;
        case kColorB: return data.m_Color.b;
        case kColorA: return data.m_Color.a;
        case kCookieSize: return data.m_CookieSize;
        case kDrawHalo: return data.m_DrawHalo ? 1.0f : 0.0f;
        case kIntensity: return data.m_Intensity;
        // An area light reports the range derived from its size and intensity, not m_Range.
        case kRange: return data.GetEffectiveRange();
        case kShadowStrength: return data.m_Shadows.m_Strength;
        case kShadowBias: return data.m_Shadows.m_Bias;
        case kShadowNormalBias: return data.m_Shadows.m_NormalBias;
        case kShadowNearPlane: return data.m_Shadows.m_NearPlane;
        case kSpotAngle: return data.m_SpotAngle;
        default: return 0.0f;
    }
}

void LightPropertyBinding::SetFloatValue(const BoundCurve& bound, float value) const
{
    using namespace lightbinding;
    Light* light = LightOf(bound);
    if (light == nullptr)
        return;
    const int32_t property = PropertyOf(bound);
    if (property >= kColorR && property <= kColorA)
    {
        // Works on a copy so that the other three channels keep their values and SetColor receives
        // a whole colour. Property 2 gives offset 2 from r, which is b; this relies on r, g, b and
        // a lying next to each other.
        ColorRGBAf color = light->GetLightData().m_Color;
        (&color.r)[property - kColorR] = value;
        light->SetColor(color);
        return;
    }
    switch (property)
    {
        case kCookieSize:
            // The writable record is requested for each write, since the light copies a record
            // that others still hold; a reference kept from an earlier read could be the shared
            // one. The consistency check runs before the refresh, so derived values come from the
            // repaired size.
            light->GetWritableLightData().m_CookieSize = value;
            light->CheckConsistency();
            light->RefreshLightData();
            break;
        // Halos wait for a halo manager: the switch is stored for it.
        case kDrawHalo: light->GetWritableLightData().m_DrawHalo = value != 0.0f; break;
        case kIntensity: light->SetIntensity(value); break;
        case kRange:
            // The comparison also turns NaN into 0, because NaN > 0 is false.
            light->GetWritableLightData().m_Range = value > 0.0f ? value : 0.0f;
            light->RefreshLightData();
            break;
        // Stored as animated; the clamps apply at the next consistency check.
        case kShadowStrength: light->GetWritableLightData().m_Shadows.m_Strength = value; break;
        case kShadowBias: light->GetWritableLightData().m_Shadows.m_Bias = value; break;
        case kShadowNormalBias: light->GetWritableLightData().m_Shadows.m_NormalBias = value; break;
        case kShadowNearPlane: light->GetWritableLightData().m_Shadows.m_NearPlane = value; break;
        case kSpotAngle:
            light->GetWritableLightData().m_SpotAngle = value;
            light->CheckConsistency();
            light->RefreshLightData();
            break;
        default: break;
    }
}

bool LightPropertyBinding::GenerateBinding(const core::string& attribute, bool, GenericBinding& outBinding) const
{
    // The hash is stored even when the path is unknown; only the return value tells the two cases
    // apart.
    outBinding.attribute = lightbinding::HashOf(attribute.c_str());
    return FindProperty(outBinding.attribute) >= 0;
}

int32_t LightPropertyBinding::BindValue(Object& target, const GenericBinding& binding, BoundCurve& outBound) const
{
    if (binding.isPPtrCurve != 0 || !target.IsDerivedFromClassID(Light::kClassID))
        return kUnboundValue;
    const int32_t property = FindProperty(binding.attribute);
    if (property < 0)
        return kUnboundValue;
    outBound.targetObject = &target;
    // The red channel has index 0, so a null targetPtr is a valid binding here.
    outBound.targetPtr = reinterpret_cast<void*>(intptr_t(property));
    return property == lightbinding::kDrawHalo ? kBoundValueBool : kBoundValueFloat;
}

void LightPropertyBinding::Register()
{
    IAnimation* module = GetKinetraAnimationModule();
    // A second call while the binding exists is ignored, so the module is given only one instance.
    if (module == nullptr || lightbinding::s_Binding != nullptr)
        return;
    lightbinding::s_Binding = VORNA_NEW(LightPropertyBinding, kMemAnimation)();
    module->RegisterBindingHandler(Light::kClassID, kBindingType, lightbinding::s_Binding);
}

void LightPropertyBinding::Unregister()
{
    LightPropertyBinding* binding = lightbinding::s_Binding;
    if (binding == nullptr)
        return;
    // The module lets go of the handler before it is deleted. When the module is no longer there,
    // the binding is still freed.
    if (IAnimation* module = GetKinetraAnimationModule())
        module->UnregisterBindingHandler(kBindingType, binding);
    lightbinding::s_Binding = nullptr;
    VORNA_DELETE(binding, kMemAnimation);
}

LightPropertyBinding* LightPropertyBinding::Get()
{
    return lightbinding::s_Binding;
}
