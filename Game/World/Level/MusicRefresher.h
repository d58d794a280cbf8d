// MusicRefresher: a level's start has the music player choose the music for the scene.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class MusicRefresher : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MusicRefresher, VornaEngine::GameBehaviour)
public:
    void Start();
};
