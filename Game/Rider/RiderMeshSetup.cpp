/*
 * Recolours the rider's skinned mesh by handing its shared mesh, part lists and a colour set to
 * the partpainter functions. RiderMeshSetup paints on request and looks the mesh up again for each
 * paint, while RegionVertexColorizer paints a child's mesh once, in Start.
 */
#include "Game/Rider/RiderMeshSetup.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/PartColourSet.h"
#include "Game/Rider/PartPainter.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"
#include "ScriptingAPI/Physics/Mesh.h"

using gamerequire::Require;

// Looks the object up by name and overwrites the mesh field on each call, so a value set there
// earlier is not reused.
VornaEngine::Mesh& RiderMeshSetup::FindMesh()
{
    Managed::Ref<VornaEngine::GameObject> object =
        VornaEngine::GameObject::Find(System::String::New(GameNames::Appearance::kRiderMeshObject).Get());
    mesh = Require(Require(object).GetComponent<VornaEngine::SkinnedMeshRenderer>()).GetSharedMesh();
    return Require(mesh);
}

void RiderMeshSetup::PaintAll()
{
    partpainter::PaintAll(FindMesh(), Require(partLists), Require(colours));
}

// Changes one part's vertex colours only; the colours set is not passed along, so this call alone
// does not alter what SaveColours hands over.
void RiderMeshSetup::PaintPart(System::String* partName, VornaEngine::Color32 colour)
{
    VornaEngine::Mesh& found = FindMesh();
    Managed::Ref<System::Array> vertexColours = found.GetColors32();
    partpainter::PaintPart(Require(vertexColours), Require(partLists), partName, colour);
    // Hands the edited array back to the mesh, so it must follow the painting.
    found.SetColors32(vertexColours.Get());
}

void RiderMeshSetup::SaveColours()
{
    partpainter::SaveColours(Require(colours));
}

// Searches from its own transform, not by a global name; PaletteSource and the GameDataManager's
// appearanceSetup must be set beforehand.
void RegionVertexColorizer::Start()
{
    Managed::Ref<VornaEngine::Transform> child = GetTransform()->Find(System::String::New(GameNames::Appearance::kRegionMeshChild).Get());
    mesh = Require(Require(Require(child).GetGameObject()).GetComponent<VornaEngine::SkinnedMeshRenderer>()).GetSharedMesh();
    partpainter::PaintAll(Require(mesh), Require(Require(GameDataManager::GetInstance()).appearanceSetup), Require(PaletteSource));
}

VORNA_CLASS_BEGIN(RiderMeshSetup, "", "RiderMeshSetup", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(mesh).Public();
    VORNA_FIELD(colours).Public();
    VORNA_FIELD(partLists).Public();
    VORNA_METHOD(PaintAll);
    VORNA_METHOD(PaintPart);
    VORNA_METHOD(SaveColours);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(RegionVertexColorizer, "", "RegionVertexColorizer", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(PaletteSource).Public();
    VORNA_FIELD(mesh);
    VORNA_METHOD(Start);
VORNA_CLASS_END
