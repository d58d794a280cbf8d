// RiderMeshSetup: a second painter with part lists and a colour set of its own, on the skinned
// mesh of the object of a fixed name: the whole mesh, or one named part (its colours unchanged,
// nothing saved); its colours save under the bike's preference entry.
// RegionVertexColorizer paints a named child's skinned mesh once at start from a palette through
// the game data's part lists.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color32.h"

class PartColourSet;
class PartVertexMap;
namespace VornaEngine
{
class Mesh;
}

class RiderMeshSetup : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RiderMeshSetup, VornaEngine::GameBehaviour)
public:
    void PaintAll();
    void PaintPart(System::String* partName, VornaEngine::Color32 colour);
    void SaveColours();

    // --- Fields, in declaration order ---
    Managed::Ref<VornaEngine::Mesh> mesh;
    Managed::Ref<PartColourSet> colours;
    Managed::Ref<PartVertexMap> partLists;

private:
    VornaEngine::Mesh& FindMesh();
};

class RegionVertexColorizer : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RegionVertexColorizer, VornaEngine::GameBehaviour)
public:
    // Without a palette, a child, its renderer or a mesh: NullReferenceException.
    void Start();

    Managed::Ref<PartColourSet> PaletteSource;
    Managed::Ref<VornaEngine::Mesh> mesh;
};
