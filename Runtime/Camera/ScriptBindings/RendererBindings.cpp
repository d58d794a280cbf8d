/*
 * Backs the script side of renderers: materials, sorting, lightmap values, property blocks and
 * static batching. Each call unwraps its receiver through Self and then works on the native
 * Renderer, and InstanceIDOrZero reduces material and transform arguments to instance IDs.
 * Materials have two reading paths, one that gives the renderer its own copy and one that returns
 * the shared reference, but both script setters of a kind end in the same function. Writes to a
 * material slot first see to it that the slot exists.
 */
#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Camera/ScriptBindings/RendererScriptBindings.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace RendererBindings
{
// Raises for a null or destroyed receiver, so the callers can use the reference without a test.
Renderer& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<Renderer>(self);
}

// A null or destroyed engine-object reference stands for no object (instance ID 0).
int32_t InstanceIDOrZero(ScriptingObjectPtr wrapper)
{
    const Object* native = static_cast<const Object*>(GetCachedPtrFromScriptingObject(wrapper));
    return native != nullptr ? native->GetInstanceID() : 0;
}

// Looks the managed class up from Material's native class ID on each call, so nothing is cached
// here across a change of scripting manager.
ScriptingClassPtr MaterialClass()
{
    ScriptingManager* manager = GetScriptingManagerUntyped();
    return manager != nullptr ? manager->GetClassForTypeIndex(Material::kClassID) : nullptr;
}

// The elements are references, which is why the element size is that of a ScriptingObjectPtr and
// not of a Material.
ScriptingArrayPtr NewMaterialArray(int32_t length)
{
    return ScriptingArrayNew(MaterialClass(), sizeof(ScriptingObjectPtr), length);
}

void set_staticBatchRootTransform(ScriptingObjectPtr self, ScriptingObjectPtr transform)
{
    Self(self).SetStaticBatchRoot(InstanceIDOrZero(transform));
}

int32_t get_staticBatchIndex(ScriptingObjectPtr self)
{
    return Self(self).GetStaticBatchInfo();
}

// The list grows first so that the subset index has a slot to go to.
void SetSubsetIndex(ScriptingObjectPtr self, int32_t index, int32_t subsetIndex)
{
    Renderer& renderer = Self(self);
    // With one material and index 2, 2 >= 1 holds and the count becomes 3, so slot 2 exists. An
    // index already inside the list leaves the count alone; the list never shrinks here.
    if (index >= renderer.GetMaterialCount())
        renderer.SetMaterialCount(index + 1);
    renderer.SetSubsetIndex(index, subsetIndex);
}

void INTERNAL_get_worldToLocalMatrix(ScriptingObjectPtr self, Matrix4x4f* out)
{
    *out = Self(self).GetWorldToLocalMatrix();
}

bool get_enabled(ScriptingObjectPtr self)
{
    return Self(self).GetEnabled();
}

void set_enabled(ScriptingObjectPtr self, bool enabled)
{
    Self(self).SetEnabled(enabled);
}

// GetMaterialAt is the path that makes the renderer's own copy, so this read can change the
// renderer. get_sharedMaterial reads the same slot without that effect.
ScriptingObjectPtr get_material(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(Self(self).GetMaterialAt(0));
}

// Both store a reference; the renderer's own copy is made only by the getters.
void set_material(ScriptingObjectPtr self, ScriptingObjectPtr material)
{
    Renderer& renderer = Self(self);
    // Only an empty list is resized. A renderer with three materials keeps all three slots and has
    // just the first replaced.
    if (renderer.GetMaterialCount() < 1)
        renderer.SetMaterialCount(1);
    renderer.SetMaterial(0, InstanceIDOrZero(material));
}

ScriptingObjectPtr get_sharedMaterial(ScriptingObjectPtr self)
{
    Renderer& renderer = Self(self);
    // The list is indexed directly below, so an empty one must leave here; element 0 would be out
    // of range.
    if (renderer.GetMaterialCount() == 0)
        return nullptr;
    return GetOrCreateScriptingWrapper(renderer.GetMaterials()[0].Get());
}

ScriptingArrayPtr get_materials(ScriptingObjectPtr self)
{
    Renderer& renderer = Self(self);
    const int32_t count = renderer.GetMaterialCount();
    ScriptingArrayPtr array = NewMaterialArray(count);
    // Each slot goes through GetMaterialAt, so reading the array can give the renderer its own
    // copy of every material. With a count of 0 the loop is skipped and the script gets an empty
    // array, not null.
    for (int32_t i = 0; i < count; ++i)
        ScriptingArraySetRef(array, i, GetOrCreateScriptingWrapper(renderer.GetMaterialAt(i)));
    return array;
}

ScriptingArrayPtr get_sharedMaterials(ScriptingObjectPtr self)
{
    Renderer& renderer = Self(self);
    const int32_t count = renderer.GetMaterialCount();
    ScriptingArrayPtr array = NewMaterialArray(count);
    // Reads the stored references themselves, so no copies are made and the materials stay shared
    // with their other users.
    for (int32_t i = 0; i < count; ++i)
        ScriptingArraySetRef(array, i, GetOrCreateScriptingWrapper(renderer.GetMaterials()[size_t(i)].Get()));
    return array;
}

void set_materials(ScriptingObjectPtr self, ScriptingArrayPtr materials)
{
    // The receiver is unwrapped before the array is tested, so a bad receiver is reported ahead of
    // a null array.
    Renderer& renderer = Self(self);
    if (materials == nullptr)
        RaiseNullException("material array is null");
    const int32_t count = ScriptingArrayLength(materials);
    // The list takes exactly the array's length: two materials assigned to a renderer with three
    // slots leave two, and an empty array leaves none. A null element still takes up its slot,
    // with ID 0.
    renderer.SetMaterialCount(count);
    for (int32_t i = 0; i < count; ++i)
        renderer.SetMaterial(i, InstanceIDOrZero(ScriptingArrayGetRef(materials, i)));
}

int32_t get_lightmapIndex(ScriptingObjectPtr self)
{
    return Self(self).GetLightmapIndexAt(0);
}

void INTERNAL_get_lightmapScaleOffset(ScriptingObjectPtr self, Vector4f* out)
{
    *out = Self(self).m_RenderData.lightmapScaleOffset;
}

void INTERNAL_get_realtimeLightmapScaleOffset(ScriptingObjectPtr self, Vector4f* out)
{
    *out = Self(self).m_RenderData.realtimeLightmapScaleOffset;
}

// The block's sheet is copied into the renderer's own only when its content hash differs.
void SetPropertyBlock(ScriptingObjectPtr self, ScriptingObjectPtr block)
{
    Renderer& renderer = Self(self);
    ShaderPropertySheet* sheet = static_cast<ShaderPropertySheet*>(GetCachedPtrFromScriptingObject(block));
    // A null block means "remove the overrides", and the early return keeps the null sheet from
    // being dereferenced below.
    if (sheet == nullptr)
    {
        renderer.ClearPropertyBlock();
        return;
    }
    // The hash must be current before the renderer compares it. With a stale hash, edits made to
    // the block since the last call could pass for no change and would not be copied.
    sheet->UpdateHash();
    renderer.SetPropertyBlock(*sheet);
}

// Without a tag manager only the default layer has a name.
ScriptingStringPtr get_sortingLayerName(ScriptingObjectPtr self)
{
    const Renderer& renderer = Self(self);
    // With a tag manager the renderer resolves the name itself. Without one, ID 0 gives "Default"
    // and any other ID, such as 5, gives "<unknown layer>".
    const core::string name = GetTagManager() != nullptr ? renderer.GetSortingLayerName()
                              : renderer.GetSortingLayerID() == 0 ? core::string("Default")
                                                                  : core::string("<unknown layer>");
    return ScriptingStringNewWithLength(name.data(), name.size());
}

void set_sortingLayerName(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Self(self).SetSortingLayerName(ICallString::ToUTF8(name));
}

int32_t get_sortingLayerID(ScriptingObjectPtr self)
{
    return Self(self).GetSortingLayerID();
}

int32_t get_sortingOrder(ScriptingObjectPtr self)
{
    return Self(self).GetSortingOrder();
}

void set_sortingOrder(ScriptingObjectPtr self, int32_t order)
{
    Self(self).SetSortingOrder(order);
}
}

void RegisterRendererBindings()
{
// Takes the script name apart from the function because two script names can share one function.
// The name must be a string literal, since it is joined to the class prefix by literal
// concatenation.
#define RENDERER_BINDING(name, function) \
    RegisterInternalCall("VornaEngine.Renderer::" name, reinterpret_cast<const void*>(&RendererBindings::function))
    RENDERER_BINDING("set_staticBatchRootTransform", set_staticBatchRootTransform);
    RENDERER_BINDING("get_staticBatchIndex", get_staticBatchIndex);
    RENDERER_BINDING("SetSubsetIndex", SetSubsetIndex);
    RENDERER_BINDING("INTERNAL_get_worldToLocalMatrix", INTERNAL_get_worldToLocalMatrix);
    RENDERER_BINDING("get_enabled", get_enabled);
    RENDERER_BINDING("set_enabled", set_enabled);
    RENDERER_BINDING("get_material", get_material);
    RENDERER_BINDING("set_material", set_material);
    RENDERER_BINDING("get_sharedMaterial", get_sharedMaterial);
    // Bound to set_material on purpose of sharing: a change to that function shows in both script
    // properties, and set_sharedMaterials is tied to set_materials in the same way.
    RENDERER_BINDING("set_sharedMaterial", set_material);
    RENDERER_BINDING("get_materials", get_materials);
    RENDERER_BINDING("set_materials", set_materials);
    RENDERER_BINDING("get_sharedMaterials", get_sharedMaterials);
    RENDERER_BINDING("set_sharedMaterials", set_materials);
    RENDERER_BINDING("get_lightmapIndex", get_lightmapIndex);
    RENDERER_BINDING("INTERNAL_get_lightmapScaleOffset", INTERNAL_get_lightmapScaleOffset);
    RENDERER_BINDING("INTERNAL_get_realtimeLightmapScaleOffset", INTERNAL_get_realtimeLightmapScaleOffset);
    RENDERER_BINDING("SetPropertyBlock", SetPropertyBlock);
    RENDERER_BINDING("get_sortingLayerName", get_sortingLayerName);
    RENDERER_BINDING("set_sortingLayerName", set_sortingLayerName);
    RENDERER_BINDING("get_sortingLayerID", get_sortingLayerID);
    RENDERER_BINDING("get_sortingOrder", get_sortingOrder);
    RENDERER_BINDING("set_sortingOrder", set_sortingOrder);
#undef RENDERER_BINDING
}
