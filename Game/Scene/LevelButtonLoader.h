// LevelButtonLoader: a menu button that loads a level: the one named in the scene, or else the
// one named after the object under the pointer; through the loading scene unless told not to.
// The first click also sets the level-opened flag.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class String;
}

class LevelButtonLoader : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LevelButtonLoader, VornaEngine::GameBehaviour)
public:
    void Construct();
    void OnClick();

    // --- Fields, in declaration order ---
    Managed::Ref<System::String> levelName;
    bool useLoadingScene;
};
