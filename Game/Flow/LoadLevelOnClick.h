// LoadLevelOnClick: a button that loads the scene named in the scene data.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class String;
}

class LoadLevelOnClick : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LoadLevelOnClick, VornaEngine::GameBehaviour)
public:
    // Nothing without a name.
    void OnClick();

    Managed::Ref<System::String> levelName;
};
