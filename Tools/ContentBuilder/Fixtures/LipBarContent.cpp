/*
 * Builds two-bone skinned bars and binds them to the ramp and its lip. AddLipBar finds both
 * objects and a material, then has AddSkinnedBar make each bar: mesh first, then a root object,
 * its renderer, bones and weights. The vertex bone indices, the bind poses and the renderer's bone
 * list all use one order, ramp 0 and lip 1, and must be changed together.
 */
#include "Tools/ContentBuilder/Fixtures/LipBarContent.h"

#include <cstring>
#include <string>

#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/MeshContent.h"

namespace lipbarcontent
{
constexpr float kHalfWidth = 0.15f;

// Searches the loaded game objects for an exact, case-sensitive name and returns the first match,
// or null when there is none. With duplicate names, the result depends on the order of the search.
GameObject* FindGameObject(const char* name)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(GameObject::kClassID, objects, true);
    for (Object* object : objects)
        if (std::strcmp(object->GetName(), name) == 0)
            return static_cast<GameObject*>(object);
    return nullptr;
}
} // namespace lipbarcontent

void BuildSkinnedBarMesh(Mesh& mesh, const char* name, float offsetX, bool withShape)
{
    using namespace lipbarcontent;
    mesh.SetName(name);
    const float x = kLipBarJoint.x + offsetX;
    const float joint = kLipBarJoint.y;
    // Four rows of two vertices, at heights 0, 1.5, 1.5 and 3. The joint row appears twice, so
    // that each arm has its own vertices there and can follow its own bone. The lip bar runs from
    // x 2.35 to 2.65; with an offset of -0.6 the GPU bar runs from 1.75 to 2.05.
    const Vector3f positions[kLipBarVertexCount] = {
        {x - kHalfWidth, 0, 0},     {x + kHalfWidth, 0, 0},     {x - kHalfWidth, joint, 0},         {x + kHalfWidth, joint, 0},
        {x - kHalfWidth, joint, 0}, {x + kHalfWidth, joint, 0}, {x - kHalfWidth, 2.0f * joint, 0}, {x + kHalfWidth, 2.0f * joint, 0}};
    const float uvs[2 * kLipBarVertexCount] = {0, 0, 1, 0, 0, 0.5f, 1, 0.5f, 0, 0.5f, 1, 0.5f, 0, 1, 1, 1};
    mesh.SetVertices(positions, kLipBarVertexCount);
    // The skin first, so that the texture coordinates go to the second stream and the first
    // holds only what skinning writes (the device skins such a mesh).
    BoneInfluence influences[kLipBarVertexCount];
    // Each vertex follows one bone at full weight: 0 to 3 the ramp, 4 to 7 the lip. The arms stay
    // rigid, with no blending across the joint.
    for (uint32_t v = 0; v < kLipBarVertexCount; ++v)
        influences[v] = BoneInfluence{{1, 0, 0, 0}, {v < 4 ? 0 : 1, 0, 0, 0}};
    mesh.SetBoneWeights(influences, kLipBarVertexCount);
    mesh.SetUVs(0, uvs, 2, kLipBarVertexCount);
    // Both faces, so the bar shows from either side of the ramp.
    const int32_t triangles[] = {0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7, 0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6};
    mesh.SetTrianglesChecked(triangles, int32_t(sizeof(triangles) / sizeof(triangles[0])), 0, kPrimitiveTriangles, true);
    // The bind pose of a bone takes the mesh's space into the bone's.
    Matrix4x4f poses[2];
    // Elements 12 to 14 hold the translation, so the joint at (2.5, 1.5, 0) maps to the lip's
    // origin. offsetX is left out on purpose of the pose: both bars hang on the same lip, and only
    // their vertices are shifted.
    poses[1][12] = -kLipBarJoint.x;
    poses[1][13] = -kLipBarJoint.y;
    poses[1][14] = -kLipBarJoint.z;
    mesh.SetBindPose(poses, 2);
    if (!withShape)
        return;

    BlendShapeData shapes;
    // Vertices 5 and 7 are the right edge of the upper arm; the left edge and the lower arm have
    // no delta and stay put. The 2 in the shape record below must match the number of deltas
    // pushed here.
    for (uint32_t v : {5u, 7u})
    {
        BlendShapeVertex delta;
        delta.vertex = kLipBarShapeDelta;
        delta.index = v;
        shapes.vertices.push_back(delta);
    }
    shapes.shapes.push_back(MeshBlendShape{0, 2, false, false});
    MeshBlendShapeChannel channel;
    channel.name = kLipBarShapeName;
    channel.nameHash = ComputeCRC32(kLipBarShapeName, std::strlen(kLipBarShapeName));
    channel.frameCount = 1;
    shapes.channels.push_back(channel);
    shapes.fullWeights.push_back(100.0f);
    mesh.SetBlendShapeData(shapes);
}

namespace lipbarcontent
{
bool AddSkinnedBar(SceneContent& scene, GameObject& ramp, GameObject& lip, Material& material, const char* name,
                   float offsetX, bool withShape)
{
    Mesh& mesh = ProduceContentObject<Mesh>();
    BuildSkinnedBarMesh(mesh, name, offsetX, withShape);
    GameObject& bar = scene.CreateGameObject(name, nullptr, ramp.GetTransform<Transform>()->GetPosition());
    auto* renderer = static_cast<SkinnedMeshRenderer*>(AddComponentByClassID(bar, SkinnedMeshRenderer::kClassID));
    if (renderer == nullptr)
    {
        ErrorStringMsg("The skinned bar '%s' could not be given its renderer.", name);
        return false;
    }
    dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
    bones.push_back(PPtr<Transform>(ramp.GetTransform<Transform>()));
    bones.push_back(PPtr<Transform>(lip.GetTransform<Transform>()));
    renderer->SetBones(bones);
    renderer->SetSharedMesh(&mesh);
    renderer->SetQuality(1);
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(0, material.GetInstanceID());
    // Half of the full weight 100, so the edge moves by half the delta: 0.15 of 0.3. The mesh
    // without a shape has no channel 0 to set.
    if (withShape)
        renderer->SetBlendShapeWeight(0, 50.0f);
    return scene.AddSharedAsset(mesh) && scene.AddHierarchy(bar);
}
} // namespace lipbarcontent

bool AddLipBar(SceneContent& scene)
{
    using namespace lipbarcontent;
    // Both objects are found by name, so they must already have been created under exactly these
    // names.
    GameObject* ramp = FindGameObject("Ramp");
    GameObject* lip = FindGameObject("Ramp Lip");
    Material* material = FindFirstMaterial();
    if (ramp == nullptr || lip == nullptr || material == nullptr)
    {
        ErrorString("The lip bar needs the ramp, its lip and the first material.");
        return false;
    }
    return AddSkinnedBar(scene, *ramp, *lip, *material, kLipBarName, 0.0f, true) &&
           AddSkinnedBar(scene, *ramp, *lip, *material, kGpuBarName, kGpuBarOffsetX, false);
}
