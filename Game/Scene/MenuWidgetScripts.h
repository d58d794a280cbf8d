// Three menu widget scripts: a swatch that takes the colour chooser's colour, a hint that fades
// in 7 s after it appears (again after a restart), and the pair of panel tweens that replay for
// the entry they follow.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class TweenAlpha;
class UITweenBase;
class UIWidget;

class ColourSwatch : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ColourSwatch, VornaEngine::GameBehaviour)
public:
    void Update();

    Managed::Ref<UIWidget> widget;
};

class DelayedFadeIn : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(DelayedFadeIn, VornaEngine::GameBehaviour)
public:
    static constexpr float kDelay = 7.0f;
    static constexpr float kFadeSeconds = 2.5f;
    static constexpr float kAlpha = 0.9f;

    void Start();
    void Restart();
    Managed::Enumerator FadeRoutine();

    // --- Fields, in declaration order ---
    Managed::Ref<TweenAlpha> alphaTween;
    bool faded;

private:
    void Hide();
};

// The level list's panel animator: ShowFollowing plays for an entry, Replay plays again.
class MenuPanelTweens : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MenuPanelTweens, VornaEngine::GameBehaviour)
public:
    void ShowFollowing(VornaEngine::GameObject* followed);
    void Replay();
    void Update();

    // --- Fields, in declaration order ---
    Managed::Ref<VornaEngine::GameObject> followedObject;
    Managed::Ref<UITweenBase> tweenA;
    Managed::Ref<UITweenBase> tweenB;
};
