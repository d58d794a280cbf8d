/*
 * Answers what particle emission asks about another object's renderer: its mesh and world bounds,
 * the transform to emit from, a material colour and skinned vertices. The functions receive a
 * plain Object and check its class before casting, so an unsuitable object yields null or false.
 * Mesh and transform queries share one check, which also requires the class to fit the shape type.
 * Output arguments are written only on success.
 */
#include "Runtime/ParticleSystem/Renderer/ParticleShapeRenderers.h"

#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Transform/Transform.h"

namespace particleshaperenderers
{
namespace
{
// The renderer of the kind the shape type names, or null.
Renderer* RendererOf(Object& object, int32_t shapeType)
{
    // The class test is what makes the cast valid; a shape type that does not fit the object's
    // class falls through to null.
    if (shapeType == kParticleShapeMeshRenderer && object.IsDerivedFromClassID(MeshRenderer::kClassID))
        return static_cast<Renderer*>(&object);
    if (shapeType == kParticleShapeSkinnedMeshRenderer && object.IsDerivedFromClassID(SkinnedMeshRenderer::kClassID))
        return static_cast<Renderer*>(&object);
    return nullptr;
}
} // namespace

Mesh* RendererMesh(Object& object, int32_t shapeType, AABB& worldBounds)
{
    Renderer* renderer = RendererOf(object, shapeType);
    if (renderer == nullptr)
        return nullptr;
    Mesh* mesh = nullptr;
    if (shapeType == kParticleShapeMeshRenderer)
    {
        auto& meshRenderer = static_cast<MeshRenderer&>(*renderer);
        mesh = meshRenderer.GetCachedMesh();
        // With no cached mesh the instance ID is looked up instead, and the class is checked
        // because an ID can name any object.
        if (mesh == nullptr && meshRenderer.GetSharedMeshID() != 0)
        {
            Object* shared = Object::IDToPointer(meshRenderer.GetSharedMeshID());
            mesh = shared != nullptr && shared->IsDerivedFromClassID(Mesh::kClassID) ? static_cast<Mesh*>(shared) : nullptr;
        }
    }
    else
        mesh = static_cast<SkinnedMeshRenderer&>(*renderer).GetMesh();
    // Callers may read worldBounds only after a non-null result.
    if (mesh != nullptr)
        renderer->GetWorldAABB(worldBounds);
    return mesh;
}

Transform* RendererTransform(Object& object, int32_t shapeType)
{
    Renderer* renderer = RendererOf(object, shapeType);
    if (renderer == nullptr)
        return nullptr;
    // Skinned meshes answer with the root bone, which need not be the renderer's own transform.
    if (shapeType == kParticleShapeSkinnedMeshRenderer)
        return static_cast<SkinnedMeshRenderer&>(*renderer).GetActualRootBone();
    return renderer->GetTransform();
}

bool MaterialColor(Object& object, uint32_t subMesh, ColorRGBAf& color)
{
    if (!object.IsDerivedFromClassID(Renderer::kClassID))
        return false;
    const Renderer& renderer = static_cast<const Renderer&>(object);
    // The signed count is compared as unsigned; the test keeps the array access below within
    // bounds.
    if (subMesh >= uint32_t(renderer.GetMaterialCount()))
        return false;
    Material* material = renderer.GetMaterials()[subMesh];
    if (material == nullptr)
        return false;
    static const ShaderPropertyName kColor("_Color");
    static const ShaderPropertyName kTintColor("_TintColor");
    // _Color wins when a material has both properties; _TintColor is the fallback. With neither,
    // color keeps the caller's value.
    for (const ShaderPropertyName* name : {&kColor, &kTintColor})
        if (material->HasProperty(name->id))
        {
            const Vector4f value = material->GetColor(name->id);
            color = ColorRGBAf(value.x, value.y, value.z, value.w);
            return true;
        }
    return false;
}

SkinMeshInfo* SkinnedVertices(Object& object, const Matrix4x4f& rootMatrix)
{
    return object.IsDerivedFromClassID(SkinnedMeshRenderer::kClassID) ? static_cast<SkinnedMeshRenderer&>(object).GetSkinnedVertices(rootMatrix)
                                                                      : nullptr;
}
} // namespace particleshaperenderers
