// PanelAnimator: a level-list panel's two tweens, replayed from their start when the list selects
// an entry (whose object it keeps) or when asked again.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class UITweenBase;

class PanelAnimator : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(PanelAnimator, VornaEngine::GameBehaviour)
public:
    void PlayFor(VornaEngine::GameObject* entry);
    void Play();

    Managed::Ref<UITweenBase> tweenA;
    Managed::Ref<UITweenBase> tweenB;
    Managed::Ref<VornaEngine::GameObject> target;
};
