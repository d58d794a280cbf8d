// The riding scenes' UI builder: on wake-up, before the scene's other scripts start, it makes the
// toolkit's UI tree (root, UI camera, panel) and under its panel the riding scene's UI around the
// scene's own rider, whose UI manager flags the camera's curve animator; it gives the tree its
// looks and places (DressRidingSceneUI: the ride button at the game screen's lower right,
// GameNames::RidingScene) in the game's atlas and font and hands the results panel the reveal
// source the builder's object holds for each of its four reveals (they play one after another).
// In a training scene it also dresses the scene's guided sequence (DressRidingSceneGuide).
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class AudioSource;
class Font;
}
namespace System
{
class String;
}
class CurveAnimator;
class MenuScreenController;
class UIAtlas;

namespace BmxSamples
{
class RidingSceneUIBuilder : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RidingSceneUIBuilder, VornaEngine::GameBehaviour)
public:
    // The ride button's touch area in virtual pixels (one a pixel on the game screen).
    static constexpr int32_t kRideButtonSize = 240;
    // The UI's height in the world (its camera sees only its layer).
    static constexpr float kUIDepth = -1000.0f;

    void Awake();

    // The main camera's animator; without it the builder builds nothing.
    Managed::Ref<CurveAnimator> effectHost;
    // The game's UI atlas (on a child of the builder's object).
    Managed::Ref<UIAtlas> atlas;
    // The game's regular font (labels have none without it).
    Managed::Ref<VornaEngine::Font> font;
    // The results panel's reveal source (on the builder's object).
    Managed::Ref<VornaEngine::AudioSource> revealSound;
    // A training scene's guided sequence, its lesson's title and its four state texts; none in
    // the other riding scenes.
    Managed::Ref<MenuScreenController> guide;
    Managed::Ref<System::String> guideTitle;
    Managed::Ref<System::String> guideText1;
    Managed::Ref<System::String> guideText2;
    Managed::Ref<System::String> guideText3;
    Managed::Ref<System::String> guideText4;
};
}
