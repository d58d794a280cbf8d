#include "Game/World/Movers/LoopingSlide.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/Tween/TweenKit.h"
#include "ScriptingAPI/Core/Transform.h"

void LoopingSlide::Start()
{
    // The tween's loop setting counts 0 as one play and anything below -1 as endless.
    TweenKit::DoLocalMoveX(GetTransform().Get(), endX, duration)->SetLoops(loops, Tween::kRestart);
}

VORNA_CLASS_BEGIN(LoopingSlide, "", "LoopingSlide", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(endX).Public();
    VORNA_FIELD(duration).Public();
    VORNA_FIELD(loops).Public();
    VORNA_METHOD(Start);
VORNA_CLASS_END
