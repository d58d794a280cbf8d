/*
 * Offers static batching to managed code and holds the two engine calls that build a combined
 * mesh. CombineGameObjects hands the whole job to StaticBatchCombiner, which calls back into
 * InternalCombineVertices and then InternalCombineIndices for each batch it makes.
 */
#include "ScriptingAPI/Graphics/StaticBatchingUtility.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/StaticBatchCombiner.h"
#include "ScriptingAPI/Physics/Mesh.h"

namespace VornaEngine
{
void StaticBatchingUtility::CombineGameObjects(System::Array* gameObjects, GameObject* staticBatchRoot)
{
    // Passing false limits the merge to meshes that allow access to their data. The caller's array
    // is reordered by the sort in CombineObjects.
    StaticBatchCombiner::CombineObjects(gameObjects, staticBatchRoot, false);
}

Managed::Ref<Mesh> StaticBatchingUtility::InternalCombineVertices(System::Array* meshes, System::String* meshName)
{
    // The slash in the signature marks MeshInstance as a type nested in MeshSubsetCombineUtility,
    // so the array must hold exactly those records.
    static Managed::InternalCall<Mesh*(System::Array*, System::String*)> s_Call(
        "VornaEngine.StaticBatchingUtility::InternalCombineVertices(VornaEngine.MeshSubsetCombineUtility/MeshInstance[],System.String)");
    return s_Call(meshes, meshName);
}

void StaticBatchingUtility::InternalCombineIndices(System::Array* subMeshes, Mesh* combinedMesh)
{
    static Managed::InternalCall<void(System::Array*, Mesh*)> s_Call(
        "VornaEngine.StaticBatchingUtility::InternalCombineIndices(VornaEngine.MeshSubsetCombineUtility/SubMeshInstance[],VornaEngine.Mesh)");
    s_Call(subMeshes, combinedMesh);
}
}

VORNA_CLASS_BEGIN(VornaEngine::StaticBatchingUtility, "VornaEngine", "StaticBatchingUtility", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(CombineGameObjects);
    VORNA_METHOD(InternalCombineVertices);
    VORNA_METHOD(InternalCombineIndices);
VORNA_CLASS_END
