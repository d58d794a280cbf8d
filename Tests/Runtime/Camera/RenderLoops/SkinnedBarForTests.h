// A skinned bar for the forward-loop fixtures: 0.2 wide from y = -0.8 to 0.8 at depth 5, the
// lower arm on the lower bone, the upper arm on the upper bone, both bones at the origin
// (identity bind poses). Its one blend shape moves the lower arm's right edge by +0.25 in x.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Mesh/MeshTestSupport.h"

namespace forwardlooptest
{
// The mesh goes on `assets`, the bar's game object (the bones' parent) on `objects`.
inline SkinnedMeshRenderer& NewSkinnedBar(Material& material, std::vector<GameObject*>& objects, std::vector<Object*>& assets)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    assets.push_back(mesh);
    const Vector3f positions[8] = {{-0.1f, -0.8f, 5}, {0.1f, -0.8f, 5}, {-0.1f, 0, 5}, {0.1f, 0, 5},
                                   {-0.1f, 0, 5},     {0.1f, 0, 5},     {-0.1f, 0.8f, 5}, {0.1f, 0.8f, 5}};
    mesh->SetVertices(positions, 8);
    meshtest::SetTriangles(*mesh, {0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7});
    BoneInfluence influences[8];
    for (int32_t v = 0; v < 8; ++v)
        influences[v] = BoneInfluence{{1, 0, 0, 0}, {v < 4 ? 0 : 1, 0, 0, 0}};
    mesh->SetBoneWeights(influences, 8);
    const Matrix4x4f poses[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
    mesh->SetBindPose(poses, 2);
    BlendShapeData shapes;
    for (uint32_t v : {1u, 3u})
    {
        BlendShapeVertex delta;
        delta.vertex = Vector3f(0.25f, 0, 0);
        delta.index = v;
        shapes.vertices.push_back(delta);
    }
    shapes.shapes.push_back(MeshBlendShape{0, 2, false, false});
    MeshBlendShapeChannel channel;
    channel.name = "widen";
    channel.frameCount = 1;
    shapes.channels.push_back(channel);
    shapes.fullWeights.push_back(100.0f);
    mesh->SetBlendShapeData(shapes);

    GameObject* gameObject = CreateGameObject("skinned bar");
    objects.push_back(gameObject);
    auto& renderer = *static_cast<SkinnedMeshRenderer*>(AddComponentByClassID(*gameObject, SkinnedMeshRenderer::kClassID));
    dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
    for (const char* name : {"lower", "upper"})
    {
        // Destroyed with the bar, its parent.
        GameObject* bone = CreateGameObject(name);
        bone->GetTransform<Transform>()->SetParent(gameObject->GetTransform<Transform>(), false);
        bones.push_back(PPtr<Transform>(bone->GetTransform<Transform>()));
    }
    renderer.SetBones(bones);
    renderer.SetSharedMesh(mesh);
    renderer.SetQuality(1);
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(0, material.GetInstanceID());
    return renderer;
}
} // namespace forwardlooptest
