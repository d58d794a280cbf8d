// ScaleBySetting: enlarges its object to a set scale while the game's second option is on, and
// puts it back to unit scale otherwise (leaving a scale whose x already reads as 1 alone).
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class ScaleBySetting : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ScaleBySetting, VornaEngine::GameBehaviour)
public:
    void Construct() { scale = 1.0f; }
    void Start() { Apply(); }
    void Apply();

    float scale;
};
