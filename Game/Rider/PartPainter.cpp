/*
 * Writes colours through the index lists of a PartVertexMap. PaintList is the shared step:
 * PaintAll runs it over a new array and uploads the result, PaintPart over an array that the
 * caller passes in and has to upload itself. SaveColours touches no vertices; it converts the
 * set's colours to float ones and stores them as one array.
 */
#include "Game/Rider/PartPainter.h"

#include <iterator>

#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/PrefsUtil.h"
#include "Game/Rider/PartColourSet.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Physics/Mesh.h"

using gamerequire::Require;
namespace Appearance = GameNames::Appearance;

namespace
{
// An empty list paints nothing; a vertex found in several lists keeps the colour painted last.
void PaintList(System::Array& vertexColours, PartVertexMap& map, int32_t list, VornaEngine::Color32 colour)
{
    PartVertexMap::IndexList& indices = Require(map.List(list));
    for (int32_t i = 0; i < indices.GetCount(); ++i)
        vertexColours.At<VornaEngine::Color32>(indices[i]) = colour;
}
}

void partpainter::PaintAll(VornaEngine::Mesh& mesh, PartVertexMap& map, PartColourSet& set)
{
    Managed::Ref<System::Array> vertexColours = System::Array::NewOf<VornaEngine::Color32>(mesh.GetVertexCount());
    // Since 17 comes before 16, a vertex in both ends in slot 16's colour, not slot 15's.
    for (int32_t list : PartVertexMap::kPaintOrder)
        PaintList(*vertexColours, map, list, set.Slot(PartVertexMap::SlotOf(list)));
    mesh.SetColors32(vertexColours.Get());
}

int32_t partpainter::PaintPart(System::Array& vertexColours, PartVertexMap& map, System::String* partName, VornaEngine::Color32 colour)
{
    if (partName == nullptr)
        return -1;
    const core::string name = partName->ToUTF8();
    for (size_t i = 0; i < std::size(Appearance::kPartNames); ++i)
    {
        if (name != Appearance::kPartNames[i])
            continue;
        // The same index picks name and slot, so the two tables must stay parallel. Slot 15 paints
        // lists 15 and 17, any other slot one list.
        const int32_t slot = Appearance::kPartSlots[i];
        for (int32_t list = 0; list < PartVertexMap::kListCount; ++list)
            if (PartVertexMap::SlotOf(list) == slot)
                PaintList(vertexColours, map, list, colour);
        return slot;
    }
    return -1;
}

void partpainter::SaveColours(PartColourSet& set)
{
    Managed::Ref<System::Array> saved = System::Array::NewOf<VornaEngine::Color>(PartColourSet::kSlotCount);
    for (int32_t k = 0; k < PartColourSet::kSlotCount; ++k)
        saved->At<VornaEngine::Color>(k) = VornaEngine::Color32::ToColor(set.Slot(k));
    PrefsUtil::SetColorArray(System::String::New(Appearance::kColoursKey).Get(), saved.Get());
}
