/*
 * Builds one tween sequence at start and keeps no reference to it, so later code here cannot stop
 * or change it.
 */
#include "Game/Scene/LoopingTweenSequence.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/Tween/TweenKit.h"
#include "Platform/Tween/TweenSequence.h"
#include "ScriptingAPI/Core/Transform.h"

using gamerequire::Require;

void LoopingTweenSequence::Start()
{
    VornaEngine::Transform* moved = &Require(target);
    Managed::Ref<TweenSequence> sequence = TweenKit::Sequence();
    sequence->Append(TweenKit::DoMoveY(moved, 2.0f, 1.0f).Get());
    sequence->Join(TweenKit::DoRotate(moved, VornaEngine::Vector3{0.0f, 135.0f, 0.0f}, 1.0f, 0).Get());
    sequence->Append(TweenKit::DoScaleY(moved, 0.2f, 1.0f).Get());
    // The duration is read after both appends, when it is 1 + 1 = 2 seconds, because the joined
    // turn runs beside the rise. A step appended below this line would outlast the sideways move.
    sequence->Insert(0.0f, TweenKit::DoMoveX(moved, 4.0f, sequence->GetDuration())->SetRelative(true).Get());
    sequence->SetLoops(4, Tween::kYoyo);
}

VORNA_CLASS_BEGIN(LoopingTweenSequence, "", "LoopingTweenSequence", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(target).Public();
    VORNA_METHOD(Start);
VORNA_CLASS_END
