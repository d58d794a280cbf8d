#include "Game/Menus/SlowMotion.h"

#include <algorithm>

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Time.h"

using gamerequire::Require;
namespace Settings = GameNames::Settings;

void SlowMotion::Start()
{
    rider = Require(gamefind::FindObject(GameNames::Rider::kRiderObject)).GetComponent<RiderController>();
    if (VornaEngine::PlayerPrefs::GetIntOrZero(System::String::New(Settings::kSlowMotionPreference).Get()) == 0)
        effectEnabled = false;
}

void SlowMotion::Trigger()
{
    if (!effectEnabled)
        return;
    const Managed::Ref<System::String> routine = System::String::New(Settings::kSlowDownRoutine);
    StopCoroutine(routine.Get());
    StartCoroutineByName(routine.Get());
}

// A screen that freezes play (the pause menu, the run's end) sets the time scale to 0 and owns it
// until it hands play back at 1: the slow motion ends there and never writes over the freeze.
bool SlowMotion::PlayFrozen()
{
    return VornaEngine::Time::GetTimeScale() == 0.0f;
}

// Each step takes the scaled frame time, which shrinks with the scale itself. A frame longer
// than the distance left stops at the limit rather than passing it.
Managed::Enumerator SlowMotion::SlowDownRoutine()
{
    float scale = VornaEngine::Time::GetTimeScale();
    while (scale > minimumScale && Require(rider).get_IsRiding())
    {
        if (PlayFrozen())
            co_return;
        scale = std::max(scale - VornaEngine::Time::GetDeltaTime(), minimumScale);
        VornaEngine::Time::SetTimeScale(scale);
        co_yield nullptr;
    }
    if (PlayFrozen())
        co_return;
    VornaEngine::Time::SetTimeScale(minimumScale);
    StartCoroutineByName(System::String::New(Settings::kSpeedUpRoutine).Get());
}

Managed::Enumerator SlowMotion::SpeedUpRoutine()
{
    float scale = VornaEngine::Time::GetTimeScale();
    while (scale < 1.0f && Require(rider).get_IsRiding())
    {
        if (PlayFrozen())
            co_return;
        scale = std::min(scale + 2.0f * VornaEngine::Time::GetDeltaTime(), 1.0f);
        VornaEngine::Time::SetTimeScale(scale);
        co_yield nullptr;
    }
    if (!PlayFrozen())
        VornaEngine::Time::SetTimeScale(1.0f);
}

VORNA_CLASS_BEGIN(SlowMotion, "", "SlowMotion", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(minimumScale).Public();
    VORNA_FIELD(rider);
    VORNA_FIELD(effectEnabled).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(Trigger);
    VORNA_METHOD(SlowDownRoutine);
    VORNA_METHOD(SpeedUpRoutine);
VORNA_CLASS_END
