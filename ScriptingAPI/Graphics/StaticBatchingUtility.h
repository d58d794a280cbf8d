// VornaEngine.StaticBatchingUtility: merges the meshes of static objects into few combined
// meshes, each drawn as slices by the objects' own renderers.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/SystemArray.h"

namespace System
{
class String;
}

namespace VornaEngine
{
class GameObject;
class Mesh;

class StaticBatchingUtility : public System::Object
{
    VORNA_CLASS(StaticBatchingUtility, System::Object)
public:
    // The combined meshes are placed in the root's space (world space without a root).
    static void CombineGameObjects(System::Array* gameObjects, GameObject* staticBatchRoot);

    // Arrays of MeshSubsetCombineUtility records; the first returns a new mesh of the
    // vertices, the second gives it one sub-mesh per record and makes it unreadable.
    static Managed::Ref<Mesh> InternalCombineVertices(System::Array* meshes, System::String* meshName);
    static void InternalCombineIndices(System::Array* subMeshes, Mesh* combinedMesh);
};
}
