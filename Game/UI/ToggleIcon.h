// ToggleIcon: a two-state icon; its toolkit sprite shows one named sprite when on and another
// when off.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class UISprite;

class ToggleIcon : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ToggleIcon, VornaEngine::GameBehaviour)
public:
    void SetState(bool on);

    // --- Fields, in declaration order ---
    Managed::Ref<UISprite> sprite;
    Managed::Ref<System::String> offSpriteName;
    Managed::Ref<System::String> onSpriteName;
};
