// StaticBatchRoot: at start merges the meshes drawn under its object into static batches placed
// in its own space, so that a scene's unmoving pieces draw in a few calls. A child of the fixed
// unbatched name is detached first and keeps drawing on its own.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class StaticBatchRoot : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(StaticBatchRoot, VornaEngine::GameBehaviour)
public:
    void Start();
};
