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
    vertexColours = Require(Require(GetComponent<VornaEngine::SkinnedMeshRenderer>()).GetSharedMesh()).GetColors32();
    PartVertexMap& map = Require(Require(GameDataManager::GetInstance()).appearanceSetup);
    for (int32_t list = 0; list < PartVertexMap::kListCount; ++list)
        map.List(list) = Managed::New<PartVertexMap::IndexList>();
    for (int32_t i = 0; i < vertexColours->GetLength(); ++i)
    {
        scratchColour = VornaEngine::Color32::ToColor(vertexColours->At<VornaEngine::Color32>(i));
        int32_t list = 0;
        while (list < 17 && !(scratchColour == VornaEngine::Color32::ToColor(keyColours->At<VornaEngine::Color32>(list))))
            ++list;
        map.List(list)->Add(i);
    }
}

VORNA_CLASS_BEGIN(BikeMeshSetup, "", "BikeMeshSetup", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(vertexColours);
    VORNA_FIELD(scratchColour);
    VORNA_FIELD(keyColours);
    VORNA_METHOD(Start);
VORNA_CLASS_END
