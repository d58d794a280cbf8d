// MaterialLoader: at start, gives the renderer on its object one of four stored materials, chosen
// by MaterialIndex 1–4 (a level's colour variant); any other index leaves the renderer as it is.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

class MaterialLoader : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MaterialLoader, VornaEngine::GameBehaviour)
public:
    void Construct() { MaterialIndex = 1; }
    void Start();

    int32_t MaterialIndex;
};
