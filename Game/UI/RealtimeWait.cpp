/*
 * Polls the real-time clock once per coroutine step and yields null in between, so the wait can
 * overrun by up to one step.
 */
#include "Game/UI/RealtimeWait.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Time.h"

Managed::Enumerator RealtimeWait::Seconds(float seconds)
{
    const float start = VornaEngine::Time::GetRealtimeSinceStartup();
    while (VornaEngine::Time::GetRealtimeSinceStartup() < start + seconds)
        co_yield nullptr;
}

VORNA_CLASS_BEGIN(RealtimeWait, "", "RealtimeWait", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Seconds);
VORNA_CLASS_END
