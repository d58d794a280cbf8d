// ActiveAnimation: plays a legacy animation's clip, or an animator's state, forward or backward
// on the unscaled clock, so menus animate while the game is paused. The end of a playback is
// reported once through a callback list, a message and current, and may deactivate the object.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/Tween/UITweenBase.h"

class ActiveAnimation : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ActiveAnimation, VornaEngine::GameBehaviour)
public:
    enum InactiveRule : int32_t
    {
        SkipIfInactive = 0,
        ActivateThenPlay = 1,
        IgnoreInactive = 2,
    };
    enum DeactivationRule : int32_t
    {
        DeactivateAfterReverse = -1,
        NeverDeactivate = 0,
        DeactivateAfterForward = 1,
    };

    void Construct();

    // The animator's state time on layer 0, within [0, 1].
    float GetPlaybackTime();
    bool GetIsPlaying();
    void JumpToEnd();
    void JumpToStart();
    void PlayClip(System::String* clip, int32_t direction);
    static Managed::Ref<ActiveAnimation> Play(VornaEngine::Animation* animation, System::String* clip, int32_t direction,
                                              int32_t enableCondition, int32_t disableCondition);
    static Managed::Ref<ActiveAnimation> PlayClipOf(VornaEngine::Animation* animation, System::String* clip, int32_t direction)
    {
        return Play(animation, clip, direction, SkipIfInactive, NeverDeactivate);
    }
    static Managed::Ref<ActiveAnimation> PlayAll(VornaEngine::Animation* animation, int32_t direction)
    {
        return Play(animation, nullptr, direction, SkipIfInactive, NeverDeactivate);
    }
    static Managed::Ref<ActiveAnimation> PlayOnAnimator(VornaEngine::Animator* animator, System::String* state, int32_t direction,
                                                        int32_t enableCondition, int32_t disableCondition);

    void Start();
    void Update();

    static Managed::Ref<ActiveAnimation> current;

    Managed::Ref<EventDelegate::List> onFinished;
    Managed::Ref<VornaEngine::GameObject> finishReceiver;
    Managed::Ref<System::String> finishMessage;
    Managed::Ref<VornaEngine::Animation> animation;
    int32_t lastDirection = Toggle;
    int32_t disableDirection = NeverDeactivate;
    bool notifyPending = false;
    Managed::Ref<VornaEngine::Animator> animator;
    Managed::Ref<System::String> clipName;

private:
    // The states PlayClip and the frame step act on: every state without a clip name.
    bool Matches(VornaEngine::AnimationState& state, System::String* clip) const;
    // Whether any state still runs after moving by delta.
    bool StepStates(float delta);
    void Finish();
};
