/*
 * Sorts mesh vertices into part lists by comparing each vertex colour with 17 fixed key colours.
 * Start records the colours it finds and then calls SortOnce, which painters also call directly;
 * the map's sortedMesh tells which mesh the lists belong to.
 */
#include "Game/Rider/BikeMeshSetup.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/PartColourSet.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"
#include "ScriptingAPI/Physics/Mesh.h"

using gamerequire::Require;

void BikeMeshSetup::Start()
{
    keyColours = System::Array::NewOf<VornaEngine::Color32>(17);
    for (int32_t k = 0; k < 17; ++k)
        keyColours->At<VornaEngine::Color32>(k) = kKeyColours[k];
    VornaEngine::Mesh& mesh = Require(Require(GetComponent<VornaEngine::SkinnedMeshRenderer>()).GetSharedMesh());
    vertexColours = mesh.GetColors32();
    SortOnce(mesh, Require(Require(GameDataManager::GetInstance()).appearanceSetup));
}

void BikeMeshSetup::SortOnce(VornaEngine::Mesh& mesh, PartVertexMap& map)
{
    // Sorted already, perhaps by another bike of the mesh before a paint took its key colours.
    if (map.sortedMesh.Get() == &mesh)
        return;
    const Managed::Ref<System::Array> colours = mesh.GetColors32();
    for (int32_t list = 0; list < PartVertexMap::kListCount; ++list)
        map.List(list) = Managed::New<PartVertexMap::IndexList>();
    for (int32_t i = 0; i < Require(colours).GetLength(); ++i)
    {
        // Both sides go through the same ToColor conversion. A vertex of {0, 255, 0, 255} stops at
        // index 4 and joins list 4; without a match the count ends at 17, the list for the rest.
        const VornaEngine::Color colour = VornaEngine::Color32::ToColor(colours->At<VornaEngine::Color32>(i));
        int32_t list = 0;
        while (list < 17 && !(colour == VornaEngine::Color32::ToColor(kKeyColours[list])))
            ++list;
        map.List(list)->Add(i);
    }
    // Set last, once the lists are filled; a different mesh later replaces all of them.
    map.sortedMesh = &mesh;
}

VORNA_CLASS_BEGIN(BikeMeshSetup, "", "BikeMeshSetup", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(vertexColours);
    VORNA_FIELD(keyColours);
    VORNA_METHOD(Start);
VORNA_CLASS_END
