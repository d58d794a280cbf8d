/*
 * Turns an outline into a ramp object with stored meshes, and drops a ball above the start scene's
 * own ramp. AddOutlineRamp adds the components, RunOutlineBuilder lets the managed builder fill
 * them, and the meshes are then read back from the filter and the collider to be named and shared.
 * AddBuilderRamp runs this with a fixed outline and adds the ball only if the ramp succeeded.
 */
#include "Tools/ContentBuilder/Fixtures/BuilderRampContent.h"

#include <iterator>

#include "Game/StockScripts/SubMeshTriangleWalker.h"
#include "Game/World/Geometry/ProceduralMeshBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/SampleScripts/RampBall.h"

namespace
{
// Clockwise, so the segment boxes lie inside the outline under each edge.
const VornaEngine::Vector2 kBuilderRampOutline[] = {{0.0f, 0.0f}, {4.0f, kBuilderRampDeckHeight}, {8.0f, kBuilderRampDeckHeight}, {8.0f, 0.0f}};

// Takes the first material found. With none the result is null and AddOutlineRamp fails, so a
// material has to exist before a ramp is added.
Material* FindBuilderRampMaterial()
{
    dynamic_array<Object*> materials(kMemTempAlloc);
    Object::FindObjectsOfType(Material::kClassID, materials, true);
    return materials.empty() ? nullptr : static_cast<Material*>(materials[0]);
}

// Runs the builder's authoring steps; a managed error is logged and fails the build.
bool RunOutlineBuilder(ProceduralMeshBuilder& builder, const char* name, const VornaEngine::Vector2* outline, size_t count,
                       const OutlineRampShape& shape)
{
    // Only managed exceptions become a logged failure here; other kinds pass on to the caller.
    try
    {
        // Both ends get the same value, so the ramp does not taper across its width.
        builder.StartThickness = builder.EndThickness = shape.thickness;
        builder.OutlinePoints = Managed::New<ProceduralMeshBuilder::PointList>();
        for (size_t i = 0; i < count; ++i)
            builder.OutlinePoints->Add(outline[i]);
        // Thickness and points must be set before this call, and the smoothing below needs the
        // mesh it leaves in the filter.
        builder.Rebuild();
        if (shape.segmentBoxes)
            builder.BuildBoxColliders();
        if (shape.smoothingAngle > 0.0f)
        {
            // This is the filter's shared mesh, so the smoothed normals end up in the mesh that
            // AddOutlineRamp stores. An angle of 0 or less skips the step.
            Managed::Ref<VornaEngine::Mesh> mesh = builder.GetComponent<VornaEngine::MeshFilter>()->GetSharedMesh();
            SubMeshTriangleWalker::SmoothNormalsByAngle(mesh.Get(), shape.smoothingAngle);
        }
        return true;
    }
    catch (const Managed::ManagedException& exception)
    {
        ErrorString(FormatString("The ramp '%s' could not be built: %s", name, exception.what()).c_str());
        return false;
    }
}

bool AddRampBall(SceneContent& scene)
{
    // The ball starts at (-34, 4, -1.5). Its x offset of 6 lies over the flat part of the outline,
    // which runs from 4 to 8. With radius 0.5 it falls 1.5 to the deck at height 2, where its
    // centre rests at about 2.5.
    const Vector3f above = kBuilderRampPosition + Vector3f(6.0f, kBuilderRampDeckHeight + 2.0f, -1.5f);
    GameObject& ball = scene.CreateGameObject(kRampBallName, nullptr, above);
    auto* sphere = static_cast<SphereCollider*>(AddComponentByClassID(ball, SphereCollider::kClassID));
    auto* body = static_cast<Rigidbody*>(AddComponentByClassID(ball, Rigidbody::kClassID));
    if (sphere == nullptr || body == nullptr ||
        AddContentScriptComponent(scene.GetBuild(), ball, &BmxSamples::RampBall::StaticClass()) == nullptr)
    {
        ErrorString("The ramp ball could not be made.");
        return false;
    }
    sphere->SetRadius(kRampBallRadius);
    return scene.AddHierarchy(ball);
}
}

GameObject* AddOutlineRamp(SceneContent& scene, const char* name, const Vector3f& position, const VornaEngine::Vector2* outline, size_t count,
                           const OutlineRampShape& shape, GameObject* parent)
{
    GameObject& ramp = scene.CreateGameObject(name, parent, position);
    // The builder's three required siblings, then the builder itself.
    auto* filter = static_cast<MeshFilter*>(AddComponentByClassID(ramp, MeshFilter::kClassID));
    auto* collider = static_cast<MeshCollider*>(AddComponentByClassID(ramp, MeshCollider::kClassID));
    auto* renderer = static_cast<MeshRenderer*>(AddComponentByClassID(ramp, MeshRenderer::kClassID));
    GameBehaviour* behaviour = AddContentScriptComponent(scene.GetBuild(), ramp, &ProceduralMeshBuilder::StaticClass());
    Material* material = FindBuilderRampMaterial();
    if (filter == nullptr || collider == nullptr || renderer == nullptr || behaviour == nullptr || material == nullptr)
    {
        ErrorString(FormatString("The ramp '%s' could not be made.", name).c_str());
        return nullptr;
    }
    if (!RunOutlineBuilder(*static_cast<ProceduralMeshBuilder*>(behaviour->GetInstance()), name, outline, count, shape))
        return nullptr;
    // The builder created these meshes, so they are fetched from the components. The collider
    // holds an ID, which has to be resolved to a pointer first.
    Mesh* renderMesh = filter->GetSharedMesh();
    auto* colliderMesh = static_cast<Mesh*>(Object::IDToPointer(collider->GetMesh()));
    if (renderMesh == nullptr || colliderMesh == nullptr)
    {
        ErrorString(FormatString("The ramp '%s' made no meshes.", name).c_str());
        return nullptr;
    }
    // For "Builder Ramp" the names are "Builder Ramp Render" and "Builder Ramp Collider".
    renderMesh->SetName((core::string(name) + " Render").c_str());
    colliderMesh->SetName((core::string(name) + " Collider").c_str());
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(0, material->GetInstanceID());
    // The meshes are shared in either case, but only a ramp without a parent is added as its own
    // hierarchy. With a parent, the caller has to add the hierarchy that contains it.
    if (!scene.AddSharedAsset(*renderMesh) || !scene.AddSharedAsset(*colliderMesh) || (parent == nullptr && !scene.AddHierarchy(ramp)))
        return nullptr;
    return &ramp;
}

bool AddBuilderRamp(SceneContent& scene)
{
    // The shape and parent are left at their defaults: thickness 2, segment boxes, no smoothing,
    // and a ramp that is its own root.
    return AddOutlineRamp(scene, kBuilderRampName, kBuilderRampPosition, kBuilderRampOutline, std::size(kBuilderRampOutline)) != nullptr &&
           AddRampBall(scene);
}
