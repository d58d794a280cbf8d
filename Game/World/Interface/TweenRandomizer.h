// TweenRandomizer: starts a group of toolkit tweens out of step (each with a random delay of up
// to 0.2 s and a random duration between 0.8 and 1.1 s), then one more tween a second later.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class Array;
}
class UITweenBase;

class TweenRandomizer : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TweenRandomizer, VornaEngine::GameBehaviour)
public:
    void Start();
    Managed::Enumerator PlayLateTween();

    Managed::Ref<System::Array> tweens;
    Managed::Ref<UITweenBase> lateTween;
};
