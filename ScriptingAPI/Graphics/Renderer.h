// VornaEngine.Renderer: the base of every renderer component as scripts see it. `material` and
// `materials` give the renderer's own instances (made on first access); `sharedMaterial` and
// `sharedMaterials` the referenced materials; every setter stores references.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace VornaEngine
{
class Material;
class MaterialPropertyBlock;

class Renderer : public Component
{
    VORNA_CLASS(Renderer, Component)
public:
    void SetStaticBatchRootTransform(Transform* root);
    int32_t GetStaticBatchIndex();
    // Grows the material list to index + 1 slots first.
    void SetSubsetIndex(int32_t index, int32_t subsetIndex);
    Matrix4x4 GetWorldToLocalMatrix();
    void INTERNAL_get_worldToLocalMatrix(Matrix4x4& value);
    bool GetEnabled();
    void SetEnabled(bool enabled);
    Managed::Ref<Material> GetMaterial();
    void SetMaterial(Material* material);
    Managed::Ref<Material> GetSharedMaterial();
    void SetSharedMaterial(Material* material);
    Managed::Ref<System::Array> GetMaterials();
    // A null array raises NullReferenceException "material array is null".
    void SetMaterials(System::Array* materials);
    Managed::Ref<System::Array> GetSharedMaterials();
    void SetSharedMaterials(System::Array* materials);
    // -1 for none.
    int32_t GetLightmapIndex();
    Vector4 GetLightmapScaleOffset();
    void INTERNAL_get_lightmapScaleOffset(Vector4& value);
    Vector4 GetRealtimeLightmapScaleOffset();
    void INTERNAL_get_realtimeLightmapScaleOffset(Vector4& value);
    // Null clears the renderer's values; a block is copied once per content.
    void SetPropertyBlock(MaterialPropertyBlock* block);
    Managed::Ref<System::String> GetSortingLayerName();
    // An unknown name moves the renderer to the default layer.
    void SetSortingLayerName(System::String* name);
    int32_t GetSortingLayerID();
    int32_t GetSortingOrder();
    // Stored in 16 bits.
    void SetSortingOrder(int32_t order);
};
}
