// LevelSelectScreen: an area's tile on the level-select page. An open area counts its completion
// up (tinted as it goes) and tells how many items are left; a locked one shows the lock and how
// many more flags it needs. Tapping an open area fades out and opens its level list.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class UILabel;
class UISprite;

namespace VornaEngine
{
class Behaviour;
}

class LevelSelectScreen : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LevelSelectScreen, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kAreaItems = 120;

    void Start();
    void CheckUnlocked();
    void Refresh();
    void OnClick();
    void ApplyPercentColour(int32_t percent);
    Managed::Enumerator CountUpRoutine(int32_t target);
    Managed::Enumerator OpenAreaRoutine();

    Managed::Ref<UILabel> percentageLabel;
    Managed::Ref<UISprite> tintSprite;
    Managed::Ref<UILabel> infoLabel;
    Managed::Ref<VornaEngine::Behaviour> lockIcon;
    int32_t areaNumber = 1;
    int32_t requiredTotal = 0;
    bool unlocked = false;
    Managed::Ref<VornaEngine::GameObject> fadeTarget;
    int32_t unlockedItems = 0;
    bool forceUnlocked = false;
};
