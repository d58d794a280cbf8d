// TweenPopup: a trigger that pops a toolkit tween on a named child up, holds it for two seconds
// and plays it back; further entries are ignored until it has fully closed.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Collider;
}
class UITweenBase;

class TweenPopup : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TweenPopup, VornaEngine::GameBehaviour)
public:
    void Start();
    void OnTriggerEnter(VornaEngine::Collider* other);
    // Opens the pop-up unless it is already showing or closing.
    void Trigger();

    // --- Run-time state ---
    Managed::Ref<UITweenBase> tween;
    bool Busy;

private:
    Managed::Enumerator HoldThenClose();
};
