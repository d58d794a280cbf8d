// The engine side of VornaEngine.MeshFilter's and VornaEngine.MeshRenderer's internal calls,
// each registered as one group of the build's internal-call list.
#pragma once

void RegisterMeshFilterBindings();
void RegisterMeshRendererBindings();
void RegisterSkinnedMeshRendererBindings();
