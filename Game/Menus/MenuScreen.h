// MenuScreen: a level button, named by its level's key. It shows the level's title (in the
// current language) and its completion (ten counted values; more can be set, so it can pass 100)
// in the progress bands, or a lock until the area's previous level is finished; the first level
// of an area is never locked.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"

class LevelRecord;
class UILabel;
class UISprite;

namespace VornaEngine
{
class Collider;
}

class MenuScreen : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MenuScreen, VornaEngine::GameBehaviour)
public:
    void Start();
    void InitColours();
    void ShowUnlocked();
    void ShowProgress();
    void ApplyBadgeColour();
    void ShowLocked();

    Managed::Ref<UILabel> titleLabel;
    Managed::Ref<UILabel> percentLabel;
    Managed::Ref<UISprite> badge;
    Managed::Ref<UISprite> lockIcon;
    Managed::Ref<VornaEngine::Collider> buttonCollider;
    Managed::Ref<LevelRecord> record;
    float percent = 0.0f;
    VornaEngine::Color lowColour{};
    VornaEngine::Color midColour{};
    VornaEngine::Color highColour{};
    VornaEngine::Color topColour{};
    VornaEngine::Color lockedColour{};
};
