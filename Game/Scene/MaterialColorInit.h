// MaterialColorInit: gives the renderer's material its fixed tint at start, rounded through the
// 8-bit colour form as the scene stores it.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class MaterialColorInit : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MaterialColorInit, VornaEngine::GameBehaviour)
public:
    void Start();
};
