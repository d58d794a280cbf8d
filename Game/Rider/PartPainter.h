// The part painting shared by the bike appearance, the rider's mesh setup and the region
// colouriser: a whole mesh from a colour set through part lists (lists 0 … 15, 17, 16; a vertex
// in no list ends (0, 0, 0, 0)), one named garage part, and the saved colour array.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Graphics/Color32.h"

class PartColourSet;
class PartVertexMap;
namespace System
{
class Array;
class String;
}
namespace VornaEngine
{
class Mesh;
}

namespace partpainter
{
// The colours are written only at the end: an index beyond the mesh raises
// IndexOutOfRangeException and leaves the mesh as it was.
void PaintAll(VornaEngine::Mesh& mesh, PartVertexMap& map, PartColourSet& set);
// Paints the lists of the part's slot into the vertex colours; the slot, or -1 for a name that
// is none of the 17 part names (exact, case-sensitive).
int32_t PaintPart(System::Array& vertexColours, PartVertexMap& map, System::String* partName, VornaEngine::Color32 colour);
// 17 float colours under the one preference entry.
void SaveColours(PartColourSet& set);
}
