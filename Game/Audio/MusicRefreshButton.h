// MusicRefreshButton: after the player changes the audio mode, its click has the music player
// choose the music again.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class MusicRefreshButton : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MusicRefreshButton, VornaEngine::GameBehaviour)
public:
    void OnClick();
};
