/*
 * Builds a quad mesh in code, shows it beside a group of boxes found by name, then batches the
 * boxes and reports on both meshes. Start only prints the string that Describe returns, so the
 * scene changes happen while that string is being made. Describe takes the boxes' material before
 * batching and reads the batch mesh after it. Either early return leaves the scene as it was and
 * gives the reason as the printed line.
 */
#include "Tools/ContentBuilder/SampleScripts/ScriptedMeshes.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Graphics/StaticBatchingUtility.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
namespace
{
// A unit quad facing -z, standing on its lower edge.
Managed::Ref<VornaEngine::Mesh> BuildQuad()
{
    using namespace VornaEngine;
    // Corners run counter-clockwise from the lower left as seen from -z, and x is centred on the
    // origin while y starts at 0.
    const Vector3 corners[4] = {{-0.5f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f}, {-0.5f, 1.0f, 0.0f}};
    // The winding decides the facing: for 0, 2, 1 the cross product of (1, 1, 0) and (1, 0, 0) is
    // (0, 0, -1), so the normal points to -z. Swapping two indices of a triangle would turn it
    // round.
    const int32_t indices[6] = {0, 2, 1, 0, 3, 2};
    Managed::Ref<System::Array> positions = System::Array::NewOf<Vector3>(4);
    Managed::Ref<System::Array> uvs = System::Array::NewOf<Vector2>(4);
    Managed::Ref<System::Array> triangles = System::Array::NewOf<int32_t>(6);
    for (int32_t i = 0; i < 4; ++i)
    {
        positions->At<Vector3>(i) = corners[i];
        // Shifting x by 0.5 maps the quad onto the full 0 to 1 texture range: corner 0 gets (0, 0)
        // and corner 2 gets (1, 1).
        uvs->At<Vector2>(i) = Vector2{corners[i].x + 0.5f, corners[i].y};
    }
    for (int32_t i = 0; i < 6; ++i)
        triangles->At<int32_t>(i) = indices[i];
    Managed::Ref<Mesh> quad = Mesh::Create();
    // Vertices go in before the triangles that index them, and the normals come last because they
    // are computed from both.
    quad->SetVertices(positions.Get());
    quad->SetUV(uvs.Get());
    quad->SetTriangles(triangles.Get());
    quad->RecalculateNormals();
    return quad;
}
} // namespace

void ScriptedMeshes::Start()
{
    PrintConsole("%s\n", Describe().c_str());
}

core::string ScriptedMeshes::Describe()
{
    using namespace VornaEngine;
    Managed::Ref<GameObject> root = GameObject::Find(System::String::New("Script Boxes").Get());
    if (!Object::OperatorBool(root.Get()))
        return "ScriptedMeshes: the script boxes are missing";
    Managed::Ref<Transform> rootTransform = root->GetTransform();
    const int32_t count = rootTransform->GetChildCount();
    // Element 0 of the array is read below, so an empty group has to stop here.
    if (count == 0)
        return "ScriptedMeshes: the script boxes have no boxes";
    Managed::Ref<System::Array> boxes = System::Array::NewOf<Managed::Ref<GameObject>>(count);
    for (int32_t i = 0; i < count; ++i)
        boxes->SetRef(i, rootTransform->GetChild(i)->GetGameObject().Get());
    Managed::Ref<Material> material = static_cast<GameObject*>(boxes->GetRef(0))->GetComponent<Renderer>()->GetSharedMaterial();

    Managed::Ref<Mesh> quad = BuildQuad();
    Managed::Ref<GameObject> shown = Managed::New<GameObject>();
    shown->ConstructNamed(System::String::New("Scripted Quad").Get());
    // The quad stands two units to the -x side of the boxes' root. Its y is 0 whatever the root's
    // height, which puts its lower edge on y = 0.
    shown->GetTransform()->SetPosition(Vector3{rootTransform->GetPosition().x - 2.0f, 0.0f, rootTransform->GetPosition().z});
    shown->AddComponentOfType<MeshFilter>()->SetSharedMesh(quad.Get());
    shown->AddComponentOfType<MeshRenderer>()->SetSharedMaterial(material.Get());

    // The first box's mesh filter is read only after this call, because the report is about the
    // mesh it holds once combined.
    StaticBatchingUtility::CombineGameObjects(boxes.Get(), root.Get());
    Managed::Ref<Mesh> batch = static_cast<GameObject*>(boxes->GetRef(0))->GetComponent<MeshFilter>()->GetSharedMesh();
    return FormatString("ScriptedMeshes: quad %d vertices %d indices %d sub-mesh, batch '%s' of %d sub-meshes", quad->GetVertexCount(),
                        quad->GetIndices(0)->GetLength(), quad->GetSubMeshCount(), System::String::ToUTF8(batch->GetName().Get()).c_str(),
                        batch->GetSubMeshCount());
}
}

VORNA_CLASS_BEGIN(BmxSamples::ScriptedMeshes, "BmxSamples", "ScriptedMeshes", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END
