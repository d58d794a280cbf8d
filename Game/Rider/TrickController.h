// TrickController: the rider's tricks. While airborne the trick stick's angle and the two trick
// buttons pick one of the 75 tricks of the table; its main, exit and end clips play on the
// rider's legacy animation while coroutines time the pose; repeatable tricks climb their chain
// while held; the held and timed tricks the rider state raises are scored over time; the trick
// axis winds up, starts and drives a spin of the pivot, counted per full (or half) turn; the
// half-turn mode turns the rider round and back. Scoring goes through the sibling ScoreManager.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class Array;
class String;
}
namespace VornaEngine
{
class Animation;
class GameObject;
class Transform;
}
class BikeAudio;
class PlayerControls;
class RiderController;
class ScoreManager;
class TrickInfo;

class TrickController : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TrickController, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t MaxSpinSpeed = 700;
    static constexpr float SpinAcceleration = 8.0f;
    static constexpr float AltSpinAcceleration = 5.0f;
    // Trick types are 0–78; the table has 75 of them (35 is "no trick").
    static constexpr int32_t kTypeCount = 79;
    // The families of the sector table.
    enum Family : int32_t
    {
        kNoButton,
        kButtonA,
        kButtonB,
    };

    void Construct();
    void Awake();
    void Start();
    void Update();
    // The second per-frame message runs the spin count.
    void LateUpdate() { CountSpins(); }

    // --- The table ---
    void BuildTrickTable();
    void LocalizeTrickNames();
    // The table's entry of the type, or null.
    TrickInfo* GetTrick(int32_t type);
    // The sector table: the type for the angle and family, or -1 when the angle falls in no sector.
    static int32_t SectorTrickType(float angle, int32_t family);

    // --- The steps of a frame ---
    void MapTrickInput();
    void StartTrick(TrickInfo* trick);
    Managed::Ref<TrickInfo> UpgradeTrick(TrickInfo* current);
    void HeldTrickStep();
    void TimedTrickStep();
    void TurnBackCheck();
    void TurnBack();
    void UpdateSpin();
    void CountSpins();
    void BeginSpinTrick();
    void CountSpinTrick();
    void ResetTricks();
    void KillOffsetTweens();

    // --- Calls from the rider state ---
    void ReportFlipA();
    void ReportFlipB();
    void EndTimedTrick();

    // --- Routines ---
    Managed::Enumerator MainClipRoutine(float d);
    Managed::Enumerator FinishRoutine(TrickInfo* trick);
    Managed::Enumerator SingleTrickRoutine(TrickInfo* trick, float d);
    Managed::Enumerator RepeatClipRoutine(float d);
    Managed::Enumerator ExitRoutine(float d);
    Managed::Enumerator PoseHoldRoutine(float d);
    Managed::Enumerator ReleaseWaitRoutine();
    Managed::Enumerator SpinGuardRoutine();

    // --- Fields, in declaration order ---
    Managed::Ref<VornaEngine::Transform> TiltTransform;
    Managed::Ref<VornaEngine::Transform> OffsetTransform;
    // TrickInfo[79] by type; the four types without an entry stay null.
    Managed::Ref<System::Array> trickTable;
    int32_t RepeatLevel = 1;
    Managed::Ref<VornaEngine::GameObject> SpinPivot;
    Managed::Ref<VornaEngine::GameObject> AnimationHolder;
    Managed::Ref<TrickInfo> CurrentTrick;
    Managed::Ref<TrickInfo> SelectedTrick;
    bool ExitPlaying = false;
    bool RepeatClipPlaying = false;
    bool UpgradeClipPlaying = false;
    bool HeldActive = false;
    bool TimedActive[5] = {};
    bool SpinGuard = false;
    bool ComboRestarted = false;
    bool HeldTricksEnabled = true;
    bool RelaxedSpinStart = false;
    bool FastSpin = false;
    bool SameTrickOnly = true;
    bool HalfTurnMode = false;
    bool TiltActive = false;
    bool OrientationSettled = false;
    bool TurnRequested = false;
    Managed::Ref<PlayerControls> controls;
    Managed::Ref<RiderController> rider;
    Managed::Ref<ScoreManager> scores;
    Managed::Ref<BikeAudio> audio;
    float SpinAngle = 0.0f;

private:
    Managed::Ref<System::String> ClipName(TrickInfo& trick, const char* suffix);
    VornaEngine::Animation& RiderAnimation();
    // Cross-fades the trick's clip (base + suffix) at the speed; the clip's length.
    float PlayClip(TrickInfo& trick, const char* suffix, float fade, float speed);
    void StartExit(float fade);
    void StartRoutine(const char* name, float d);
    void StartRoutine(const char* name);
    void StopRoutine(const char* name);
    VornaEngine::Transform& PivotTransform();
    // Tweens the tilt back to level over d seconds after killing its tweens.
    void ReleaseTilt(float d);
    // Kills the offset tweens and moves the offset to (0, 0, z) over d seconds.
    void MoveOffset(float z, float d);
};
