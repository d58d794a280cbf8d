// The trick controller's routines: they time the clips, the pose and the spin guard.
#include "Game/Controls/PlayerControls.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Game/Rider/TrickController.h"
#include "Game/Scoring/ScoreManager.h"
#include "Game/Scoring/TrickInfo.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/WaitInstruction.h"

namespace trickroutines
{
// Share of the main clip's playing time that FinishRoutine waits before raising TrickInProgress.
// For type 1, a 1.1 s clip at MainSpeed 1.1 plays for 1 s, so the flag goes up after 0.8 s.
float FinishFactor(int32_t type)
{
    switch (type)
    {
    case 1:
        return 0.8f;
    case 2:
    case 64:
        return 0.6f;
    case 9:
        return 0.4f;
    case 59:
        return 0.82f;
    default:
        return 0.7f;
    }
}
}

Managed::Enumerator TrickController::MainClipRoutine(float d)
{
    RepeatClipPlaying = true;
    co_yield VornaEngine::WaitForSeconds(0.99f * d);
    RepeatClipPlaying = false;
}

Managed::Enumerator TrickController::FinishRoutine(TrickInfo* trick)
{
    // The Ref holds the record across the wait; the raw parameter alone would not.
    Managed::Ref<TrickInfo> held = trick;
    TrickInfo& t = gamerequire::Require(held);
    const float length = gamerequire::Require(RiderAnimation().GetState(ClipName(t, GameNames::Tricks::kMainSuffix).Get())).GetLength();
    co_yield VornaEngine::WaitForSeconds(length / t.MainSpeed * trickroutines::FinishFactor(t.Type));
    gamerequire::Require(rider).set_TrickInProgress(true);
}

Managed::Enumerator TrickController::SingleTrickRoutine(TrickInfo* trick, float d)
{
    Managed::Ref<TrickInfo> held = trick;
    ExitPlaying = true;
    co_yield VornaEngine::WaitForSeconds(0.99f * d);
    RiderController& r = gamerequire::Require(rider);
    // ExitPlaying doubles as a cancel flag: if it was cleared during the wait, or the rider is
    // halted or no longer riding, the end clip is skipped, yet the steps below still run.
    if (!r.get_IsHalted() && r.get_IsRiding() && ExitPlaying)
    {
        TrickInfo& t = gamerequire::Require(held);
        PlayClip(t, GameNames::Tricks::kEndSuffix, 0.1f, t.EndSpeed);
    }
    ExitPlaying = false;
    if (gamerequire::Require(controls).get_TrickInput() == 0.0f)
        r.set_TrickInProgress(true);
    StartRoutine("ReleaseWaitRoutine");
}

Managed::Enumerator TrickController::RepeatClipRoutine(float d)
{
    UpgradeClipPlaying = true;
    co_yield VornaEngine::WaitForSeconds(0.99f * d);
    UpgradeClipPlaying = false;
    gamerequire::Require(rider).set_TrickInProgress(true);
}

Managed::Enumerator TrickController::ExitRoutine(float d)
{
    // The score is committed before the first wait, so cutting the exit short doesn't lose it.
    // With d = 1 the input is looked at only after 0.7, 0.8 and 0.9 s, and the flags clear at 0.95
    // s at the latest.
    gamerequire::Require(scores).CommitTimedTrick();
    co_yield VornaEngine::WaitForSeconds(0.7f * d);
    // Up to three short waits more while the stick stays released; a new input ends them.
    for (const float share : {0.1f, 0.1f, 0.05f})
    {
        if (gamerequire::Require(controls).get_TrickInput() != 0.0f)
            break;
        co_yield VornaEngine::WaitForSeconds(share * d);
    }
    RiderController& r = gamerequire::Require(rider);
    r.set_PoseHeldA(false);
    r.set_StateFlag05(false);
    ExitPlaying = false;
}

Managed::Enumerator TrickController::PoseHoldRoutine(float d)
{
    // CurrentTrick is read before the wait, so changing it meanwhile doesn't alter the time. A
    // factor of 0.3 with d = 1 holds the pose 0.3 s.
    co_yield VornaEngine::WaitForSeconds(d * gamerequire::Require(CurrentTrick).ExitHoldFactor);
    gamerequire::Require(rider).set_PoseHeldA(false);
}

Managed::Enumerator TrickController::ReleaseWaitRoutine()
{
    const float start = VornaEngine::Time::GetTimeSinceLevelLoad();
    // Ends at the time limit or on release, whichever comes first; TrickInProgress is raised
    // either way.
    while (VornaEngine::Time::GetTimeSinceLevelLoad() - start < 0.3f / VornaEngine::Time::GetTimeScale() &&
           gamerequire::Require(controls).get_TrickInput() != 0.0f)
        co_yield nullptr;
    gamerequire::Require(rider).set_TrickInProgress(true);
}

Managed::Enumerator TrickController::SpinGuardRoutine()
{
    // A spin starts with the yaw still near level, where UpdateSpin would end it at once; the
    // guard bars that for 0.3 s.
    SpinGuard = true;
    co_yield VornaEngine::WaitForSeconds(0.3f);
    SpinGuard = false;
}
