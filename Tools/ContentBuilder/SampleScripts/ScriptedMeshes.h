// A sample behaviour script of the start scene: in Start it builds a quad through the mesh API,
// shows it on a new object with the boxes' material, statically batches the boxes under
// "Script Boxes" and prints one console line:
//   ScriptedMeshes: quad 4 vertices 6 indices 1 sub-mesh, batch 'Static batch [Script Boxes]' of 2 sub-meshes
#pragma once

#include "Runtime/Utilities/EngineString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace BmxSamples
{
class ScriptedMeshes : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ScriptedMeshes, VornaEngine::GameBehaviour)
public:
    void Start();
    core::string Describe();
};
}
