// SpecialLevelEntry: a special level's entry on the progress page, on a button named after the
// level's unlock key, which is also the name of its scene. Until the key reads 1 the entry shows
// its lock and takes no taps; once it does, it shows that it plays, and a tap starts the special
// level through the loading scene, under its own record and key as a run started in its scene.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class UILabel;
class UISprite;

class SpecialLevelEntry : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SpecialLevelEntry, VornaEngine::GameBehaviour)
public:
    void Start();
    void OnClick();

    Managed::Ref<UISprite> badge;
    Managed::Ref<UISprite> lockIcon;
    Managed::Ref<UILabel> playLabel;
    bool unlocked = false;
};
