// FogSettings: a scene's ambient light and fog. Start switches fog on with the exponential mode
// (2) and the scene's colours and density; every frame after that each setting follows its field,
// written only when it differs.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"

class FogSettings : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(FogSettings, VornaEngine::GameBehaviour)
public:
    void Start();
    void Update();

    // --- Fields, in declaration order (all set in the scene) ---
    VornaEngine::Color ambientColor;
    VornaEngine::Color fogColor;
    bool fogEnabled;
    float fogDensity;
};
