// The spin and the half turn: the trick axis winds up, starts and drives a spin of the pivot
// about its up axis; each full (or half) turn is counted late in the frame; the half-turn mode
// turns the rider round and TurnBack returns it.
#include <algorithm>
#include <cmath>

#include "Game/Controls/PlayerControls.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Game/Rider/TrickController.h"
#include "Game/Scoring/ScoreManager.h"
#include "Platform/Tween/TweenKit.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

using gamerequire::Require;
using VornaEngine::Vector3;

namespace trickspin
{
// The pivot's local yaw in [0, 360).
float Yaw(VornaEngine::Transform& pivot)
{
    // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330 on the next line.
    float yaw = std::fmod(pivot.GetLocalEulerAngles().y, 360.0f);
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}
}

void TrickController::TurnBackCheck()
{
    RiderController& r = Require(rider);
    const bool allClear = r.get_Contact1() && r.get_Contact2() && r.get_Contact3() && r.get_Contact4();
    // Needs at least one of the four contact flags to be false. TurnBack clears both the request
    // and FacingReversed, so one request turns the rider back once.
    if (r.get_FacingReversed() && !r.get_IsHalted() && !allClear && Require(controls).get_TrickRequest())
        TurnBack();
}

void TrickController::TurnBack()
{
    PlayerControls& p = Require(controls);
    RiderController& r = Require(rider);
    p.set_TrickRequest(false);
    r.set_FacingReversed(false);
    r.set_SamplePose(false);
    // The whole || expression is the condition of the ?:. The target is one degree off level: from
    // a yaw of 180, +1 and -1 each lie 179 degrees away on opposite sides, so the sign tells the
    // two ways round apart.
    const float t = p.get_TrickAxis() > 0.0f || r.get_IsStarting() ? -1.0f : 1.0f;
    TweenKit::DoLocalRotate(&PivotTransform(), Vector3{0.0f, t, 0.0f}, 0.6f, 0);
    MoveOffset(0.0f, 0.4f);
    if (r.get_Velocity().y < 2.0f)
        Require(GetComponent<VornaEngine::Rigidbody>()).AddForceWithMode(Vector3{0.0f, 7.0f, 0.0f}, 1);
}

void TrickController::MoveOffset(float z, float d)
{
    // Older tweens must go first, or two of them would pull the same transform to different
    // places.
    KillOffsetTweens();
    TweenKit::DoLocalMove(&Require(OffsetTransform), Vector3{0.0f, 0.0f, z}, d);
}

void TrickController::ReleaseTilt(float d)
{
    VornaEngine::Transform& tilt = Require(TiltTransform);
    TweenKit::Kill(&tilt);
    TweenKit::DoLocalRotate(&tilt, Vector3{0.0f, 0.0f, 0.0f}, d, 0);
    // Clearing the flag keeps UpdateSpin from restarting this tween in later frames; the next spin
    // start sets it again.
    TiltActive = false;
}

// Direction and speed live in the rider between frames: they are loaded into locals here and
// written back by finish. A return that skips finish loses the frame's changes. SamplePose is true
// while a spin runs.
void TrickController::UpdateSpin()
{
    PlayerControls& p = Require(controls);
    RiderController& r = Require(rider);
    VornaEngine::Transform& pivot = PivotTransform();
    const float y = trickspin::Yaw(pivot);
    // Frame time in units of 1/60 s: 1 at 60 frames a second, 2 at 30, so the gains scaled by b
    // don't depend on the frame rate.
    float b = VornaEngine::Time::GetDeltaTime() * 60.0f;
    if (FastSpin)
        b *= 1.2f;
    const float ax = p.get_TrickAxis();
    // Whole zero: the axis truncated toward zero is 0, so any |ax| < 1.
    const bool axWholeZero = static_cast<int32_t>(ax) == 0;
    int32_t dir = r.get_StateValue10();
    float speed = r.get_PoseValue();
    auto finish = [&] {
        r.set_StateValue10(dir);
        r.set_PoseValue(speed);
    };

    // 1–3
    if (r.get_SamplePose() && !r.get_StateFlag05() && y > 120.0f && y < 240.0f)
        r.set_TrickInProgress(true);
    if (p.get_TrickRequest() && HalfTurnMode)
        TurnRequested = true;
    // The direction follows the axis only outside a spin, so pushing the other way in mid-spin
    // doesn't reverse it.
    if (!r.get_SamplePose())
    {
        if (ax > 0.0f)
            dir = 1;
        else if (ax < 0.0f)
            dir = -1;
    }
    // 4
    if (ax != 0.0f && !r.get_Contact2() && speed < MaxSpinSpeed * 0.25f)
        speed += 3.0f * b;
    else if (ax == 0.0f && !r.get_SamplePose())
        speed = 0.0f;
    // 5
    if (!r.get_SamplePose() && !OrientationSettled && (!TurnRequested || r.get_IsRiding()))
    {
        // Copied first because TurnRequested is cleared below, while FacingReversed still needs
        // the old value.
        const bool turn = TurnRequested;
        TweenKit::DoLocalRotate(&pivot, Vector3{0.0f, turn ? 180.0f : 0.0f, 0.0f}, 0.1f, 0);
        // Makes this block run once per spin; the next spin start clears the flag.
        OrientationSettled = true;
        p.set_TrickRequest(false);
        TurnRequested = false;
        r.set_PoseHeldB(false);
        r.set_FacingReversed(turn);
    }
    // 6
    if (!r.get_SamplePose() && ax == 0.0f)
    {
        if (!r.get_Contact1() && !r.get_Contact2() && speed != 0.0f)
            speed = 0.0f;
        finish();
        return;
    }
    bool rotate = false;
    bool spinEnded = false;
    if (r.get_SamplePose())
    {
        // 7: one change per frame.
        const bool off = TurnRequested ? (y < 170.0f || y > 190.0f) : (y > 30.0f && y < 330.0f);
        const bool on = TurnRequested ? (y > 170.0f && y < 190.0f) : (y > 330.0f || y < 30.0f);
        if (off)
            r.set_PoseHeldB(true);
        else if (on)
            r.set_PoseHeldB(false);
        // 8
        const bool settled = TurnRequested ? (y > 170.0f && y < 190.0f) : (y > 350.0f || y < 10.0f);
        // The spin may end only with the guard over, the axis inside (-1, 1) and the yaw within 10
        // degrees of its goal: 355 will do normally, 175 when a half turn was requested.
        if (axWholeZero && !SpinGuard && settled)
        {
            speed = 0.0f;
            r.set_SamplePose(false);
            Require(scores).EndTypedTrick();
            SpinAngle = 0.0f;
            // Without this, an axis of 0.7, which still counts as whole zero, would fall through
            // to step 9 and could start a new spin in the same frame.
            spinEnded = true;
        }
    }
    // 9
    if (!spinEnded)
    {
        if (ax >= -0.5f && ax <= 0.0f)
        {
            if (p.get_IsLocked() && r.get_SamplePose() && speed < MaxSpinSpeed)
            {
                speed += 4.0f;
                rotate = true;
            }
            else
                rotate = r.get_SamplePose();
        }
        else
        {
            if (!r.get_SamplePose())
            {
                const bool wheelsDown = r.get_Contact1() && r.get_Contact2();
                const bool bodyDown = r.get_Contact3() && r.get_Contact4();
                // Until the contact flags allow a start, pushing only winds up speed, which is
                // kept for the start. With b = 1 and Contact2 false, it gains 4 a frame below 175
                // (3 of them from step 4), then 1 a frame until it passes 350.
                if (!wheelsDown || (!bodyDown && !RelaxedSpinStart))
                {
                    if (speed <= 350.0f)
                        speed += b;
                    finish();
                    return;
                }
                StartRoutine("SpinGuardRoutine");
                SpinAngle = 0.0f;
                r.set_StateFlag06(true);
                // Comes on top of the wound-up speed, so a full wind-up of 350 starts at 550.
                speed += 200.0f;
                r.set_SamplePose(true);
                TweenKit::DoLocalRotate(&Require(TiltTransform), Vector3{-25.0f * dir, 0.0f, -10.0f * dir}, 3.0f, 0);
                MoveOffset(0.0f, 0.3f);
                TiltActive = true;
                OrientationSettled = false;
                BeginSpinTrick();
            }
            const float offset = p.get_TrickAxisOffset();
            // Full gain up to 350 and a reduced one up to 700. The limit is tested before adding,
            // so the speed can end slightly above 700.
            if (speed <= 350.0f)
                speed += p.get_StateFlag07() ? b * (AltSpinAcceleration + offset) : b * SpinAcceleration;
            else if (speed <= MaxSpinSpeed)
            {
                if (p.get_StateFlag07())
                    speed += b * (AltSpinAcceleration + offset) / 1.5f;
                speed += b * SpinAcceleration / 1.5f;
            }
            rotate = true;
        }
    }
    // 10
    if (rotate)
    {
        // Degrees for this frame: speed 390 at b = 1 gives 5. SpinAngle sums the size alone, so
        // both directions count upward; dir enters only in the rotation.
        const float step = speed / (78.0f / b);
        SpinAngle += step;
        pivot.RotateSelfSpaceAxis(Vector3{0.0f, 1.0f, 0.0f}, step * static_cast<float>(dir));
    }
    finish();
    // 11
    if (!TiltActive || ax != 0.0f)
        return;
    // Faster spins level out sooner: 700 gives about 0.32 s, and 450 or less gives 0.5 s. At speed
    // 0 the division yields infinity, which clamps to 0.5.
    const float release = std::clamp(225.0f / speed, 0.1f, 0.5f);
    // The window is wide on the side from which each direction comes back to level. y is the yaw
    // from before this frame's rotation.
    const bool level = ((y > 260.0f || y < 5.0f) && dir == 1) || ((y < 70.0f || y > 355.0f) && dir == -1);
    if (level && !TurnRequested)
        ReleaseTilt(release);
    else if (TurnRequested)
    {
        ReleaseTilt(release);
        MoveOffset(0.4f, 0.3f);
    }
    else if (!r.get_SamplePose())
        ReleaseTilt(0.3f);
}

void TrickController::CountSpins()
{
    if (Require(rider).get_IsHalted())
        return;
    const float threshold = HalfTurnMode ? 200.0f : 380.0f;
    if (SpinAngle > threshold)
    {
        // Counting waits 20 degrees past the full or half turn, and the excess is carried over:
        // 385 leaves 25, so later turns count at even distances. One call counts at most one turn.
        SpinAngle -= HalfTurnMode ? 180.0f : 360.0f;
        CountSpinTrick();
    }
}

namespace trickspin
{
// The spin entry of the direction: the half spins in the half-turn mode; null for another dir.
int32_t SpinType(int32_t dir, bool halfTurns)
{
    if (dir == 1)
        return halfTurns ? ScoreManager::kHalfSpinPlus : ScoreManager::kSpinPlus;
    if (dir == -1)
        return halfTurns ? ScoreManager::kHalfSpinMinus : ScoreManager::kSpinMinus;
    return -1;
}
}

// Opens the scored spin; CountSpinTrick continues it for each turn counted, and UpdateSpin closes
// it with EndTypedTrick.
void TrickController::BeginSpinTrick()
{
    const int32_t type = trickspin::SpinType(Require(rider).get_StateValue10(), HalfTurnMode);
    if (type >= 0)
        Require(scores).BeginTypedTrick(GetTrick(type));
}

void TrickController::CountSpinTrick()
{
    const int32_t type = trickspin::SpinType(Require(rider).get_StateValue10(), HalfTurnMode);
    if (type >= 0)
        Require(scores).ContinueTypedTrick(GetTrick(type));
}
