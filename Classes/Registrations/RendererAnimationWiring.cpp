#include "Classes/Registrations/RendererAnimationWiring.h"

#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/Animator/AnimatorRendererHooks.h"
#include "Runtime/Animation/Animator/SkinnedMeshRootBone.h"
#include "Runtime/Animation/MaterialAnimationAttribute.h"
#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererAnimationBindings.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Math/AnimationBinding.h"
#include "Runtime/Shaders/Material.h"

namespace rendereranimationwiring
{
// The cache tries handlers in registration order: slots, then material properties, then shadows.
constexpr RendererBindingKind kRendererBindingKinds[] = {kRendererBindingMaterialSlot, kRendererBindingMaterialProperty,
                                                         kRendererBindingReceiveShadows};

// The slot's material as this renderer's own instance, made quietly: an animated property is no
// script asking for renderer.material in edit mode.
Material* OwnMaterialAt(Renderer& renderer, int32_t index)
{
    Material* shared = renderer.GetMaterials()[size_t(index)].Get();
    if (shared == nullptr)
        return nullptr;
    Material* instance = Material::InstantiateForRenderer(shared, renderer.GetInstanceID(), true);
    if (instance != nullptr && instance != shared)
        renderer.SetMaterial(index, instance->GetInstanceID());
    return instance;
}

uint32_t SkinnedMeshRootBoneOf(GameObject& gameObject)
{
    const SkinnedMeshRenderer* renderer = gameObject.QueryComponent<SkinnedMeshRenderer>();
    const Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    return mesh != nullptr ? mesh->GetRootBoneNameHash() : 0;
}

bool RendererIsDrawn(Object& renderer)
{
    const Renderer& target = static_cast<Renderer&>(renderer);
    return target.IsInScene() && target.IsVisible();
}

void ClearRendererPropertyBlock(Object& renderer)
{
    static_cast<Renderer&>(renderer).ClearPropertyBlock();
}

const AnimatorRendererHooks kAnimatorRendererHooks{&RendererIsDrawn, &ClearRendererPropertyBlock};

// Each renderer binding kind that has a handler, with the binding cache (when there is one).
template<class Visit>
void ForEachRendererBinding(Visit visit)
{
    AnimationBindingCache* cache = GetAnimationBindingCache();
    if (cache == nullptr)
        return;
    for (RendererBindingKind kind : kRendererBindingKinds)
    {
        if (IAnimationBinding* binding = GetRendererAnimationBinding(kind))
            visit(*cache, kind, binding);
    }
}
} // namespace rendereranimationwiring

bool WriteRendererMaterialProperty(Object& target, int32_t materialIndex, int32_t packedProperty, float value)
{
    if (!target.IsDerivedFromClassID(Renderer::kClassID))
        return false;
    Renderer& renderer = static_cast<Renderer&>(target);
    if (materialIndex < 0 || materialIndex >= renderer.GetMaterialCount())
        return false;
    Material* material = rendereranimationwiring::OwnMaterialAt(renderer, materialIndex);
    if (material == nullptr)
        return false;
    const int32_t id = MaterialBindingPropertyID(packedProperty);
    const int32_t component = MaterialBindingComponent(packedProperty);
    switch (MaterialBindingKind(packedProperty))
    {
        case kBindMaterialFloat: material->SetFloat(id, value); return true;
        case kBindMaterialVector: material->SetFloatArrayElement(id, component, value); return true;
        case kBindMaterialScaleAndOffset: material->SetTextureScaleOffsetElement(id, component, value); return true;
        default: return false;
    }
}

void InstallRendererAnimationWiring()
{
    using namespace rendereranimationwiring;
    AnimationBinder::SetMaterialPropertyWriter(&WriteRendererMaterialProperty);
    SetSkinnedMeshRootBoneQuery(&SkinnedMeshRootBoneOf);
    SetAnimatorRendererHooks(&kAnimatorRendererHooks);
    ForEachRendererBinding([](AnimationBindingCache& cache, RendererBindingKind kind, IAnimationBinding* binding) {
        // Installing twice keeps one registration per handler.
        if (cache.GetBindingHandler(kind) != binding)
            cache.RegisterBindingHandler(Renderer::kClassID, kind, binding);
    });
}

void RemoveRendererAnimationWiring()
{
    using namespace rendereranimationwiring;
    AnimationBinder::SetMaterialPropertyWriter(nullptr);
    SetSkinnedMeshRootBoneQuery(nullptr);
    SetAnimatorRendererHooks(nullptr);
    ForEachRendererBinding([](AnimationBindingCache& cache, RendererBindingKind kind, IAnimationBinding* binding) {
        if (cache.GetBindingHandler(kind) == binding)
            cache.UnregisterBindingHandler(kind);
    });
}
