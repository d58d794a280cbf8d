// LevelProgressTile: a level-select tile for one area's levels. An area that is not open shows
// the lock and takes no taps; an open one counts its 120 saved flags and shows the count, tinted
// by band (below 25, 50, 75, then the top band).
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"

class UILabel;
class UISprite;

namespace VornaEngine
{
class Behaviour;
class Collider;
}

class LevelProgressTile : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LevelProgressTile, VornaEngine::GameBehaviour)
public:
    void Start();
    void Refresh();
    void SetUp();
    void CountProgress();
    void ApplyBandColour();

    Managed::Ref<UISprite> tintSprite;
    Managed::Ref<VornaEngine::Behaviour> lockIcon;
    Managed::Ref<UILabel> progressLabel;
    Managed::Ref<VornaEngine::Collider> tileCollider;
    int32_t levelNumber = 0;
    float progress = 0.0f;
    VornaEngine::Color bandColour1{};
    VornaEngine::Color bandColour2{};
    VornaEngine::Color bandColour3{};
    VornaEngine::Color bandColour4{};
    VornaEngine::Color lockedColour{};
};
