// BikeMeshSetup: sorts the bike mesh's vertices into the game data's part lists by the key colour
// each carries (list 17 for a vertex of no key colour); the painters then colour the lists. A mesh
// is sorted once: its first painter sorts it before painting over the key colours (SortOnce), and a
// setup starting after that paint keeps the lists, so the lists are the same whichever bike of the
// mesh starts first.
#pragma once

#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Color32.h"

namespace VornaEngine
{
class Mesh;
}
class PartVertexMap;

class BikeMeshSetup : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(BikeMeshSetup, VornaEngine::GameBehaviour)
public:
    static constexpr VornaEngine::Color32 kKeyColours[17] = {
        {255, 0, 0, 255},   {255, 48, 0, 255},  {255, 183, 0, 255}, {69, 69, 0, 255},   {0, 255, 0, 255},  {226, 15, 0, 255},
        {96, 0, 0, 255},    {0, 0, 255, 255},   {226, 76, 0, 255},  {69, 255, 0, 255},  {0, 255, 255, 255}, {0, 61, 255, 255},
        {82, 0, 255, 255},  {255, 0, 255, 255}, {54, 7, 7, 255},    {0, 63, 0, 255},    {0, 15, 90, 255}};

    void Start();
    // The mesh's vertices into the map's lists, unless the lists were sorted from that mesh.
    static void SortOnce(VornaEngine::Mesh& mesh, PartVertexMap& map);

    // --- Fields, in declaration order ---
    // The mesh's vertex colours as the setup found them at start.
    Managed::Ref<System::Array> vertexColours;
    // The key colours of lists 0 … 16, set at start.
    Managed::Ref<System::Array> keyColours;
};
