// UnlockedAssetChooser: gives the widget on its object the picture of the furthest area opened:
// the third alternative once area 4 is open, else the second once area 3 is, else the first once
// area 2 is, else the default.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Texture;
}

class UnlockedAssetChooser : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UnlockedAssetChooser, VornaEngine::GameBehaviour)
public:
    void Start() { Apply(); }
    void Apply();

    // --- Fields, in declaration order (set in the scene) ---
    Managed::Ref<VornaEngine::Texture> defaultTexture;
    Managed::Ref<VornaEngine::Texture> alternative1;
    Managed::Ref<VornaEngine::Texture> alternative2;
    Managed::Ref<VornaEngine::Texture> alternative3;
};
