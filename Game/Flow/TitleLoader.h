// TitleLoader: loads the title scene when asked (a button's or an animation's call).
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class TitleLoader : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TitleLoader, VornaEngine::GameBehaviour)
public:
    void LoadTitle();
};
