#include "ScriptingAPI/Graphics/Renderer.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MaterialPropertyBlock.h"

namespace VornaEngine
{
void Renderer::SetStaticBatchRootTransform(Transform* root)
{
    static Managed::InternalCall<void(Renderer*, Transform*)> s_Call(
        "VornaEngine.Renderer::set_staticBatchRootTransform(VornaEngine.Transform)");
    s_Call(this, root);
}

int32_t Renderer::GetStaticBatchIndex()
{
    static Managed::InternalCall<int32_t(Renderer*)> s_Call("VornaEngine.Renderer::get_staticBatchIndex()");
    return s_Call(this);
}

void Renderer::SetSubsetIndex(int32_t index, int32_t subsetIndex)
{
    static Managed::InternalCall<void(Renderer*, int32_t, int32_t)> s_Call(
        "VornaEngine.Renderer::SetSubsetIndex(System.Int32,System.Int32)");
    s_Call(this, index, subsetIndex);
}

void Renderer::INTERNAL_get_worldToLocalMatrix(Matrix4x4& value)
{
    static Managed::InternalCall<void(Renderer*, Matrix4x4*)> s_Call(
        "VornaEngine.Renderer::INTERNAL_get_worldToLocalMatrix(VornaEngine.Matrix4x4&)");
    s_Call(this, &value);
}

bool Renderer::GetEnabled()
{
    static Managed::InternalCall<bool(Renderer*)> s_Call("VornaEngine.Renderer::get_enabled()");
    return s_Call(this);
}

void Renderer::SetEnabled(bool enabled)
{
    static Managed::InternalCall<void(Renderer*, bool)> s_Call("VornaEngine.Renderer::set_enabled(System.Boolean)");
    s_Call(this, enabled);
}

Managed::Ref<Material> Renderer::GetMaterial()
{
    static Managed::InternalCall<Material*(Renderer*)> s_Call("VornaEngine.Renderer::get_material()");
    return s_Call(this);
}

void Renderer::SetMaterial(Material* material)
{
    static Managed::InternalCall<void(Renderer*, Material*)> s_Call(
        "VornaEngine.Renderer::set_material(VornaEngine.Material)");
    s_Call(this, material);
}

Managed::Ref<Material> Renderer::GetSharedMaterial()
{
    static Managed::InternalCall<Material*(Renderer*)> s_Call("VornaEngine.Renderer::get_sharedMaterial()");
    return s_Call(this);
}

void Renderer::SetSharedMaterial(Material* material)
{
    static Managed::InternalCall<void(Renderer*, Material*)> s_Call(
        "VornaEngine.Renderer::set_sharedMaterial(VornaEngine.Material)");
    s_Call(this, material);
}

Managed::Ref<System::Array> Renderer::GetMaterials()
{
    static Managed::InternalCall<System::Array*(Renderer*)> s_Call("VornaEngine.Renderer::get_materials()");
    return s_Call(this);
}

void Renderer::SetMaterials(System::Array* materials)
{
    static Managed::InternalCall<void(Renderer*, System::Array*)> s_Call(
        "VornaEngine.Renderer::set_materials(VornaEngine.Material[])");
    s_Call(this, materials);
}

Managed::Ref<System::Array> Renderer::GetSharedMaterials()
{
    static Managed::InternalCall<System::Array*(Renderer*)> s_Call("VornaEngine.Renderer::get_sharedMaterials()");
    return s_Call(this);
}

void Renderer::SetSharedMaterials(System::Array* materials)
{
    static Managed::InternalCall<void(Renderer*, System::Array*)> s_Call(
        "VornaEngine.Renderer::set_sharedMaterials(VornaEngine.Material[])");
    s_Call(this, materials);
}

int32_t Renderer::GetLightmapIndex()
{
    static Managed::InternalCall<int32_t(Renderer*)> s_Call("VornaEngine.Renderer::get_lightmapIndex()");
    return s_Call(this);
}

void Renderer::INTERNAL_get_lightmapScaleOffset(Vector4& value)
{
    static Managed::InternalCall<void(Renderer*, Vector4*)> s_Call(
        "VornaEngine.Renderer::INTERNAL_get_lightmapScaleOffset(VornaEngine.Vector4&)");
    s_Call(this, &value);
}

void Renderer::INTERNAL_get_realtimeLightmapScaleOffset(Vector4& value)
{
    static Managed::InternalCall<void(Renderer*, Vector4*)> s_Call(
        "VornaEngine.Renderer::INTERNAL_get_realtimeLightmapScaleOffset(VornaEngine.Vector4&)");
    s_Call(this, &value);
}

void Renderer::SetPropertyBlock(MaterialPropertyBlock* block)
{
    static Managed::InternalCall<void(Renderer*, MaterialPropertyBlock*)> s_Call(
        "VornaEngine.Renderer::SetPropertyBlock(VornaEngine.MaterialPropertyBlock)");
    s_Call(this, block);
}

Managed::Ref<System::String> Renderer::GetSortingLayerName()
{
    static Managed::InternalCall<System::String*(Renderer*)> s_Call("VornaEngine.Renderer::get_sortingLayerName()");
    return s_Call(this);
}

void Renderer::SetSortingLayerName(System::String* name)
{
    static Managed::InternalCall<void(Renderer*, System::String*)> s_Call(
        "VornaEngine.Renderer::set_sortingLayerName(System.String)");
    s_Call(this, name);
}

int32_t Renderer::GetSortingLayerID()
{
    static Managed::InternalCall<int32_t(Renderer*)> s_Call("VornaEngine.Renderer::get_sortingLayerID()");
    return s_Call(this);
}

int32_t Renderer::GetSortingOrder()
{
    static Managed::InternalCall<int32_t(Renderer*)> s_Call("VornaEngine.Renderer::get_sortingOrder()");
    return s_Call(this);
}

void Renderer::SetSortingOrder(int32_t order)
{
    static Managed::InternalCall<void(Renderer*, int32_t)> s_Call("VornaEngine.Renderer::set_sortingOrder(System.Int32)");
    s_Call(this, order);
}

Matrix4x4 Renderer::GetWorldToLocalMatrix()
{
    Matrix4x4 value{};
    INTERNAL_get_worldToLocalMatrix(value);
    return value;
}

Vector4 Renderer::GetLightmapScaleOffset()
{
    Vector4 value{};
    INTERNAL_get_lightmapScaleOffset(value);
    return value;
}

Vector4 Renderer::GetRealtimeLightmapScaleOffset()
{
    Vector4 value{};
    INTERNAL_get_realtimeLightmapScaleOffset(value);
    return value;
}
}

VORNA_CLASS_BEGIN(VornaEngine::Renderer, "VornaEngine", "Renderer", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("set_staticBatchRootTransform", SetStaticBatchRootTransform);
    VORNA_NAMED_METHOD("get_staticBatchIndex", GetStaticBatchIndex);
    VORNA_METHOD(SetSubsetIndex);
    VORNA_METHOD(INTERNAL_get_worldToLocalMatrix);
    VORNA_NAMED_METHOD("get_enabled", GetEnabled);
    VORNA_NAMED_METHOD("set_enabled", SetEnabled);
    VORNA_NAMED_METHOD("get_material", GetMaterial);
    VORNA_NAMED_METHOD("set_material", SetMaterial);
    VORNA_NAMED_METHOD("get_sharedMaterial", GetSharedMaterial);
    VORNA_NAMED_METHOD("set_sharedMaterial", SetSharedMaterial);
    VORNA_NAMED_METHOD("get_materials", GetMaterials);
    VORNA_NAMED_METHOD("set_materials", SetMaterials);
    VORNA_NAMED_METHOD("get_sharedMaterials", GetSharedMaterials);
    VORNA_NAMED_METHOD("set_sharedMaterials", SetSharedMaterials);
    VORNA_NAMED_METHOD("get_lightmapIndex", GetLightmapIndex);
    VORNA_METHOD(INTERNAL_get_lightmapScaleOffset);
    VORNA_METHOD(INTERNAL_get_realtimeLightmapScaleOffset);
    VORNA_METHOD(SetPropertyBlock);
    VORNA_NAMED_METHOD("get_sortingLayerName", GetSortingLayerName);
    VORNA_NAMED_METHOD("set_sortingLayerName", SetSortingLayerName);
    VORNA_NAMED_METHOD("get_sortingLayerID", GetSortingLayerID);
    VORNA_NAMED_METHOD("get_sortingOrder", GetSortingOrder);
    VORNA_NAMED_METHOD("set_sortingOrder", SetSortingOrder);
    VORNA_NAMED_METHOD("get_worldToLocalMatrix", GetWorldToLocalMatrix);
    VORNA_NAMED_METHOD("get_lightmapScaleOffset", GetLightmapScaleOffset);
    VORNA_NAMED_METHOD("get_realtimeLightmapScaleOffset", GetRealtimeLightmapScaleOffset);
VORNA_CLASS_END
