// The combiner's overlays (inside its renderer or on a combined child object), its material sets,
// its renderer's visibility and the trigger volumes it makes.
#include "Game/EffectObjects/MeshGroupCombiner.h"

#include <cmath>

#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/CombineInstance.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

using gamerequire::Require;
using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Material;
using VornaEngine::Transform;
using VornaEngine::Vector3;

// Draws extra materials over an effect object and makes trigger spheres around it. Overlays take
// one of two paths, chosen by whether overlayMesh is alive: BuildOverlayObject merges the
// hierarchy's meshes into a child object that SetOverlayVisible switches on and off, and otherwise
// the renderer itself swaps between overlayMaterials and baseMaterials. On both paths
// AssignRenderQueues orders the overlay materials by their stored indices. CombineFilters counts
// its entries before filling them, so its two passes must apply the same test for a live mesh.
Ref<VornaEngine::Mesh> MeshGroupCombiner::CombineFilters(System::Array* filters)
{
    // Every sub-mesh of a filter's mesh is one entry, so the combined mesh covers all of it.
    System::Array& found = Require(filters);
    // Sizes the array exactly: filters with two sub-meshes, no mesh and one sub-mesh give 2 + 0 +
    // 1 = 3 entries.
    int32_t count = 0;
    for (int32_t i = 0; i < found.GetLength(); ++i)
    {
        Ref<VornaEngine::Mesh> shared = static_cast<VornaEngine::MeshFilter*>(found.GetRef(i))->GetSharedMesh();
        count += Alive(shared.Get()) ? shared->GetSubMeshCount() : 0;
    }
    Ref<System::Array> entries = System::Array::NewOf<VornaEngine::CombineInstance>(count);
    int32_t entry = 0;
    for (int32_t i = 0; i < found.GetLength(); ++i)
    {
        auto* filter = static_cast<VornaEngine::MeshFilter*>(found.GetRef(i));
        Ref<VornaEngine::Mesh> shared = filter->GetSharedMesh();
        const int32_t subMeshes = Alive(shared.Get()) ? shared->GetSubMeshCount() : 0;
        for (int32_t subMesh = 0; subMesh < subMeshes; ++subMesh)
        {
            VornaEngine::CombineInstance& piece = entries->At<VornaEngine::CombineInstance>(entry++);
            piece.SetMesh(shared.Get());
            piece.SetSubMeshIndex(subMesh);
            // Read at call time, so the merged mesh keeps the placement each filter has now; later
            // moves of the sources do not reach it.
            piece.SetTransform(filter->GetTransform()->GetLocalToWorldMatrix());
        }
    }
    Ref<VornaEngine::Mesh> combined = VornaEngine::Mesh::Create();
    combined->CombineMeshes(entries.Get(), true, true);
    combined->RecalculateBounds();
    return combined;
}

// Merges with the object at the world origin, so that its position stays out of the vertices; the
// child then gets that position from its parent. For an unrotated, unscaled object at x = 5, a
// vertex one unit to its right would otherwise be merged at 6 and drawn at 11.
void MeshGroupCombiner::BuildOverlayObject()
{
    Transform& transform = Require(cachedTransform);
    const Vector3 position = transform.GetPosition();
    transform.SetPosition(Vector3::GetZero());

    // Filters on inactive objects are left out of the search.
    overlayMesh = CombineFilters(GetGameObject()->GetComponentsArrayRecursive<VornaEngine::MeshFilter>(false).Get());

    Ref<GameObject> object = Managed::New<GameObject>();
    object->ConstructNamed(System::String::New(GameNames::EffectObjects::kOverlayObject).Get());
    object->AddComponentOfType<VornaEngine::MeshFilter>()->SetSharedMesh(overlayMesh.Get());
    Ref<VornaEngine::MeshRenderer> renderer = object->AddComponentOfType<VornaEngine::MeshRenderer>();
    Ref<Transform> placed = object->GetTransform();
    placed->SetParentWithDefaults(&transform);
    placed->SetLocalPosition(Vector3::GetZero());
    placed->SetLocalEulerAngles(Vector3::GetZero());
    placed->SetLocalScale(Vector3::GetOne());
    // Stays hidden until SetOverlayVisible(true) activates it.
    object->SetActive(false);
    renderer->SetMaterials(overlayMaterials.Get());
    overlayObject = object;
    overlayRenderer = renderer;

    // Restored only after the merge has read the matrices; the child is already parented, so it
    // moves back along with the object.
    transform.SetPosition(position);
}

// With a live overlayMesh the early return leaves applyToChildren unread, because the merged mesh
// already takes in the active descendants' filters. Without one, materials are swapped on this
// renderer and, if asked, on the children's.
void MeshGroupCombiner::SetOverlayVisible(bool visible)
{
    if (Alive(overlayMesh.Get()))
    {
        if (visible)
        {
            Require(overlayObject).SetActive(true);
            Require(overlayRenderer).SetMaterials(overlayMaterials.Get());
            AssignRenderQueues(overlayRenderer->GetMaterials().Get(), kOverlayQueue);
            // The object's own materials all take the common queue, 2449, between the child's
            // first overlay at 2448 and its second at 2450.
            SetRenderQueue(Require(targetRenderer).GetMaterials().Get(), kOverlayQueue);
        }
        else
        {
            Require(targetRenderer).SetSharedMaterials(baseMaterials.Get());
            Require(overlayObject).SetActive(false);
        }
        return;
    }
    if (Alive(targetRenderer.Get()))
    {
        if (visible)
            ShowOverlayOn(*targetRenderer);
        else
            targetRenderer->SetSharedMaterials(baseMaterials.Get());
    }
    if (!applyToChildren)
        return;
    // Cells of children without a combiner hold null and are passed over.
    MeshGroupCombiner& root = Require(owner);
    // The list walked is the owner's, so owner must be set when applyToChildren is on; the
    // material arrays come from this combiner.
    for (int32_t i = 0; i < root.childCombinerCount; ++i)
    {
        auto* child = static_cast<MeshGroupCombiner*>(Require(root.childCombiners).GetRef(i));
        if (child == nullptr || !Alive(child->targetRenderer.Get()))
            continue;
        if (visible)
            ShowOverlayOn(*child->targetRenderer);
        else
            child->targetRenderer->SetSharedMaterials(baseMaterials.Get());
    }
}

// Queues go to the array the renderer hands back, so the overlay materials have to be assigned
// first.
void MeshGroupCombiner::ShowOverlayOn(VornaEngine::Renderer& renderer)
{
    renderer.SetMaterials(overlayMaterials.Get());
    AssignRenderQueues(renderer.GetMaterials().Get(), kOverlayQueue);
}

// For a queue of 2449, the first overlay gets 2448, the second 2450 and the rest 2449. If both
// indices were equal, the first overlay's offset would win.
void MeshGroupCombiner::AssignRenderQueues(System::Array* materials, int32_t queue)
{
    // With only the second overlay set, the first's index was never assigned: only an assigned
    // index moves its material off the common queue, so no base material sorts below the rest.
    System::Array& array = Require(materials);
    for (int32_t i = 0; i < array.GetLength(); ++i)
    {
        int32_t materialQueue = queue;
        if (overlayMaterialA != nullptr && i == overlayIndexA)
            materialQueue = queue - 1;
        else if (overlayMaterialB != nullptr && i == overlayIndexB)
            materialQueue = queue + 1;
        Require(static_cast<Material*>(array.GetRef(i))).SetRenderQueue(materialQueue);
    }
}

// Callers check that overlayMaterials exists before coming here, and index must lie inside it.
void MeshGroupCombiner::SetOverlayColour(int32_t index, const VornaEngine::Color& colour)
{
    auto* material = static_cast<Material*>(overlayMaterials->GetRef(index));
    Require(material).SetVectorByName(System::String::New(GameNames::EffectObjects::kOverlayColorProperty).Get(),
                                      VornaEngine::Vector4{colour.r, colour.g, colour.b, colour.a});
}

// The field takes the colour even when there is no overlay material to write it to.
void MeshGroupCombiner::SetOverlayColorA(const VornaEngine::Color& colour)
{
    overlayColorA = colour;
    if (overlayMaterials != nullptr && overlayMaterialA != nullptr)
        SetOverlayColour(overlayIndexA, colour);
}

void MeshGroupCombiner::SetOverlayColorB(const VornaEngine::Color& colour)
{
    overlayColorB = colour;
    if (overlayMaterials != nullptr && overlayMaterialB != nullptr)
        SetOverlayColour(overlayIndexB, colour);
}

// Each child gets the call with recursion on, so the setting travels down through every level of
// registered children.
void MeshGroupCombiner::SetRendererEnabled(bool enabled, bool recursive)
{
    Require(targetRenderer).SetEnabled(enabled);
    if (!recursive)
        return;
    // Cells of children without a combiner hold null and are passed over.
    for (int32_t i = 0; i < childCombinerCount; ++i)
        if (auto* child = static_cast<MeshGroupCombiner*>(Require(childCombiners).GetRef(i)))
            child->SetRendererEnabled(enabled, true);
}

void MeshGroupCombiner::ToggleMaterialSet()
{
    if (alternateMaterials == nullptr)
        return;
    // Sends the current record values to the renderer before its materials change.
    ApplyPropertyBlock();
    alternateShown = alternateShown == 0 ? 1 : 0;
    Require(targetRenderer).SetSharedMaterials(alternateShown == 1 ? alternateMaterials.Get() : primaryMaterials.Get());
}

// The sphere is stretched to the mesh's bounds on each axis: a mesh measuring 2 by 1 by 4 with a
// sizeFactor of 1.5 gives a scale of 3, 1.5 and 6.
Ref<MeshGroupCombiner> MeshGroupCombiner::CreateTriggerVolume(Material* material, float sizeFactor)
{
    EnsureMesh();
    const VornaEngine::Bounds bounds = Require(mesh).GetBounds();
    const Vector3 min = bounds.GetMin();
    const Vector3 max = bounds.GetMax();
    Ref<GameObject> sphere = GameObject::CreatePrimitive(VornaEngine::kPrimitiveSphere);
    Ref<Transform> sphereTransform = sphere->GetTransform();
    sphereTransform->SetLocalScale(Vector3::MultiplyByScalar(
        Vector3{std::fabs(max.x - min.x), std::fabs(max.y - min.y), std::fabs(max.z - min.z)}, sizeFactor));
    Require(sphere->GetComponent<VornaEngine::Renderer>()).SetSharedMaterial(material);

    Ref<MeshGroupCombiner> volume = sphere->AddComponentOfType<MeshGroupCombiner>();
    Require(volume).Initialize(sphere.Get(), false, false, true, true);
    // Runs while the sphere has no parent, so the parent's scale plays no part in the baking.
    volume->BakeScale();

    sphereTransform->SetPosition(Require(cachedTransform).GetPosition());
    sphereTransform->SetParentWithDefaults(cachedTransform.Get());
    Ref<VornaEngine::Collider> collider = sphere->GetComponent<VornaEngine::Collider>();
    // Covers a sphere left without a live collider, as the trigger flag below needs one.
    if (!Alive(collider.Get()))
        collider = sphere->AddComponentOfType<VornaEngine::SphereCollider>();
    collider->SetIsTrigger(true);
    Ref<VornaEngine::Rigidbody> body = sphere->AddComponentOfType<VornaEngine::Rigidbody>();
    body->SetUseGravity(false);
    // A kinematic body without gravity is not moved by forces, so the volume stays with its
    // parent.
    body->SetIsKinematic(true);
    return volume;
}
