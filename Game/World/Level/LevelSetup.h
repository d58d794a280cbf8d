// LevelSetup: corrects the game data's level texts for the scene that is open (the first scene
// names its level text; the second stands for the first), fades its cover in over 0.1 s and then
// loads the next scene.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class LevelSetup : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LevelSetup, VornaEngine::GameBehaviour)
public:
    void Awake();
    void Start();
    Managed::Enumerator FadeAndLoad();

    Managed::Ref<VornaEngine::GameObject> fadeObject;
};
