// AssetUnloader: the loading scene's one script. It waits out the music's stepped fade-out,
// releases unused assets and loads the selected level (the title when none is selected).
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class AssetUnloader : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(AssetUnloader, VornaEngine::GameBehaviour)
public:
    void Start();
    Managed::Enumerator WaitForMusicRoutine();
    void LoadNext();
};
