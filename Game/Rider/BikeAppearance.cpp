/*
 * Keeps a bike's part colours in step across three places: the mesh's vertex colours, the
 * component's own set and the saved array. Start sorts the vertices into part lists, loads the
 * saved colours or else the defaults, and paints them. Later changes arrive as a whole set through
 * ApplyColourSet or as one part through ApplyFromMenu, and both end by saving. The mesh and the
 * colour set are created or found in Start, so it has to run before the other calls.
 */
#include "Game/Rider/BikeAppearance.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/PrefsUtil.h"
#include "Game/Rider/BikeMeshSetup.h"
#include "Game/Rider/PartColourSet.h"
#include "Game/Rider/PartPainter.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"
#include "ScriptingAPI/Physics/Mesh.h"

using gamerequire::Require;
namespace Appearance = GameNames::Appearance;

namespace
{
PartVertexMap& VertexMap()
{
    return Require(Require(GameDataManager::GetInstance()).appearanceSetup);
}
}

void BikeAppearance::Start()
{
    mesh = Require(Require(target).GetComponent<VornaEngine::SkinnedMeshRenderer>()).GetSharedMesh();
    // The lists come from the mesh's key colours, which the first paint covers.
    BikeMeshSetup::SortOnce(Require(mesh), VertexMap());
    colours = Managed::New<PartColourSet>();
    Managed::Ref<System::Array> saved = PrefsUtil::GetColorArray(System::String::New(Appearance::kColoursKey).Get());
    if (saved && saved->GetLength() == PartColourSet::kSlotCount)
    {
        for (int32_t k = 0; k < PartColourSet::kSlotCount; ++k)
            colours->Slot(k) = VornaEngine::Color32::FromColor(saved->At<VornaEngine::Color>(k));
    }
    else
    {
        // An absent value reads as an empty array, so a first start takes the defaults silently;
        // the warning is for a stored array of, say, 12 colours.
        if (saved && saved->GetLength() > 0)
            VornaEngine::Debug::LogWarningMessage(System::String::New(Appearance::kBadSavedColours).Get());
        // Copied into the component's own set, not referenced: ApplyFromMenu writes single slots
        // of colours and must not alter the game data's defaults.
        colours->CopyFrom(Require(Require(GameDataManager::GetInstance()).defaultBikeColors));
    }
    PaintAll(colours.Get());
}

void BikeAppearance::PaintAll(PartColourSet* set)
{
    partpainter::PaintAll(Require(mesh), VertexMap(), Require(set));
}

void BikeAppearance::ApplyColourSet(PartColourSet* set)
{
    PaintAll(set);
    // Copying comes before saving because SaveColours writes the component's set, not the one
    // passed in; in the other order the previous colours would be stored.
    CopyColours(set);
    SaveColours();
}

void BikeAppearance::ApplySelection()
{
    ApplyColourSet(Require(GameDataManager::GetInstance()).defaultBikeColors.Get());
}

void BikeAppearance::ApplyFromMenu(System::String* partName, VornaEngine::Color32 colour)
{
    Managed::Ref<System::Array> vertexColours = Require(mesh).GetColors32();
    VornaEngine::Debug::LogMessage(System::String::New(core::string(Appearance::kPaintLog) + System::String::ToUTF8(partName)).Get());
    // PaintPart changes the fetched array and answers the part's slot, negative for an unknown
    // name; SetColors32 then hands the array to the mesh.
    const int32_t slot = partpainter::PaintPart(*vertexColours, VertexMap(), partName, colour);
    if (slot >= 0)
        Require(colours).Slot(slot) = colour;
    mesh->SetColors32(vertexColours.Get());
    SaveColours();
}

void BikeAppearance::CopyColours(PartColourSet* set)
{
    Require(colours).CopyFrom(Require(set));
}

void BikeAppearance::SaveColours()
{
    partpainter::SaveColours(Require(colours));
}

void ColourPreset::Apply()
{
    Require(appearance).ApplyColourSet(presetColours.Get());
}

VORNA_CLASS_BEGIN(BikeAppearance, "", "BikeAppearance", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(target).Public();
    VORNA_FIELD(mesh).Public();
    VORNA_FIELD(colours).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(PaintAll);
    VORNA_METHOD(ApplyColourSet);
    VORNA_METHOD(ApplySelection);
    VORNA_METHOD(ApplyFromMenu);
    VORNA_METHOD(CopyColours);
    VORNA_METHOD(SaveColours);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ColourPreset, "", "ColourPreset", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(presetColours).Public();
    VORNA_FIELD(appearance).Public();
    VORNA_METHOD(Apply);
    VORNA_METHOD(OnClick);
VORNA_CLASS_END
