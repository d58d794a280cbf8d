/*
 * Hands the engine's delta time to TweenKit::Tick on each Update; the behaviour keeps no tween
 * state of its own.
 */
#include "Platform/Tween/TweenTicker.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/Tween/TweenKit.h"
#include "ScriptingAPI/Core/Time.h"

void TweenTicker::Update()
{
    TweenKit::Tick(VornaEngine::Time::GetDeltaTime());
}

VORNA_CLASS_BEGIN(TweenTicker, "TweenKit", "TweenTicker", GetTweenKitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(Update);
VORNA_CLASS_END
