// DelayedActivator: a trigger that shows its target on the first entry and, on the next one,
// plays two curve animators (a fade in and out) after a delay; then it is ready to show again.
// The target is hidden at start unless told otherwise.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Collider;
class Component;
}
class CurveAnimator;

class DelayedActivator : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(DelayedActivator, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void OnTriggerEnter(VornaEngine::Collider* other);
    // Invoked by name after the delay: starts both animators.
    void PlayAnimators();
    // As at start: the target hidden (when it hides at start) and the next entry showing it. The
    // bike's reset calls it on the finish, so that a retried run reaches the finish again.
    void Rearm();

    // --- Fields, in declaration order ---
    float Delay;
    bool HideAtStart;
    Managed::Ref<VornaEngine::Component> Target;
    Managed::Ref<CurveAnimator> AnimatorA;
    Managed::Ref<CurveAnimator> AnimatorB;
    bool Armed;
};
