/*
 * Makes two rows of boxes with the same helpers but batches them at different times. Both entry
 * points look up the first material, build a box mesh of their own, create a root and let AddBoxes
 * fill an array of renderers. AddStaticBoxes then combines those renderers at once and stores the
 * combined mesh, while AddScriptBoxes stores the plain box mesh and leaves the combining to a
 * script on the root.
 */
#include "Tools/ContentBuilder/Fixtures/StaticBatchContent.h"

#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/StaticBatchingUtility.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/LitFixtureContent.h"
#include "Tools/ContentBuilder/Fixtures/MeshContent.h"
#include "Tools/ContentBuilder/SampleScripts/ScriptedMeshes.h"

namespace staticbatchcontent
{
// Boxes along x, stepping up and turning a little each, so that no two share a transform.
constexpr float kBoxSpacing = 1.6f;
// The fifth box (i = 4) gets the position (6.4, 1.2, 0) and a turn of 80 degrees about y.
constexpr float kBoxRise = 0.3f;
constexpr float kBoxTurnDegrees = 20.0f;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

// `count` boxes of the mesh under the root, each with the material; false when one cannot be made.
bool AddBoxes(SceneContent& scene, GameObject& root, Mesh& box, Material& material, MeshRenderer** renderers, int32_t count)
{
    // Slots of the array are filled in order, so after a false return the later ones still hold
    // the caller's nulls.
    for (int32_t i = 0; i < count; ++i)
    {
        GameObject& object = scene.CreateGameObject("Box", &root, Vector3f(kBoxSpacing * float(i), kBoxRise * float(i), 0.0f));
        object.GetTransform<Transform>()->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, kBoxTurnDegrees * kDegreesToRadians * float(i), 0.0f)));
        auto* filter = static_cast<MeshFilter*>(AddComponentByClassID(object, MeshFilter::kClassID));
        renderers[i] = static_cast<MeshRenderer*>(AddComponentByClassID(object, MeshRenderer::kClassID));
        if (filter == nullptr || renderers[i] == nullptr)
            return false;
        // Mesh and material are referenced by instance ID, so the boxes share one of each instead
        // of holding copies.
        filter->SetSharedMesh(box.GetInstanceID());
        renderers[i]->SetMaterialCount(1);
        renderers[i]->SetMaterial(0, material.GetInstanceID());
    }
    return true;
}

// Every call makes a new mesh. Storing it is left to the caller: only the script boxes add it to
// the shared assets.
Mesh& ProduceBoxMesh(const char* name)
{
    Mesh& box = ProduceContentObject<Mesh>();
    BuildLitFixtureCubeMesh(box);
    box.SetName(name);
    return box;
}
} // namespace staticbatchcontent

bool AddStaticBoxes(SceneContent& scene)
{
    using namespace staticbatchcontent;
    Material* material = FindFirstMaterial();
    if (material == nullptr)
    {
        ErrorString("The first material is missing: the static boxes cannot be made.");
        return false;
    }
    Mesh& box = ProduceBoxMesh("Static Box");
    // Adding 1 skips the path's leading slash, so the root is named "Static Boxes".
    GameObject& root = scene.CreateGameObject(kStaticBoxesPath + 1, nullptr, kStaticBoxesPosition);
    MeshRenderer* renderers[kStaticBoxCount] = {};
    if (!AddBoxes(scene, root, box, *material, renderers, kStaticBoxCount))
        return false;
    // Needs every slot filled, hence the check on AddBoxes before it; the root's transform is
    // passed as the batch's root.
    Mesh* combined = StaticBatchMeshRenderers(renderers, kStaticBoxCount, root.GetTransform<Transform>(), kStaticBoxesMeshName, true);
    if (combined == nullptr)
    {
        ErrorString("The static boxes could not be batched.");
        return false;
    }
    return scene.AddSharedAsset(*combined) && scene.AddHierarchy(root);
}

bool AddScriptBoxes(SceneContent& scene)
{
    using namespace staticbatchcontent;
    Material* material = FindFirstMaterial();
    if (material == nullptr)
    {
        ErrorString("The first material is missing: the script boxes cannot be made.");
        return false;
    }
    Mesh& box = ProduceBoxMesh("Script Box");
    GameObject& root = scene.CreateGameObject(kScriptBoxesName, nullptr, kScriptBoxesPosition);
    MeshRenderer* renderers[kScriptBoxCount] = {};
    if (!AddBoxes(scene, root, box, *material, renderers, kScriptBoxCount) ||
        AddContentScriptComponent(scene.GetBuild(), root, &BmxSamples::ScriptedMeshes::StaticClass()) == nullptr)
    {
        ErrorString("The script boxes could not be made.");
        return false;
    }
    // The box mesh itself has to be stored here, because the script combines it only when the
    // scene starts.
    return scene.AddSharedAsset(box) && scene.AddHierarchy(root);
}
