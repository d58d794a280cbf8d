// The engine side of VornaEngine.Mesh's and VornaEngine.StaticBatchingUtility's internal calls, registered under their full names as
// one group of the build's internal-call list.
#pragma once

void RegisterMeshBindings();
void RegisterStaticBatchingUtilityBindings();
